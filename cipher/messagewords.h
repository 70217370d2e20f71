#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace zelvorin {

// The digest's message words: each code unit's ANSI code sign-widened and
// ORed into its own word at its byte slot (the upper bytes of a double-byte
// code may fall onto the following slots of that word, never into the next
// word), the end marker 80 ORed into slot L, the bit count in the last two
// words. Stored encrypted texts depend on this exact layout.
std::vector<std::uint32_t> MessageToWords(const QString &sMessage);

} // namespace zelvorin
