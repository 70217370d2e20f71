#include "lockwin/roundtrip.h"

#include "cipher/md5.h"
#include "common/codepage.h"

#include <array>

namespace zelvorin {
namespace {

std::array<int, 32> keyDigits(const QString &Password)
{
    std::array<int, 32> digits{};
    if (Password.isEmpty())
        return digits;
    const QString KeyHex = MD5(Password);
    for (int i = 0; i < 32; ++i) {
        const char16_t digit = KeyHex[i].unicode();
        digits[i] = digit <= u'9' ? digit - u'0' : digit - u'a' + 10;
    }
    return digits;
}

// Whether the token of `unit`, written with key digit k, reads back as `unit`.
bool tokenComesBack(char16_t unit, int k)
{
    const qint16 code = ansiCode(unit);
    const AnsiChar &back = ansiCharUnits(quint16(code));
    if (back.length != 1 || back.units[0] != unit || code == 0)
        return false;
    if (code > 0)
        return code < 0x80;
    // Four digits are read only when the first two, less k, reach 0x80.
    const quint16 token = quint16(code + k);
    return qint16(token) < 0 && (token >> 8) - k >= 0x80;
}

} // namespace

std::optional<qsizetype> firstUnrecoverable(const QString &text, const QString &Password)
{
    const std::array<int, 32> key = keyDigits(Password);
    std::size_t keyIndex = 0;
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t unit = text[i].unicode();
        // Code page 936 keeps ASCII as it is, and a token below 0x80 + k always reads back.
        const bool ascii = unit != 0 && unit < 0x80;
        if (unit == u'\r') {
            if (i + 1 == length || text[i + 1] != u'\n')
                return i;
            ++i;
        } else if (!ascii && !tokenComesBack(unit, key[keyIndex])) {
            return i;
        }
        keyIndex = (keyIndex + 1) % key.size();
    }
    return std::nullopt;
}

} // namespace zelvorin
