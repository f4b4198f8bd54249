#pragma once

#include <QByteArray>
#include <QList>
#include <Qt>

#include <optional>

// Checks of the window layouts kept in the settings store. The store is a
// file the user (or another program) can edit, so a layout is read as outside
// input: only values a window can take are handed on.
namespace StoredLayouts {

// The largest coordinate or size, in pixels, a stored window layout may hold:
// far beyond any screen arrangement, far enough below INT_MAX that the window's
// own sums cannot overflow.
constexpr int maxPixels = 1 << 20;

// Whether state is a window geometry as QWidget::saveGeometry writes it whose
// rectangles all have a positive size and lie within ±maxPixels.
bool geometryFits(const QByteArray& state);

// The sizes a splitter state as QSplitter::saveState writes it holds, when it
// was saved by a splitter of this orientation with count widgets and every
// size lies in 0..maxPixels; nothing otherwise. Only the sizes are taken, so
// a state with a foreign handle width or orientation cannot turn the page.
std::optional<QList<int>> splitterSizes(const QByteArray& state, Qt::Orientation orientation,
                                        int count);

} // namespace StoredLayouts
