#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zelvorin {

// Whole texts in the system's ANSI code page (code page 936). A lead byte
// (0x81..0xFE) takes the next byte with it; what the code page makes of a pair
// or of a lone lead byte at the end is the code page's own answer.
QString ansiToText(QByteArrayView bytes);
QByteArray textToAnsi(const QString &text);

// Reads a file (a resource, usually) stored as ANSI text; an unreadable file
// gives the empty text.
QString readAnsiFile(const QString &path);

} // namespace zelvorin
