#pragma once

#include <QString>
#include <optional>

namespace zelvorin {

// The encrypted-text format cannot carry every text back: single-byte codes
// from 0x80 on, characters outside code page 936, a NUL, a CR not followed by
// LF and, with a password, double-byte characters whose first token digits
// read as a single-byte character. Returns the 0-based index of the first
// code unit of `text` whose token, written with `Password`, does not read
// back as that unit, or nothing when every token does and so the whole text
// comes back. Tokens are judged on their own: a text that comes back only by
// chance (two tokens misread together as one character pair) is flagged too.
std::optional<qsizetype> firstUnrecoverable(const QString &text, const QString &Password);

} // namespace zelvorin
