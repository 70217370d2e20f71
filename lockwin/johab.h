#pragma once

#include <QByteArrayView>
#include <QString>

namespace zelvorin {

// Code page 1361 (Johab, Korean), which ICU has no converter for. A byte
// below 0x80 is ASCII (0x5C the backslash). A Hangul syllable or letter is two
// bytes whose 15 low bits hold the 5-bit numbers of its initial, medial and
// final; the symbols and Hanja are the rows of KS X 1001 rearranged two rows
// to a lead byte, read here through code page 949. Bytes that make no
// character give U+FFFD: a lead byte with a byte that may follow it, one; a
// lead byte with any other byte, or at the end, one for itself alone.
QString johabToText(QByteArrayView bytes);

// Whether the byte begins a character of two bytes.
bool isJohabLeadByte(char byte);

} // namespace zelvorin
