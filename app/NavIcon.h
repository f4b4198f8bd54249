#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// One of the sidebar's line icons ("box", "db", "pencil", "gear", "info"),
// 18 × 18 logical units at twice the resolution, drawn in color. Any other
// name gives a transparent pixmap.
QPixmap makeNavIcon(const QString& name, const QColor& color);
