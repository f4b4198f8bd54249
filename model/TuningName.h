#pragma once

#include "BoxTypes.h"

#include <QString>

// The name of the frequency a design of the type is tuned to, as the
// results grid captions it and the response plot marks it: "Fc" for the
// closed types, "fb" for a vented box, "fb_f" for a bandpass's front
// chamber. A type outside the enumeration is named as a sealed box.
QString tuningName(EncType type);
