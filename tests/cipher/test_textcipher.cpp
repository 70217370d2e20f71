#include "cipher/textcipher.h"
#include "common/codepage.h"
#include "qstringprinter.h"
#include "recordinghost.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace zelvorin;

namespace {

// RFC 1321, appendix A.5: MD5("abc") = 900150983cd24fb0d6963f7d28e17f72, so
// the password "abc" adds the key digits 9, 0, 0, 1, 5, 0, 9, 8, 3, c, ...
const QString abc = QStringLiteral("abc");
const QString abcKey = QStringLiteral("900150983cd24fb0d6963f7d28e17f72");

const QString illegalMessage =
    QStringLiteral("message error [文件加密] 解密文件中有非法字符!请确认该文件是经本软件加密并未被"
                   "修改,如果不小心修改了,请去掉除了16进制字符和百分号已外的字符后再解密!");

QString text(const char16_t *units)
{
    return QString::fromUtf16(units);
}

QString lock(const QString &plain, const QString &password = {})
{
    RecordingHost host;
    return LockFile(plain, password, host);
}

QString unlock(const QString &encrypted, const QString &password = {})
{
    RecordingHost host;
    return UnLockFile(encrypted, password, host);
}

QString visible(const QString &s)
{
    QString shown;
    for (const QChar c : s)
        shown += c.unicode() < 0x20 ? QStringLiteral("<%1>").arg(c.unicode()) : QString(c);
    return shown;
}

TEST(LockFile, WritesOneTokenPerCharacter)
{
    const struct {
        const char16_t *plain;
        const char *encrypted;
    } cases[] = {
        {u"AB", "4142"},
        {u"A\r\nB", "410042"},
        {u"A\tB", "410942"},
        {u"汉", "BABA"},
        {u"A\r", "4100"},          // a lone CR at the end is still a line break
        {u"\rA", "00"},            // the unit after a CR is swallowed
        {u"\n", "0A"},             // a LF on its own is an ordinary character
        {u"\x20AC\xF8F5", "80FF"}, // the single bytes 80 and FF of code page 936
        {u"\U0001F600", "3F3F"},   // units outside the code page take the code of "?"
    };
    for (const auto &c : cases)
        EXPECT_EQ(lock(text(c.plain)), QLatin1String(c.encrypted)) << visible(text(c.plain)).toStdString();
}

TEST(LockFile, AddsTheKeyDigitsInTurn)
{
    // Each token is its code plus the next key digit, as a 16-bit value: BABA + 9 = BAC3.
    EXPECT_EQ(lock(QStringLiteral("AB"), abc), QStringLiteral("4A42"));
    EXPECT_EQ(lock(text(u"汉"), abc), QStringLiteral("BAC3"));
    // The line break takes the second digit (0), the LF none, so C gets the fourth (1).
    EXPECT_EQ(lock(text(u"A\r\nBC"), abc), QStringLiteral("4A004244"));
    // The 14th key digit is f: the byte FF then gives 10E, the largest token value, in three digits.
    EXPECT_EQ(lock(QString(13, QLatin1Char('A')) + QChar(0xF8F5), abc).right(3), QStringLiteral("10E"));
}

TEST(LockFile, TokenNumber33UsesTheFirstKeyDigitAgain)
{
    QString expected;
    for (int i = 0; i < 33; ++i) {
        const int digit = abcKey.mid(i % 32, 1).toInt(nullptr, 16);
        expected += QString::number(0x41 + digit, 16).toUpper();
    }
    EXPECT_EQ(lock(QString(33, QLatin1Char('A')), abc), expected);
    EXPECT_EQ(unlock(expected, abc), QString(33, QLatin1Char('A')));
}

TEST(LockFile, ReportsEveryStepAndTheElapsedTime)
{
    RecordingHost host;
    EXPECT_EQ(LockFile(QStringLiteral("AB"), QString(), host), QStringLiteral("4142"));
    EXPECT_EQ(host.events, QStringList({
                               QStringLiteral("maximum 2"),
                               QStringLiteral("title 加密中..."),
                               QStringLiteral("yield 1"),
                               QStringLiteral("progress 1/2 from 0s"),
                               QStringLiteral("yield 1"),
                               QStringLiteral("progress 2/2 from 0s"),
                               QStringLiteral("yield 1"),
                               QStringLiteral("message information [加密] 加密过程用时 0:00:05"),
                           }));
}

TEST(LockFile, LineBreakIsOneStep)
{
    RecordingHost host;
    LockFile(text(u"A\r\nB"), QString(), host);
    // Three steps and the closing yield; the step of the line break is at position 3.
    EXPECT_EQ(host.yields, 4);
    EXPECT_EQ(host.progressPositions(), QStringList({QStringLiteral("1/4"), QStringLiteral("4/4")}));
}

TEST(LockFile, ProgressCadenceOver300Characters)
{
    RecordingHost host;
    LockFile(QString(300, QLatin1Char('A')), QString(), host);
    EXPECT_EQ(host.progressPositions(), QStringList({QStringLiteral("1/300"), QStringLiteral("124/300"),
                                                     QStringLiteral("247/300"), QStringLiteral("300/300")}));
}

TEST(LockFile, PositionPastTheEndIsShownAsTheEnd)
{
    // A CR in the last place moves the position to L + 1 on the first step.
    RecordingHost host;
    EXPECT_EQ(LockFile(text(u"\r"), QString(), host), QStringLiteral("00"));
    EXPECT_EQ(host.progressPositions(), QStringList({QStringLiteral("1/1")}));
}

TEST(UnLockFile, ReadsTokensBack)
{
    const struct {
        const char *encrypted;
        const char16_t *plain;
    } cases[] = {
        {"4142", u"AB"},   {"410042", u"A\r\nB"},  {"410942", u"A\tB"},
        {"BABA", u"汉"},   {"baba", u"汉"},        {"4a", u"J"}, // lower-case digits are accepted
        {"410", u"A\r\n"},                                       // a lone last digit is a whole token of value 0
        {"41 42", u"AB"},                                        // separators between tokens are passed over
        {"%41%42", u"AB"}, {",41,BABA, ", u"A汉"}, {"   ", u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(visible(unlock(QLatin1String(c.encrypted))), visible(text(c.plain))) << c.encrypted;
}

TEST(UnLockFile, ValuesNoWrittenTextHoldsBecomeReplacementCharacters)
{
    const struct {
        const char *encrypted;
        const char *password;
        const char16_t *plain;
    } cases[] = {
        {"0041", "abc",
         u"\xFFFD"
         u"A"},                   // 00 less the key digit 9 is negative
        {"41BA", "", u"A\xFFFD"}, // a four-digit token cut short by the end
        {"41BAB", "", u"A\xFFFD"},
        {"4 41", "",
         u"\xFFFD"
         u"A"},                // a separator inside a token
        {"41B", "", u"A\x0B"}, // a lone digit below 128 is a character
    };
    for (const auto &c : cases) {
        EXPECT_EQ(visible(unlock(QLatin1String(c.encrypted), QLatin1String(c.password))), visible(text(c.plain)))
            << c.encrypted;
    }
}

TEST(UnLockFile, SubtractsTheKeyDigitsInTurn)
{
    EXPECT_EQ(unlock(QStringLiteral("4A42"), abc), QStringLiteral("AB"));
    EXPECT_EQ(unlock(QStringLiteral("BAC3"), abc), text(u"汉"));
    EXPECT_EQ(unlock(QStringLiteral("4A004244"), abc), text(u"A\r\nBC"));
}

TEST(UnLockFile, WrongPasswordIsNotRefused)
{
    RecordingHost host;
    // 41 - 9 = 38 ("8"), 42 - 0 = "B".
    EXPECT_EQ(UnLockFile(QStringLiteral("4142"), abc, host), QStringLiteral("8B"));
    EXPECT_TRUE(host.events.last().startsWith(QStringLiteral("message information [解密]")));
}

TEST(UnLockFile, ReportsBothPassesAndTheirTimes)
{
    RecordingHost host;
    EXPECT_EQ(UnLockFile(QStringLiteral("4142"), QString(), host), QStringLiteral("AB"));
    EXPECT_EQ(host.events,
              QStringList({
                  QStringLiteral("maximum 4"),
                  QStringLiteral("title 检查中..."),
                  QStringLiteral("yield 1"),
                  QStringLiteral("progress 1/4 from 0s"),
                  QStringLiteral("yield 3"),
                  QStringLiteral("progress 4/4 from 0s"),
                  QStringLiteral("maximum 4"),
                  QStringLiteral("title 解密中..."),
                  QStringLiteral("yield 3"),
                  QStringLiteral("message information [解密] 检查过程用时 0:00:05,解密过程用时 0:00:05,总用时 0:00:10"),
              }));
}

TEST(UnLockFile, IllegalCharacterIsReportedAndSelected)
{
    RecordingHost host;
    EXPECT_EQ(UnLockFile(QStringLiteral("41G2"), QString(), host), QString());
    EXPECT_EQ(host.events, QStringList({
                               QStringLiteral("maximum 4"),
                               QStringLiteral("title 检查中..."),
                               QStringLiteral("yield 1"),
                               QStringLiteral("progress 1/4 from 0s"),
                               QStringLiteral("yield 1"),
                               illegalMessage,
                               QStringLiteral("select 2+1"),
                               QStringLiteral("message information [解密] 检查过程用时 0:00:00,解密过程用时 "
                                              "0:00:05,总用时 0:00:05"),
                           }));
}

TEST(UnLockFile, CheckAcceptsOnlyDigitsAndTheThreeSeparators)
{
    const struct {
        const char16_t *encrypted;
        int position; // 0-based
    } cases[] = {
        {u"G", 0},   {u"4g", 1},  {u"41\r\n42", 2}, {u"41-42", 2}, {u"41\x0FF1", 2}, {u"41汉", 2},
        {u"41;", 2}, {u"41/", 2}, {u"41:", 2},      {u"41@", 2},   {u"41`", 2},
    };
    for (const auto &c : cases) {
        RecordingHost host;
        EXPECT_EQ(UnLockFile(text(c.encrypted), QString(), host), QString());
        EXPECT_TRUE(host.events.contains(QStringLiteral("select %1+1").arg(c.position)))
            << visible(text(c.encrypted)).toStdString();
    }
}

TEST(UnLockFile, ProgressCadenceRunsOnFromTheCheckPass)
{
    RecordingHost host;
    UnLockFile(QString(QStringLiteral("41")).repeated(300), QString(), host);
    EXPECT_EQ(host.progressPositions(),
              QStringList({QStringLiteral("1/600"), QStringLiteral("124/600"), QStringLiteral("247/600"),
                           QStringLiteral("370/600"), QStringLiteral("493/600"), QStringLiteral("600/600"),
                           QStringLiteral("31/600"), QStringLiteral("277/600"), QStringLiteral("523/600")}));
    // The decoding pass reports the time its own pass began.
    EXPECT_TRUE(host.events.contains(QStringLiteral("progress 31/600 from 5s")));
}

TEST(UnLockFile, DecodingPassReachesTheLastPositionOnlyForAnOddLength)
{
    const struct {
        const char *encrypted;
        QStringList positions;
    } cases[] = {
        // Four two-digit tokens: the decoding pass never meets step 124 nor position 8.
        {"41424344", {QStringLiteral("1/8"), QStringLiteral("8/8")}},
        // The lone last digit is a token at position 3.
        {"410", {QStringLiteral("1/3"), QStringLiteral("3/3"), QStringLiteral("3/3")}},
    };
    for (const auto &c : cases) {
        RecordingHost host;
        UnLockFile(QLatin1String(c.encrypted), QString(), host);
        EXPECT_EQ(host.progressPositions(), c.positions) << c.encrypted;
    }
}

TEST(UnLockFile, FourDigitTokenStepsTwoPastItsStart)
{
    // 119 separators and 汉: the check pass ends on step 123, so the token's
    // step starts a new round; it begins at 120 and is reported at 122.
    RecordingHost host;
    EXPECT_EQ(UnLockFile(QString(119, QLatin1Char(',')) + QStringLiteral("BABA"), QString(), host), text(u"汉"));
    EXPECT_EQ(host.progressPositions(),
              QStringList({QStringLiteral("1/123"), QStringLiteral("123/123"), QStringLiteral("122/123")}));
}

TEST(UnLockFile, PositionPastTheEndIsShownAsTheEnd)
{
    // 121 separators and a cut four-digit token: the check pass ends on step
    // 123, so the token's step is the first of a new round, at position 124.
    RecordingHost host;
    EXPECT_EQ(UnLockFile(QString(121, QLatin1Char(' ')) + QStringLiteral("BA"), QString(), host), text(u"\xFFFD"));
    EXPECT_EQ(host.progressPositions(),
              QStringList({QStringLiteral("1/123"), QStringLiteral("123/123"), QStringLiteral("123/123")}));
}

TEST(Cipher, EmptyTextGivesEmptyResultWithoutAnyCall)
{
    RecordingHost host;
    EXPECT_EQ(LockFile(QString(), abc, host), QString());
    EXPECT_EQ(UnLockFile(QString(), abc, host), QString());
    EXPECT_TRUE(host.events.isEmpty());
}

// Characters that the format carries back: codes 1 to 127 except CR, CR LF
// pairs, and double-byte characters; with a password only those whose lead
// byte is 90 or more, since a lower one may be read as a two-digit token.
std::vector<QString> carriedPieces(bool withPassword)
{
    std::vector<QString> pieces;
    for (char16_t u = 1; u < 128; ++u) {
        if (u != u'\r')
            pieces.emplace_back(QChar(u));
    }
    pieces.emplace_back(QStringLiteral("\r\n"));
    for (char32_t u = 0x80; u < 0x10000; ++u) {
        const qint16 code = ansiCode(char16_t(u));
        const quint16 bytes = quint16(code);
        if (code < 0 && (!withPassword || bytes >= 0x9000) && ansiChar(bytes) == QChar(char16_t(u)))
            pieces.emplace_back(QChar(char16_t(u)));
    }
    return pieces;
}

TEST(Cipher, RoundTripOfRandomTexts)
{
    std::mt19937 random(20261217);
    for (const bool withPassword : {false, true}) {
        const std::vector<QString> pieces = carriedPieces(withPassword);
        std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
        std::uniform_int_distribution<int> length(1, 400);
        for (int round = 0; round < 200; ++round) {
            QString plain;
            for (int n = length(random); n > 0; --n)
                plain += pieces[pick(random)];
            QString password;
            if (withPassword) {
                for (int n = length(random) % 12 + 1; n > 0; --n)
                    password += pieces[pick(random)];
            }
            const QString encrypted = lock(plain, password);
            for (const QChar c : encrypted)
                ASSERT_TRUE(c.isDigit() || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))) << round;
            ASSERT_EQ(unlock(encrypted, password), plain)
                << "round " << round << " password " << visible(password).toStdString();
        }
    }
}

TEST(TimeOfDayText, ShowsTheTimeOfDayAndFromOneDayOnTheDate)
{
    const double second = 1.0 / 86400.0;
    const struct {
        double days;
        const char *shown;
    } cases[] = {
        {0, "0:00:00"},
        {5 * second, "0:00:05"},
        {3723 * second, "1:02:03"},
        {86399 * second, "23:59:59"},
        {0.5, "12:00:00"},
        // Date-time values count days from 1899-12-30; a negative value's
        // fraction counts forwards from its day (OLE Automation dates).
        {1 + 5 * second, "1899/12/31 0:00:05"},
        {2, "1900/1/1 0:00:00"},
        {-1.25, "1899/12/29 6:00:00"},
        {1 - 0.1 * second, "1899/12/31 0:00:00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(timeOfDayText(c.days), QLatin1String(c.shown)) << c.days;
}

} // namespace
