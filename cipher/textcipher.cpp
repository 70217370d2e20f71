#include "cipher/textcipher.h"

#include "cipher/md5.h"
#include "common/codepage.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <cmath>

namespace zelvorin {
namespace {

constexpr char16_t CR = u'\r';
constexpr char16_t LF = u'\n';
constexpr char16_t replacementCharacter = u'\uFFFD';
constexpr char16_t upperDigits[] = u"0123456789ABCDEF";

// The progress window is refreshed on the 1st, 124th, 247th ... step and at
// the last position; redrawing it more often would cost more than the work.
constexpr int progressInterval = 123;

// One digest digit per token, digit after digit, starting over after the
// 32nd; without a password every digit is 0 and the text is just its codes.
class KeyDigits {
public:
    explicit KeyDigits(const QString &Password)
    {
        if (Password.isEmpty())
            return;
        const QString KeyHex = MD5(Password);
        for (std::size_t i = 0; i < m_digits.size(); ++i) {
            const char16_t digit = KeyHex[qsizetype(i)].unicode();
            m_digits[i] = digit <= u'9' ? digit - u'0' : digit - u'a' + 10;
        }
    }
    int current() const { return m_digits[m_index]; }
    void advance() { m_index = (m_index + 1) % m_digits.size(); }

private:
    std::array<int, 32> m_digits{};
    std::size_t m_index = 0;
};

// The step counter runs across both passes of the reader, so the decoding
// pass picks up the cadence where the check pass left it.
class ProgressSteps {
public:
    ProgressSteps(CipherHost &host, qsizetype length) : m_host(host), m_length(length) {}

    void setStartTime(double start) { m_start = start; }

    void beginPass(const QString &title)
    {
        m_host.setProgressMaximum(float(m_length));
        m_host.setProgressTitle(title);
    }

    // A position one past the end (a CR in the last place, a four-digit token
    // cut short) is shown as the end: the bar takes nothing above its maximum.
    void step(qsizetype position)
    {
        ++m_tick;
        m_host.yield();
        if (m_tick == 1 || position == m_length)
            m_host.Progress(float(std::min(position, m_length)), float(m_length), m_start);
        if (m_tick == progressInterval)
            m_tick = 0;
    }

private:
    CipherHost &m_host;
    qsizetype m_length;
    double m_start = 0;
    qint32 m_tick = 0;
};

// Upper-case hexadecimal of a token value: four digits (16-bit two's
// complement) when negative, otherwise at least two.
char16_t *writeToken(char16_t *out, int value)
{
    if (value < 0) {
        const unsigned bits = unsigned(value) & 0xFFFF;
        *out++ = upperDigits[bits >> 12];
        *out++ = upperDigits[bits >> 8 & 0xF];
    } else if (value > 0xFF) {
        *out++ = upperDigits[value >> 8];
    }
    *out++ = upperDigits[value >> 4 & 0xF];
    *out++ = upperDigits[value & 0xF];
    return out;
}

// Writes the token of the unit at `i` and returns the position after what
// the token stands for.
qsizetype writeUnitToken(const char16_t *units, qsizetype i, const std::array<qint16, 65536> &codes, int k,
                         char16_t *&out)
{
    // The unit after a CR is swallowed: a line break is always read back as CR LF.
    if (units[i] == CR) {
        out = writeToken(out, k);
        return i + 2;
    }
    out = writeToken(out, codes[units[i]] + k);
    return i + 1;
}

struct DigitTable {
    // -1: not a digit; -2: a separator the check lets through.
    std::array<signed char, 128> value{};

