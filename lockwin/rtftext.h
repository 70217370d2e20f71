#pragma once

#include <QByteArrayView>
#include <QString>

namespace zelvorin {

// Rich-text (RTF) files as the plain text they show. Only the words count:
// formatting goes, line breaks and tabs stay, and the parts of a file that
// hold no body text (font, colour and style tables, document information,
// pictures, objects, headers and footers, every "\*" group) are left out.

// Whether the bytes are an RTF file: after an optional UTF-8 byte-order mark
// and white space they begin with "{\rtf".
bool isRtf(QByteArrayView bytes);

// The plain text of an RTF file, lines separated by CR LF. Bytes written as
// "\'hh" or as plain characters are read in the file's code page ("\ansicpgN",
// 936 when it names none or one this system does not know); "\uN" gives the
// UTF-16 unit N and skips the "\ucN" replacement characters after it. A
// damaged or cut-short file gives what could be read up to the damage.
QString rtfText(QByteArrayView bytes);

} // namespace zelvorin
