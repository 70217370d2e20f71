// Feeds arbitrary code strings to the three reverse conversions. Each must
// return, end with the bar hidden, give no more characters than it was given,
// and report only positions and selections inside the user's text; any
// breach aborts so that the fuzzer keeps the input.
#include "convert/forward.h"
#include "convert/reverse.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace zelvorin;

class CheckingHost : public ConvertHost {
public:
    explicit CheckingHost(qsizetype textLength) : m_length(textLength) {}

    void setShown(bool shown) override { m_shown = shown; }
    void setMaximum(int) override {}
    void setValue(int) override {}

    void showError(const QString &text, const QString &) override
    {
        // The position is the number after "第". An overflow names the
        // position after its code, one past the end for the last code.
        const qsizetype at = text.indexOf(u'第');
        if (at < 0)
            std::abort();
        qsizetype end = at + 1;
        while (end < text.size() && text[end].isDigit())
            ++end;
        bool ok = false;
        const qlonglong position = text.sliced(at + 1, end - at - 1).toLongLong(&ok);
        const qsizetype last = text.contains(u"溢出") ? m_length + 1 : m_length;
        if (!ok || position < 1 || position > last)
            std::abort();
    }

    void focusAndSelect(CodeBox, int start, int length) override
    {
        if (start < 0 || length < 1 || start + qsizetype(length) > m_length)
            std::abort();
    }

    bool shown() const { return m_shown; }

private:
    qsizetype m_length;
    bool m_shown = true;
};

// Most bytes pick a character that code strings are made of, so that the
// conversions get past validation often; bytes from 0xF0 on take the next two
// bytes as any code unit.
QString codeString(const uint8_t *data, size_t size)
{
    static constexpr char16_t alphabet[] = u"0123456789abcdefABCDEF-%, #g汉\xD83D\xDE00";
    constexpr size_t alphabetSize = sizeof alphabet / sizeof alphabet[0] - 1;
    QString text;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] >= 0xF0 && i + 2 < size) {
            text.append(QChar(char16_t(data[i + 1] | data[i + 2] << 8)));
            i += 2;
        } else {
            text.append(QChar(alphabet[data[i] % alphabetSize]));
        }
    }
    return text;
}

void checkReverse(QString (*reverse)(const QString &, const QString &, ConvertHost &), const QString &text,
                  const QString &sign)
{
    CheckingHost host(text.size());
    const QString result = reverse(text, sign, host);
    if (host.shown() || result.size() > text.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const QString signs[] = {QStringLiteral("%"), QStringLiteral(","), QStringLiteral(" "),
                                    QString(),           QStringLiteral("#"), QStringLiteral("汉"),
                                    QStringLiteral("-"), QStringLiteral("4"), QStringLiteral("<>")};
    const QString &sign = signs[data[0] % (sizeof signs / sizeof signs[0])];
    const QString text = codeString(data + 1, size - 1);

    checkReverse(NumH2Asc, text, sign);
    checkReverse(NumD2Asc, text, sign);
    checkReverse(Uni2Asc, text, sign);

    // Unicode codes of units below 0xFF82 always read back unchanged.
    QString units = text;
    units.removeIf([](QChar c) { return c.unicode() >= 0xFF82; });
    CheckingHost host(0);
    const QString codes = Asc2Uni(units, QStringLiteral(","), host);
    CheckingHost reader(codes.size());
    if (Uni2Asc(codes, QStringLiteral(","), reader) != units)
        std::abort();
    return 0;
}
