#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace zelvorin {

// Rich-text (RTF) files as the plain text they show. Only the words count:
// formatting goes, line breaks and tabs stay, and the groups that hold no body
// text (font, colour and style tables, document information and properties,
// pictures, the parts of objects but their shown result, headers and footers,
// index entries, bookmarks, every "\*" group of a word the reader does not
// know) are left out.

// Whether the bytes are an RTF file: after an optional UTF-8 byte-order mark
// and white space they begin with "{\rtf".
bool isRtf(QByteArrayView bytes);

struct RtfDocument {
    QString text;
    // The offset of the first byte whose reading gives U+FFFD (the backslash
    // of an escape or a "\uN"); nothing when every byte read.
    std::optional<qsizetype> firstUnreadByte;
};

// The plain text of an RTF file, lines separated by CR LF; a page, section or
// column break ends the line, table cells end with a tab and rows with a line
// break, nested ones alike. Bytes written as "\'hh" or as plain characters are
// read in the code page of the current font (its "\cpgN", else that of its
// "\fcharsetN" as Windows reads the set, 1252 for set 0), else in the file's
// ("\ansicpgN", "\mac", "\pc" or "\pca"; 936 when it names none or one this
// system does not know); in plain characters the byte after a lead byte is
// the second of its character, a backslash or brace too. A symbol-charset
// font reads through its own table (Symbol, the Wingdings bullets), never a
// code page. "\uN" gives the UTF-16 unit N, U+FFFD for half of a surrogate
// pair alone, and skips the "\ucN" replacement characters after it. "\*"
// leaves its group out only when the word after it is one the reader does not
// know. Footnotes and endnotes follow the body, each on a new line after its
// number; the reference marks give the numbers 1, 2, ... in the order the
// notes stand. A damaged or cut-short file gives what could be read up to the
// damage.
RtfDocument rtfText(QByteArrayView bytes);

} // namespace zelvorin
