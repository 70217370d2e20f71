#include "convert/reverse.h"

#include "common/appinfo.h"
#include "common/codepage.h"
#include "convert/codetext.h"

#include <QStringView>
#include <array>

namespace zelvorin {
namespace {

enum class CodeResult { Decoded, Overflow, NoNumber };

constexpr std::array<qint8, 128> makeHexValues()
{
    std::array<qint8, 128> values{};
    values.fill(-1);
    for (int c = '0'; c <= '9'; ++c)
        values[c] = qint8(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        values[c] = qint8(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c)
        values[c] = qint8(c - 'A' + 10);
    return values;
}
constexpr std::array<qint8, 128> hexValues = makeHexValues();

constexpr bool isHexDigit(char16_t c)
{
    return c < 128 && hexValues[c] >= 0;
}

// Only called on codes of at most four digits that passed validation.
quint16 hexValue(QStringView code)
{
    quint16 value = 0;
    for (const QChar c : code)
        value = quint16(value << 4 | hexValues[c.unicode()]);
    return value;
}

void putAnsiChar(QChar *&p, quint16 value)
{
    const AnsiChar &c = ansiCharUnits(value);
    for (int k = 0; k < c.length; ++k)
        *p++ = QChar(c.units[k]);
}

// Hexadecimal ANSI codes: a two-digit code from 80 on waits for the next
// code to be its trail byte.
struct HexAnsiDecoder {
    static constexpr CodeBox box = CodeBox::NumH;
    static constexpr bool isCodeUnit(char16_t c) { return isHexDigit(c); }
    static QString illegalText() { return QStringLiteral("您在16进制文本框中的输入中第"); }

    int pendingLead = -1;

    CodeResult decode(QStringView code, QChar *&p)
    {
        const int lead = pendingLead;
        pendingLead = -1;
        if (code.size() > 4)
            return CodeResult::Overflow;
        const quint16 value = hexValue(code);
        if (code.size() == 2 && lead >= 0)
            putAnsiChar(p, quint16(lead << 8 | value));
        else if (code.size() == 2 && value >= 0x80)
            pendingLead = value;
        else
            putAnsiChar(p, value);
        return CodeResult::Decoded;
    }
};

struct DecimalAnsiDecoder {
    static constexpr CodeBox box = CodeBox::NumD;
    static constexpr bool isCodeUnit(char16_t c) { return (c >= u'0' && c <= u'9') || c == u'-'; }
    static QString illegalText() { return QStringLiteral("您在10进制文本框中的输入中第"); }

    CodeResult decode(QStringView code, QChar *&p)
    {
        const bool negative = code.front() == u'-';
        const QStringView digits = negative ? code.sliced(1) : code;
        if (digits.isEmpty() || digits.contains(u'-'))
            return CodeResult::NoNumber;
        // A longer code overflows whatever its digits say, so it is never
        // read, however many digits it has.
        if (code.size() > 6)
            return CodeResult::Overflow;
        int value = 0;
        for (const QChar c : digits)
            value = value * 10 + (c.unicode() - u'0');
        if (negative)
            value = -value;
        if (value < -32000 || value > 65535)
            return CodeResult::Overflow;
        putAnsiChar(p, quint16(value < 0 ? value + 65536 : value));
        return CodeResult::Decoded;
    }
};

struct UnicodeDecoder {
    static constexpr CodeBox box = CodeBox::Uni;
    static constexpr bool isCodeUnit(char16_t c) { return isHexDigit(c); }
    static QString illegalText() { return QStringLiteral("您在Unicode文本框中的输入中第"); }

    CodeResult decode(QStringView code, QChar *&p)
    {
        if (code.size() > 4)
            return CodeResult::Overflow;
        *p++ = QChar(hexValue(code));
        return CodeResult::Decoded;
    }
};

// The family's common procedure. Codes are the maximal runs of
// non-separators; each is closed by the separator after it, or by the end of
// the text, which stands for the separator the procedure appends. Positions
// in messages count from 1, selection starts from 0, both in the user's text.
template <class Decoder> QString decodeCodes(QStringView text, const QString &Sign, ConvertHost &host)
{
    if (text.isEmpty()) {
        host.setShown(false);
        return {};
    }

    // A separator box left empty works as a space; only one unit can match a
    // single character of the code string.
    const char16_t sign = Sign.isEmpty() ? u' ' : Sign.front().unicode();
    enum : quint8 { Separator = 1, CodeUnit = 2 };
    std::array<quint8, 128> kinds{};
    for (char16_t c = 0; c < 128; ++c)
        kinds[c] = Decoder::isCodeUnit(c) ? CodeUnit : 0;
    kinds[u' '] = kinds[u'%'] = kinds[u','] = Separator;
    auto kindOf = [&kinds, sign](char16_t c) -> quint8 {
        if (c == sign)
            return Separator;
        return c < 128 ? kinds[c] : 0;
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (kindOf(text[i].unicode()) == 0) {
            host.showError(Decoder::illegalText() + QString::number(i + 1) +
                               QStringLiteral("个字符处有非法字符!请核对并改正"),
                           QStringLiteral("Zelvor"));
            host.focusAndSelect(Decoder::box, int(i), 1);
            host.setShown(false);
            return {};
        }
    }

    host.setShown(true);
    host.setMaximum(2);
    host.setValue(1);

    // Every code has at least one unit and yields at most one unit per unit
    // of its own, so the text's length bounds the result.
    QString out = codetext::uninitializedBuffer(n);
    QChar *p = out.data();
    Decoder decoder;
    qsizetype i = 0;
    while (i < n) {
        if (kindOf(text[i].unicode()) == Separator) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < n && kindOf(text[i].unicode()) != Separator)
            ++i;
        const CodeResult result = decoder.decode(text.sliced(start, i - start), p);
        if (result == CodeResult::Overflow) {
            host.showError(QStringLiteral("您输入的数据中,第") + QString::number(i + 1) +
                               QStringLiteral("个字符之前处出现溢出,已忽略此处数据!"),
                           QStringLiteral("Zelvorin"));
        } else if (result == CodeResult::NoNumber) {
            host.focusAndSelect(Decoder::box, int(start), int(i - start));
            host.showError(QStringLiteral("您输入的数据中,第") + QString::number(start + 1) +
                               QStringLiteral("个字符处出错,请改正"),
                           appTitle());
            break;
        }
    }
    codetext::finish(out, p);

    host.setValue(2);
    host.setShown(false);
    return out;
}

} // namespace

QString NumH2Asc(const QString &Smsg, const QString &Sign, ConvertHost &host)
{
    return decodeCodes<HexAnsiDecoder>(Smsg, Sign, host);
}

QString NumD2Asc(const QString &Smsg, const QString &Sign, ConvertHost &host)
{
    return decodeCodes<DecimalAnsiDecoder>(Smsg, Sign, host);
}

QString Uni2Asc(const QString &Smsg, const QString &Sign, ConvertHost &host)
{
    return decodeCodes<UnicodeDecoder>(Smsg, Sign, host);
}

} // namespace zelvorin
