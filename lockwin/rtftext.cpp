#include "lockwin/rtftext.h"

#include "common/codepage.h"

#include <QByteArray>
#include <QStringDecoder>
#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace zelvorin {
namespace {

constexpr int systemCodePage = 936;

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Destinations that hold no body text: their whole group is left out.
bool holdsNoBodyText(std::string_view word)
{
    static constexpr std::string_view destinations[] = {
        "fonttbl",           "colortbl",  "stylesheet", "info",   "pict",    "object",  "header",
        "headerl",           "headerr",   "headerf",    "footer", "footerl", "footerr", "footerf",
        "listoverridetable", "listtable", "filetbl",    "revtbl", "fldinst",
    };
    return std::find(std::begin(destinations), std::end(destinations), word) != std::end(destinations);
}

bool isLineBreak(std::string_view word)
{
    return word == "par" || word == "line" || word == "row";
}

// Control words that stand for one character of the text.
std::optional<char16_t> characterOf(std::string_view word)
{
    static constexpr std::pair<std::string_view, char16_t> characters[] = {
        {"tab", u'\t'},        {"cell", u'\t'},        {"emdash", u'\u2014'},    {"endash", u'\u2013'},
        {"lquote", u'\u2018'}, {"rquote", u'\u2019'},  {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'},
        {"bullet", u'\u2022'}, {"emspace", u'\u2003'}, {"enspace", u'\u2002'},   {"qmspace", u'\u2005'},
    };
    for (const auto &[name, unit] : characters)
        if (name == word)
            return unit;
    return std::nullopt;
}

// What a group inherits from the one around it and gives back when it ends.
struct GroupState {
    int replacementCount = 1; // \ucN: characters that stand in for each \uN
    bool leftOut = false;     // inside a destination that holds no body text
    bool operator==(const GroupState &) const = default;
};

class RtfReader {
public:
    explicit RtfReader(QByteArrayView bytes) : m_in(bytes) {}

    QString read()
    {
        // Nothing before the outermost group belongs to the document, nor anything after it.
        const qsizetype start = m_in.indexOf('{');
        if (start < 0)
            return {};
        m_pos = start;
        while (m_pos < m_in.size()) {
            const char c = m_in[m_pos++];
            if (c == '{') {
                openGroup();
            } else if (c == '}') {
                if (!closeGroup())
                    break;
            } else if (c == '\\') {
                control();
            } else if (c != '\r' && c != '\n' && (quint8(c) >= 0x20 || c == '\t')) {
                textByte(c);
            }
        }
        flushBytes();
        m_out.squeeze();
        return std::move(m_out);
    }

private:
    // Groups are saved as runs of equal states, so a file of nothing but
    // opening braces costs no more memory than its own bytes.
    struct SavedStates {
        GroupState state;
        qsizetype count;
    };

    void openGroup()
    {
        m_replacementLeft = 0;
        if (!m_saved.empty() && m_saved.back().state == m_state)
            ++m_saved.back().count;
        else
            m_saved.push_back({m_state, 1});
    }

    // Whether the document goes on: the outermost group has not ended.
    bool closeGroup()
    {
        m_replacementLeft = 0;
        SavedStates &top = m_saved.back();
        m_state = top.state;
        if (--top.count == 0)
            m_saved.pop_back();
        return !m_saved.empty();
    }

    // A control word or symbol; the backslash is read.
    void control()
    {
        if (m_pos >= m_in.size())
            return;
        const char c = m_in[m_pos];
        if (!isLetter(c)) {
            ++m_pos;
            symbol(c);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_in.size() && isLetter(m_in[m_pos]))
            ++m_pos;
        const std::string_view word(m_in.data() + start, std::size_t(m_pos - start));
        std::optional<qint64> parameter;
        bool negative = false;
        if (m_pos + 1 < m_in.size() && m_in[m_pos] == '-' && isDigit(m_in[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        if (m_pos < m_in.size() && isDigit(m_in[m_pos])) {
            qint64 value = 0;
            // Beyond any meaningful value the figure is held, never overflowed.
            while (m_pos < m_in.size() && isDigit(m_in[m_pos]))
                value = std::min<qint64>(value * 10 + (m_in[m_pos++] - '0'), 1'000'000'000'000);
            parameter = negative ? -value : value;
        }
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        controlWord(word, parameter);
    }

    void controlWord(std::string_view word, std::optional<qint64> parameter)
    {
        if (word == "bin") {
            // Raw bytes follow, braces and backslashes among them.
            m_pos += std::clamp<qint64>(parameter.value_or(0), 0, m_in.size() - m_pos);
            takeReplacement();
            return;
        }
        if (m_state.leftOut || takeReplacement())
            return;
        if (holdsNoBodyText(word)) {
            m_state.leftOut = true;
        } else if (word == "u" && parameter) {
            unicode(*parameter);
            m_replacementLeft = m_state.replacementCount;
        } else if (word == "uc" && parameter) {
            m_state.replacementCount = int(std::clamp<qint64>(*parameter, 0, 1'000'000));
        } else if (word == "ansicpg" && parameter) {
            setCodePage(*parameter);
        } else if (isLineBreak(word)) {
            appendUnits(u"\r\n");
        } else if (const std::optional<char16_t> unit = characterOf(word)) {
            appendUnits(std::u16string_view(&*unit, 1));
        }
    }

    void symbol(char c)
    {
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            for (; digits < 2 && m_pos < m_in.size() && hexValue(m_in[m_pos]) >= 0; ++digits)
                value = value * 16 + hexValue(m_in[m_pos++]);
            // A byte escape cut short by damage or by the file's end gives no byte.
            if (digits == 2)
                textByte(char(value));
            return;
        }
        if (c == '\\' || c == '{' || c == '}') {
            textByte(c);
            return;
        }
        if (c == '*' && !m_state.leftOut) {
            // An optional destination: left out, since none of them is body text.
            m_state.leftOut = true;
            return;
        }
        if (m_state.leftOut || takeReplacement())
            return;
        if (c == '~')
            appendUnits(u"\u00A0");
        else if (c == '_')
            appendUnits(u"\u2011");
        else if (c == '\r' || c == '\n')
            appendUnits(u"\r\n");
    }

    void textByte(char byte)
    {
        if (m_state.leftOut || takeReplacement())
            return;
        m_bytes.append(byte);
    }

    // A negative N counts down from 65536; beyond 16 bits a value is taken as a
    // code point; anything else is no character.
    void unicode(qint64 value)
    {
        if (value < 0)
            value += 65536;
        if (value >= 0 && value <= 0xFFFF) {
            const char16_t unit = char16_t(value);
            appendUnits(std::u16string_view(&unit, 1));
        } else if (value >= 0x10000 && value <= 0x10FFFF) {
            const char16_t pair[] = {QChar::highSurrogate(char32_t(value)), QChar::lowSurrogate(char32_t(value))};
            appendUnits(std::u16string_view(pair, 2));
        } else {
            appendUnits(u"\uFFFD");
        }
    }

    // Whether the item just read stands in for the character of the last \uN.
    bool takeReplacement()
    {
        if (m_replacementLeft == 0)
            return false;
        --m_replacementLeft;
        return true;
    }

    void setCodePage(qint64 codePage)
    {
        flushBytes();
        m_decoder.reset();
        if (codePage == systemCodePage || codePage <= 0 || codePage > 65535)
            return;
        QStringDecoder decoder(QStringLiteral("windows-%1").arg(codePage).toLatin1().constData(),
                               QStringConverter::Flag::Stateless);
        if (decoder.isValid())
            m_decoder.emplace(std::move(decoder));
    }

    void appendUnits(std::u16string_view units)
    {
        flushBytes();
        m_out.append(QStringView(units));
    }

    // Bytes are gathered until something else is written, so that a
    // double-byte character written as two escapes is read as one.
    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        if (m_decoder)
            m_out.append((*m_decoder)(m_bytes));
        else
            m_out.append(ansiToText(m_bytes));
        m_bytes.resize(0);
    }

    QByteArrayView m_in;
    qsizetype m_pos = 0;
    GroupState m_state;
    std::vector<SavedStates> m_saved;
    int m_replacementLeft = 0;
    QByteArray m_bytes;
    std::optional<QStringDecoder> m_decoder; // none: the system's code page
    QString m_out;
};

} // namespace

bool isRtf(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const auto text = std::find_if(bytes.begin(), bytes.end(), [](char c) {
        return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\v';
    });
    return bytes.sliced(text - bytes.begin()).startsWith("{\\rtf");
}

QString rtfText(QByteArrayView bytes)
{
    return RtfReader(bytes).read();
}

} // namespace zelvorin
