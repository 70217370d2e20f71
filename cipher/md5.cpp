/*
 * Computes the password digest from a text. MessageToWords packs the text's ANSI codes into padded
 * 32-bit words, always a whole number of 16-word blocks. MD5 feeds those words 16 at a time to
 * processBlock, which updates a four-word state that lives only for the call. The final state is
 * then written out as hexadecimal, one byte at a time, low byte first.
 */
#include "cipher/md5.h"

#include "cipher/messagewords.h"

#include "common/codepage.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zelvorin {
namespace {

std::uint32_t rotateLeft(std::uint32_t v, int s)
{
    // The shift counts run from 4 to 23, so neither shift here is ever by 32.
    return v << s | v >> (32 - s);
}

// RFC 1321, section 3.4: per-step shift counts and the table T.
constexpr std::array<int, 64> shifts = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                        5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                        4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                        6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr std::array<std::uint32_t, 64> constants = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

void processBlock(const std::uint32_t *block, std::array<std::uint32_t, 4> &state)
{
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    // Four rounds of 16 steps, each round with its own mixing function and order of message words;
    // for example, step 16 reads word (5*16+1)%16 = 1.
    for (int i = 0; i < 64; ++i) {
        std::uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // The four registers then rotate one place, so each step's result becomes b and the old d
        // drops out.
        const std::uint32_t next = b + rotateLeft(a + f + block[g] + constants[i], shifts[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // Adding the block's result to the incoming state makes each block's output depend on every
    // block before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

} // namespace

std::vector<std::uint32_t> MessageToWords(const QString &sMessage)
{
    const auto length = std::uint64_t(sMessage.size());
    // Leaves room for the marker byte and the 8-byte bit count: 55 units give (55+8)/64+1 = 1
    // block, while 56 units give 2 blocks.
    const std::size_t n = 16 * ((length + 8) / 64 + 1);
    std::vector<std::uint32_t> words(n, 0);
    const char16_t *units = reinterpret_cast<const char16_t *>(sMessage.constData());
    for (std::size_t p = 0; p < length; ++p) {
        // A double-byte code at or above 8000 hex is negative as qint16, so widening sets the
        // word's upper bits.
        const auto widened = std::uint32_t(std::int32_t(ansiCode(units[p])));
        words[p / 4] |= widened << (8 * (p % 4));
    }
    words[length / 4] |= std::uint32_t(0x80) << (8 * (length % 4));
    // The bit count is split into its low 32 bits here and its high bits below, since length>>29
    // equals (length*8)>>32.
    words[n - 2] = std::uint32_t(length * 8);
    words[n - 1] = std::uint32_t(length >> 29);
    return words;
}

QString MD5(const QString &sMessage)
{
    const std::vector<std::uint32_t> words = MessageToWords(sMessage);
    std::array<std::uint32_t, 4> state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    for (std::size_t block = 0; block < words.size(); block += 16)
        processBlock(words.data() + block, state);

    static constexpr char digits[] = "0123456789abcdef";
    QString hex(32, Qt::Uninitialized);
    QChar *out = hex.data();
    for (const std::uint32_t word : state) {
        for (int byte = 0; byte < 4; ++byte) {
            // Each word is emitted low byte first, so a state word 0x01234567 prints as
            // "67452301".
            const std::uint32_t value = word >> (8 * byte) & 0xFF;
            *out++ = QLatin1Char(digits[value >> 4]);
            *out++ = QLatin1Char(digits[value & 0xF]);
        }
    }
    return hex;
}

} // namespace zelvorin
