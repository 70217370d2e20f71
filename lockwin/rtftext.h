#pragma once

#include <QByteArrayView>
#include <QString>

namespace zelvorin {

// Rich-text (RTF) files as the plain text they show. Only the words count:
// formatting goes, line breaks and tabs stay, and the groups that hold no body
// text (font, colour and style tables, document information and properties,
// pictures, objects, headers and footers, index entries, bookmarks, every
// "\*" group but those of notes, shapes' text and nested tables) are left out.

// Whether the bytes are an RTF file: after an optional UTF-8 byte-order mark
// and white space they begin with "{\rtf".
bool isRtf(QByteArrayView bytes);

// The plain text of an RTF file, lines separated by CR LF; a page, section or
// column break ends the line, table cells end with a tab and rows with a line
// break, nested ones alike. Bytes written as "\'hh" or as plain characters are
// read in the code page of the current font (its "\cpgN", else that of its
// "\fcharsetN"), else in the file's ("\ansicpgN", 936 when it names none or
// one this system does not know); "\uN" gives the UTF-16 unit N and skips the
// "\ucN" replacement characters after it. Footnotes and endnotes follow the
// body, each on a new line after its number; the reference marks give the
// numbers 1, 2, ... in the order the notes stand. A damaged or cut-short file
// gives what could be read up to the damage.
QString rtfText(QByteArrayView bytes);

} // namespace zelvorin
