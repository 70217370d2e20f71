#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <array>
#include <bit>
#include <cstring>

#ifdef __linux__
#include <sys/mman.h>
#endif

// Small writers shared by the converters. They write straight into a buffer
// that the caller has sized for the worst case plus `slack` units, so that a
// long text costs one allocation and no per-character strings. Some writers
// store a few units more than they keep, and always-store-then-advance keeps
// the loops free of branches that random text would mispredict.
namespace zelvorin::codetext {

inline constexpr qsizetype slack = 8;

// A buffer of `size` units, contents undefined. A long one is offered huge
// pages where the system has them: faulting in a fresh 100 MB result 4 KiB at
// a time costs more than the conversion itself. It is only a hint, so a
// refusal changes nothing.
inline QString uninitializedBuffer(qsizetype size)
{
    QString out(size, Qt::Uninitialized);
#ifdef __linux__
    constexpr quintptr hugePage = quintptr(2) << 20;
    const quintptr begin = (reinterpret_cast<quintptr>(out.data()) + hugePage - 1) & ~(hugePage - 1);
    const quintptr end = reinterpret_cast<quintptr>(out.data() + size) & ~(hugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#endif
    return out;
}

inline QChar *putText(QChar *p, QStringView text)
{
    // Separators are nearly always one unit; keep that case free of a call.
    if (text.size() == 1) {
        *p = text.front();
        return p + 1;
    }
    if (!text.isEmpty())
        std::memcpy(static_cast<void *>(p), text.data(), size_t(text.size()) * sizeof(QChar));
    return p + text.size();
}

using DigitPair = std::array<char16_t, 2>;

constexpr std::array<DigitPair, 256> makeHexPairs()
{
    constexpr char16_t digits[] = u"0123456789ABCDEF";
    std::array<DigitPair, 256> pairs{};
    for (int b = 0; b < 256; ++b)
        pairs[b] = {digits[b >> 4], digits[b & 0xF]};
    return pairs;
}
inline constexpr std::array<DigitPair, 256> hexPairs = makeHexPairs();

// Both upper-case hexadecimal digits of a byte, leading zero kept. Stores 2.
inline QChar *putHexByte(QChar *p, quint8 value)
{
    std::memcpy(static_cast<void *>(p), &hexPairs[value], sizeof(DigitPair));
    return p + 2;
}

// Upper-case hexadecimal digits without leading zeros: 1 to 4 kept, 4 stored.
inline QChar *putHex(QChar *p, quint16 value)
{
    const int count = (std::bit_width(unsigned(value | 1u)) + 3) / 4;
    const auto aligned = quint16(value << (16 - 4 * count));
    putHexByte(p, quint8(aligned >> 8));
    putHexByte(p + 2, quint8(aligned & 0xFF));
    return p + count;
}

constexpr std::array<DigitPair, 100> makeDecimalPairs()
{
    std::array<DigitPair, 100> pairs{};
    for (int n = 0; n < 100; ++n)
        pairs[n] = {char16_t(u'0' + n / 10), char16_t(u'0' + n % 10)};
    return pairs;
}
inline constexpr std::array<DigitPair, 100> decimalPairs = makeDecimalPairs();

// Signed decimal, "-" for a negative value, no other sign and no padding:
// 1 to 6 units kept, 6 stored. The digits are assembled in a register, since
// a copy out of a just-written stack buffer at a varying offset stalls.
inline QChar *putDecimal(QChar *p, qint16 value)
{
    static_assert(std::endian::native == std::endian::little, "digit words are assembled in memory order");
    *p = QLatin1Char('-');
    p += value < 0;
    const unsigned magnitude = unsigned(value < 0 ? -int(value) : int(value));
    const int count = 1 + (magnitude >= 10) + (magnitude >= 100) + (magnitude >= 1000) + (magnitude >= 10000);
    // The ten-thousands digit (0 to 3), kept only for five-digit numbers.
    *p = QChar(char16_t(u'0' + magnitude / 10000));
    p += count == 5;
    // The last four digits with leading zeros; dropping the unwanted ones
    // from the front is a shift towards the first unit in memory.
    quint32 high;
    quint32 low;
    std::memcpy(&high, &decimalPairs[magnitude / 100 % 100], sizeof high);
    std::memcpy(&low, &decimalPairs[magnitude % 100], sizeof low);
    const int kept = count < 4 ? count : 4;
    const quint64 digits = (quint64(low) << 32 | high) >> (16 * (4 - kept));
    std::memcpy(static_cast<void *>(p), &digits, sizeof digits);
    return p + kept;
}

// Gives back the unused tail of a buffer sized for the worst case.
inline void finish(QString &out, const QChar *end)
{
    out.truncate(end - out.constData());
    out.squeeze();
}

} // namespace zelvorin::codetext
