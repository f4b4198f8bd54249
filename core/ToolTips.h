#pragma once

#include <QString>
#include <QTextDocument>

// A tool tip that shows outside text (a name, a file's contents, an error
// that quotes them) as the words it is. Qt takes a tip that looks like
// markup for rich text: "Acme <b>W8</b>" would show in bold, and an image
// tag would make it open and read any file, the driver library's included.
inline QString plainToolTip(const QString& text)
{
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}
