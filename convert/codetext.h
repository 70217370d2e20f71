#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <cstring>

// Small writers shared by the converters. They write straight into a buffer
// that the caller has sized for the worst case, so that a long text costs one
// allocation and no per-character strings.
namespace zelvorin::codetext {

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

// Upper-case hexadecimal digits without leading zeros: 1 to 4 of them.
inline QChar *putHex(QChar *p, quint16 value)
{
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    const int count = value < 0x10 ? 1 : value < 0x100 ? 2 : value < 0x1000 ? 3 : 4;
    for (int i = count - 1; i >= 0; --i) {
        p[i] = QChar(digits[value & 0xF]);
        value >>= 4;
    }
    return p + count;
}

// Signed decimal, "-" for a negative value, no other sign and no padding.
inline QChar *putDecimal(QChar *p, qint16 value)
{
    int magnitude = value;
    if (value < 0) {
        *p++ = QLatin1Char('-');
        magnitude = -magnitude;
    }
    const int count = magnitude < 10 ? 1 : magnitude < 100 ? 2 : magnitude < 1000 ? 3 : magnitude < 10000 ? 4 : 5;
    for (int i = count - 1; i >= 0; --i) {
        p[i] = QChar(char16_t(u'0' + magnitude % 10));
        magnitude /= 10;
    }
    return p + count;
}

// Gives back the unused tail of a buffer sized for the worst case.
inline void finish(QString &out, const QChar *end)
{
    out.truncate(end - out.constData());
    out.squeeze();
}

} // namespace zelvorin::codetext