    constexpr DigitTable()
    {
        value.fill(-1);
        for (int c = '0'; c <= '9'; ++c)
            value[c] = static_cast<signed char>(c - '0');
        for (int c = 'a'; c <= 'f'; ++c)
            value[c] = static_cast<signed char>(c - 'a' + 10);
        for (int c = 'A'; c <= 'F'; ++c)
            value[c] = static_cast<signed char>(c - 'A' + 10);
        value[' '] = value['%'] = value[','] = -2;
    }
};
constexpr DigitTable digitTable;

int digitValue(char16_t unit)
{
    return unit < 128 ? digitTable.value[unit] : -1;
}

bool passesCheck(char16_t unit)
{
    return digitValue(unit) != -1;
}

bool isSeparator(char16_t unit)
{
    return digitValue(unit) == -2;
}

// The value of units[from, to) read as hexadecimal, or -1 when one of them is
// not a digit.
int hexValue(const char16_t *units, qsizetype from, qsizetype to)
{
    int value = 0;
    for (qsizetype i = from; i < to; ++i) {
        const int digit = digitValue(units[i]);
        if (digit < 0)
            return -1;
        value = value << 4 | digit;
    }
    return value;
}

char16_t *writeAnsiChar(char16_t *out, quint16 value)
{
    const AnsiChar &c = ansiCharUnits(value);
    *out++ = c.units[0];
    if (c.length == 2)
        *out++ = c.units[1];
    return out;
}

// Decodes the token at units[p] and returns how many positions it takes.
// Values that no written text contains (damaged text, wrong password) become
// U+FFFD so that the rest of the text is still read.
qsizetype readToken(const char16_t *units, qsizetype length, qsizetype p, int k, char16_t *&out)
{
    const int v = hexValue(units, p, std::min(p + 2, length));
    const int d = v - k;
    if (v < 0 || d < 0) {
        *out++ = replacementCharacter;
        return 2;
    }
    if (d == 0) {
        *out++ = CR;
        *out++ = LF;
        return 2;
    }
    if (d < 128) {
        out = writeAnsiChar(out, quint16(d));
        return 2;
    }
    // v - k >= 128 puts w at 8000 + 100k (hexadecimal) or above, so w - k stays in the 16-bit range.
    const int w = p + 4 <= length ? hexValue(units, p, p + 4) : -1;
    if (w < 0)
        *out++ = replacementCharacter;
    else
        out = writeAnsiChar(out, quint16(w - k));
    return 4;
}

const char16_t *unitsOf(const QString &text)
{
    return reinterpret_cast<const char16_t *>(text.constData());
}

// Hands back the unused part of a buffer sized for the longest result.
void trimTo(QString &buffer, const char16_t *end)
{
    buffer.resize(end - unitsOf(buffer));
    buffer.squeeze();
}

void showReaderTimes(CipherHost &host, double checkTime, double decodingTime)
{
    host.showMessage(QStringLiteral("检查过程用时 ") + timeOfDayText(checkTime) + QStringLiteral(",解密过程用时 ") +
                         timeOfDayText(decodingTime) + QStringLiteral(",总用时 ") +
                         timeOfDayText(decodingTime + checkTime),
                     MessageIcon::Information, QStringLiteral("解密"));
}

} // namespace

QString LockFile(const QString &Smsg, const QString &Password, CipherHost &host)
{
    const qsizetype length = Smsg.size();
    if (length == 0)
        return {};
    KeyDigits key(Password);
    ProgressSteps steps(host, length);
    steps.beginPass(QStringLiteral("加密中..."));
    const double start = host.now();
    steps.setStartTime(start);

    const char16_t *units = unitsOf(Smsg);
    const auto &codes = ansiCodes();
    QString result(length * 4, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    for (qsizetype i = 0; i < length;) {
        i = writeUnitToken(units, i, codes, key.current(), out);
        key.advance();
        steps.step(i);
    }
    host.yield();
    trimTo(result, out);

    host.showMessage(QStringLiteral("加密过程用时 ") + timeOfDayText(host.now() - start), MessageIcon::Information,
                     QStringLiteral("加密"));
    return result;
}

QString UnLockFile(const QString &Smsg, const QString &Password, CipherHost &host)
{
    const qsizetype length = Smsg.size();
    if (length == 0)
        return {};
    KeyDigits key(Password);
    ProgressSteps steps(host, length);
    double start = host.now();
    steps.setStartTime(start);
    steps.beginPass(QStringLiteral("检查中..."));

    const char16_t *units = unitsOf(Smsg);
    for (qsizetype i = 0; i < length; ++i) {
        if (!passesCheck(units[i])) {
            host.showMessage(QStringLiteral("解密文件中有非法字符!请确认该文件是经本软件加密并未被修改,如果不小心修改"
                                            "了,请去掉除了16进制字符和百分号已外的字符后再解密!"),
                             MessageIcon::Error, QStringLiteral("文件加密"));
            host.showLockAndSelect(int(i), 1);
            showReaderTimes(host, 0, host.now() - start);
            return {};
        }
        steps.step(i + 1);
    }

    const double checkEnd = host.now();
    const double checkTime = checkEnd - start;
    start = checkEnd;
    steps.setStartTime(start);
    steps.beginPass(QStringLiteral("解密中..."));

    // Every token gives at most two units and takes two positions, except a
    // last lone digit, so L + 1 units always suffice.
    QString result(length + 1, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    for (qsizetype p = 0; p < length;) {
        // Separators between tokens are what a user adds when tidying a text by hand.
        if (isSeparator(units[p])) {
            ++p;
            continue;
        }
        const qsizetype taken = readToken(units, length, p, key.current(), out);
        key.advance();
        steps.step(p + taken - 1);
        p += taken;
    }
    host.yield();
    trimTo(result, out);

    showReaderTimes(host, checkTime, host.now() - start);
    return result;
}

RoundTripLoss roundTripLoss(const QString &Smsg, const QString &Password, CipherHost &host)
{
    const qsizetype length = Smsg.size();
    RoundTripLoss loss;
    if (length == 0)
        return loss;
    KeyDigits writerKey(Password);
    KeyDigits readerKey(Password);
    ProgressSteps steps(host, length);
    steps.beginPass(QStringLiteral("检查中..."));
    steps.setStartTime(host.now());

    const char16_t *units = unitsOf(Smsg);
    const auto &codes = ansiCodes();

    // The digits written and not read yet. The reader looks at no more than
    // the four digits from where its token begins and at whether the text
    // ends before them, so reading once four digits wait, or the writer is
    // done, reads every token as it would in the whole encrypted text.
    std::array<char16_t, 8> digits;
    qsizetype waiting = 0;
    qsizetype written = 0;    // digits written so far
    qsizetype readDigits = 0; // digits the reader has passed

    // Where the writer's tokens not yet passed by the reader end: the digit
    // count after each, and the position in the text after what it stands for.
    struct TokenEnd {
        qsizetype digit;
        qsizetype unit;
    };
    std::array<TokenEnd, 8> ends;
    std::size_t firstEnd = 0;
    std::size_t endCount = 0;

    // The stretch of the text since the last place where a token of the
    // writer and one of the reader end together, and how much of it the
    // reader has given back equal so far.
    qsizetype stretchStart = 0;
    qsizetype givenBack = 0;
    bool equal = true;
    auto closeStretch = [&](qsizetype end) {
        if (!equal || givenBack != end - stretchStart) {
            loss.units += end - stretchStart;
            if (!loss.first)
                loss.first = stretchStart;
        }
        stretchStart = end;
        givenBack = 0;
        equal = true;
    };

    qsizetype next = 0; // the unit the writer takes next
    for (;;) {
        while (waiting < 4 && next < length) {
            char16_t *out = digits.data() + waiting;
            next = writeUnitToken(units, next, codes, writerKey.current(), out);
            writerKey.advance();
            steps.step(next);
            const qsizetype tokenDigits = out - (digits.data() + waiting);
            waiting += tokenDigits;
            written += tokenDigits;
            ends[(firstEnd + endCount++) % ends.size()] = {written, std::min(next, length)};
        }
        if (waiting == 0)
            break;

        char16_t piece[2];
        char16_t *out = piece;
        const qsizetype taken = readToken(digits.data(), waiting, 0, readerKey.current(), out);
        readerKey.advance();
        for (const char16_t *unit = piece; unit != out; ++unit, ++givenBack) {
            const qsizetype at = stretchStart + givenBack;
            equal = equal && at < length && units[at] == *unit;
        }
        // A four-digit token cut short by the end takes more digits than wait.
        const qsizetype passed = std::min(taken, waiting);
        std::copy(digits.begin() + passed, digits.begin() + waiting, digits.begin());
        waiting -= passed;
        readDigits += taken;

        while (endCount > 0 && ends[firstEnd].digit <= readDigits) {
            if (ends[firstEnd].digit == readDigits)
                closeStretch(ends[firstEnd].unit);
            firstEnd = (firstEnd + 1) % ends.size();
            --endCount;
        }
    }
    host.yield();
    if (stretchStart < length)
        closeStretch(length);
    return loss;
}

QString timeOfDayText(double days)
{
    // The platform's date-time range (years 100 to 9999); beyond it there is nothing sensible to show.
    constexpr double limit = 2958465.0;
    if (!std::isfinite(days))
        days = 0;
    days = std::clamp(days, -limit, limit);

    // A date-time value counts whole days from 1899-12-30 and the time of day
    // as the fraction, which for negative values counts away from zero.
    auto wholeDays = qint64(std::trunc(days));
    auto seconds = qint64(std::llround(std::fabs(days - double(wholeDays)) * 86400.0));
    if (seconds == 86400) {
        seconds = 0;
        wholeDays += days < 0 ? -1 : 1;
    }
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(seconds / 3600)
                             .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (wholeDays == 0)
        return time;
    return QDate(1899, 12, 30).addDays(wholeDays).toString(QStringLiteral("yyyy/M/d ")) + time;
}

} // namespace zelvorin
