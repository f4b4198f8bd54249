#pragma once

#include <QMetaType>
#include <QString>

#include <array>

// The enclosure types. The numbers are the order of the first file format's
// flags and are never saved: files name a type by its word.
enum class EncType : int {
    Sealed = 0,
    Vented = 1,
    InfiniteBaffle = 2,
    Bandpass4 = 3,
    Bandpass6 = 4,
};

Q_DECLARE_METATYPE(EncType)

// A design's chambers: the box (the rear chamber of a bandpass, with
// volumeL, fb, QL) and the front chamber of a bandpass (volumeFront_L,
// fbFront, QLFront).
enum class Chamber { None, Box, Front };

// Which of a design's two port groups (BoxModel::port, BoxModel::frontPort).
enum class PortSide { Main, Front };

// What an enclosure type is. A new type is a row of boxTypes(), its solver
// and its arrangement of the page's panels.
struct BoxTypeInfo {
    EncType type;
    const char* fileWord;   // how files name it
    const char* name;       // how the report names it
    const char* choiceText; // its entry in the page's type choice
    int choicePlace;        // the entry's place in that choice
    const char* nameTag;    // how a design's automatic name ends
    bool boxed;             // it has a box (an infinite baffle has none)
    bool ported;            // its response comes from the solved circuit
    bool bandpass;
    // The chamber each port group tunes, Chamber::None where the type has no
    // such port. A fourth-order bandpass has one port, its front group,
    // tuning its front chamber; its rear chamber is sealed.
    Chamber mainPortTunes;
    Chamber frontPortTunes;
};

// Every type, in the order of EncType.
const std::array<BoxTypeInfo, 5>& boxTypes();
// The row of a type; a value outside the enumeration is sealed.
const BoxTypeInfo& boxType(EncType type);
// The type of a file word; nullptr for a word no type has.
const BoxTypeInfo* boxTypeForFileWord(const QString& word);
// Whether the type's one port is its front group (a fourth-order
// bandpass): the PORT tab's first section then shows and edits that group,
// and the main group mirrors it, as files have always held it.
bool onePortIsFront(EncType type);
// The type at a place of the page's type choice; a place outside it is the
// nearest end.
EncType boxTypeAtChoicePlace(int place);
