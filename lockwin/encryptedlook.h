#pragma once

#include <QtGlobal>
#include <vector>

namespace zelvorin {

// The guess whether a document looks like encrypted text, made from at most
// ten sampled code units so that it costs the same for any document size.

// The 1-based positions sampled in a document of `length` code units. The
// sample point grows by repeated addition of length / 10, so short documents
// get several samples at the same position.
std::vector<qsizetype> encryptedLookPositions(qsizetype length);

// Only "1".."8" and "B".."E" count; the range ends and lower-case letters never do.
bool countsAsEncryptedLook(char16_t unit);

// The document looks encrypted once at least five samples counted.
bool looksEncrypted(qint16 count);

} // namespace zelvorin
