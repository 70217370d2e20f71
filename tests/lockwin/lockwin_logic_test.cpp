#include "cipher/silenthost.h"
#include "cipher/textcipher.h"
#include "lockwin/encryptedlook.h"
#include "lockwin/locklayout.h"
#include "lockwin/progressfigures.h"
#include "lockwin/roundtrip.h"
#include "tests/cipher/recordinghost.h"

#include <gtest/gtest.h>
#include <random>
#include <string_view>

using namespace zelvorin;

namespace {

// ---- encrypted-look test

struct LookCase {
    qsizetype length;
    std::vector<qsizetype> positions;
};

class EncryptedLookPositions : public ::testing::TestWithParam<LookCase> {};

TEST_P(EncryptedLookPositions, FollowRepeatedAdditionOfATenth)
{
    EXPECT_EQ(encryptedLookPositions(GetParam().length), GetParam().positions);
}

// The sample table of the window's documentation: the sample point grows by
// repeated double addition of L / 10 and is rounded half to even.
INSTANTIATE_TEST_SUITE_P(
    SampleTable, EncryptedLookPositions,
    ::testing::Values(LookCase{0, {}}, LookCase{1, {1}}, LookCase{2, {1, 1, 1, 2, 2, 2}},
                      LookCase{3, {1, 1, 2, 2, 2, 2, 3}}, LookCase{4, {1, 1, 2, 2, 3, 3, 3, 4}},
                      LookCase{5, {1, 2, 2, 2, 3, 4, 4, 4, 5}}, LookCase{6, {1, 2, 2, 3, 3, 4, 5, 5, 6}},
                      LookCase{7, {1, 2, 2, 3, 4, 4, 5, 6, 7}}, LookCase{8, {1, 2, 3, 3, 4, 5, 6, 7, 7}},
                      LookCase{9, {1, 2, 3, 4, 5, 6, 6, 7, 8}}, LookCase{10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                      LookCase{11, {1, 2, 3, 4, 5, 6, 8, 9, 10, 11}},
                      LookCase{100, {1, 11, 21, 31, 41, 51, 61, 71, 81, 91}},
                      LookCase{101, {1, 11, 21, 31, 41, 52, 62, 72, 82, 92}}));

TEST(EncryptedLook, LargeDocumentsGetTenSamplesFromTheFirstToNearNineTenths)
{
    for (const qsizetype length : {qsizetype(12), qsizetype(999), qsizetype(10'000'003)}) {
        const std::vector<qsizetype> positions = encryptedLookPositions(length);
        ASSERT_EQ(positions.size(), 10u) << length;
        EXPECT_EQ(positions.front(), 1);
        EXPECT_NEAR(double(positions.back()), 1 + 0.9 * double(length), 1.0) << length;
    }
}

TEST(EncryptedLook, OnlyTheInnerDigitsAndLettersCount)
{
    for (const char16_t unit : std::u16string_view(u"12345678BCDE"))
        EXPECT_TRUE(countsAsEncryptedLook(unit)) << char(unit);
    for (const char16_t unit : std::u16string_view(u"09AFabcdefGz%, \r\n汉"))
        EXPECT_FALSE(countsAsEncryptedLook(unit)) << int(unit);
    EXPECT_FALSE(looksEncrypted(4));
    EXPECT_TRUE(looksEncrypted(5));
    EXPECT_TRUE(looksEncrypted(10));
}

// ---- progress figures

struct PercentCase {
    float x;
    float Max;
    int percent;
};

class ProgressPercent : public ::testing::TestWithParam<PercentCase> {};

TEST_P(ProgressPercent, RoundsHalfToEven)
{
    EXPECT_EQ(progressPercent(GetParam().x, GetParam().Max), GetParam().percent);
}

INSTANTIATE_TEST_SUITE_P(Figures, ProgressPercent,
                         ::testing::Values(PercentCase{1, 200, 0}, PercentCase{3, 200, 2}, PercentCase{5, 200, 2},
                                           PercentCase{1, 8, 12}, PercentCase{3, 8, 38}, PercentCase{200, 200, 100},
                                           PercentCase{2, 3, 67}));

TEST(ProgressFigures, RemainingTimeScalesTheElapsedTimeByWhatRemains)
{
    const double tenSeconds = 10.0 / 86400.0;
    EXPECT_NEAR(remainingDays(tenSeconds, 50, 100), tenSeconds, 1e-12);
    EXPECT_NEAR(remainingDays(tenSeconds, 25, 100), 3 * tenSeconds, 1e-12);
    EXPECT_EQ(remainingDays(tenSeconds, 100, 100), 0.0);
}

TEST(ProgressFigures, WholeNumbersShowAsSinglePrecisionDoes)
{
    const std::pair<float, const char *> cases[] = {
        {0, "0"},
        {1, "1"},
        {200, "200"},
        {9999999, "9999999"},
        {10000000, "1E+07"},
        {12345678, "1.234568E+07"},
        {20000000, "2E+07"},
        {123456789, "1.234568E+08"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(singleText(value), QString::fromLatin1(text)) << value;
}

// ---- layout

TEST(LockLayout, GrowsTheFrameAndDocumentAndKeepsTheButtonsRight)
{
    LockPlaces places = lockDesignPlaces();
    layoutLock(9000, 7000, places);
    EXPECT_EQ(places.fraLock.width, 9000 - 480 - 100);
    EXPECT_EQ(places.fraLock.height, 7000 - 480 - 500);
    EXPECT_EQ(places.Rtb.width, 8420 - 1600);
    EXPECT_EQ(places.Rtb.height, 6020 - 1000);
    EXPECT_EQ(places.fraPassword.top, 6020 - 495 - 100);
    EXPECT_EQ(places.fraPassword.width, 6820);
    EXPECT_EQ(places.txtPassword.width, 6820 - 2200);
    EXPECT_EQ(places.Check.left, 600 + 4620 + 200);
    EXPECT_EQ(places.LabFileName.width, 6820);
    EXPECT_EQ(places.fraCmds.left, 8420 - 1095 - 150);
    // What the layout never touches.
    EXPECT_EQ(places.Rtb.left, 240);
    EXPECT_EQ(places.fraCmds.height, 5055);
    EXPECT_EQ(places.txtPassword.left, 600);
}

TEST(LockLayout, ANegativePasswordWidthEndsTheLayoutThere)
{
    const LockPlaces design = lockDesignPlaces();
    LockPlaces places = design;
    layoutLock(3000, 7000, places);
    EXPECT_EQ(places.fraLock.width, 2420);
    EXPECT_EQ(places.Rtb.width, 820);
    EXPECT_EQ(places.fraPassword.width, 820);
    EXPECT_EQ(places.txtPassword.width, design.txtPassword.width);
    EXPECT_EQ(places.Check.left, design.Check.left);
    EXPECT_EQ(places.LabFileName.width, design.LabFileName.width);
    EXPECT_EQ(places.fraCmds.left, design.fraCmds.left);
}

TEST(LockLayout, AWindowTooLowKeepsAllButTheFrameWidth)
{
    const LockPlaces design = lockDesignPlaces();
    LockPlaces places = design;
    layoutLock(9000, 900, places);
    EXPECT_EQ(places.fraLock.width, 8420);
    EXPECT_EQ(places.fraLock.height, design.fraLock.height);
    EXPECT_EQ(places.Rtb.width, design.Rtb.width);
    EXPECT_EQ(places.fraCmds.left, design.fraCmds.left);
}

// ---- round trip

bool comesBack(const QString &text, const QString &Password)
{
    SilentCipherHost host;
    return UnLockFile(LockFile(text, Password, host), Password, host) == text;
}

struct RoundTripCase {
    const char *name;
    QString text;
    QString Password;
    std::optional<qsizetype> first;
};

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, FindsTheFirstUnitThatWouldNotComeBack)
{
    const RoundTripCase &c = GetParam();
    EXPECT_EQ(firstUnrecoverable(c.text, c.Password), c.first);
    EXPECT_EQ(comesBack(c.text, c.Password), !c.first.has_value());
}

// The format's limits: single-byte codes from 0x80, characters outside code
// page 936, NUL, a CR not followed by LF, and with a password double-byte
// characters whose lead byte less the key digit falls below 0x80.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTrip,
    ::testing::Values(RoundTripCase{"Ascii", QStringLiteral("AB"), QString(), std::nullopt},
                      RoundTripCase{"LineBreaks", QStringLiteral("A\r\nB\r\n"), QStringLiteral("pw"), std::nullopt},
                      RoundTripCase{"Chinese", QStringLiteral("汉字测试"), QString(), std::nullopt},
                      RoundTripCase{"ChineseWithPassword", QStringLiteral("汉字测试"), QStringLiteral("abc"),
                                    std::nullopt},
                      RoundTripCase{"Euro", QStringLiteral("AB\u20AC"), QString(), 2},
                      RoundTripCase{"Nul", QStringLiteral("A") + QChar(u'\0') + QStringLiteral("B"), QString(), 1},
                      RoundTripCase{"LoneCr", QStringLiteral("A\rB"), QString(), 1},
                      RoundTripCase{"FinalCr", QStringLiteral("AB\r"), QString(), 2},
                      RoundTripCase{"OutsideCodePage", QStringLiteral("A\U0001F600"), QString(), 1},
                      // MD5("abc") = 900150983cd24fb0d6963f7d28e17f72 (RFC 1321): the first
                      // key digit is 9, so a lead byte 0x81 reads as 0x78, a single byte.
                      RoundTripCase{"LowLeadByteWithPassword", QStringLiteral("丂"), QStringLiteral("abc"), 0},
                      RoundTripCase{"LowLeadByteWithoutPassword", QStringLiteral("丂"), QString(), std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// The check judges each token on its own, so it never passes a text that
// would not come back; it may flag one that comes back only by chance (two
// euro signs read as one four-digit token that happens to give both). What
// the whole round trip loses is nothing exactly when the text comes back;
// the text before the first unit it names comes back, and that unit is no
// earlier than the first the check flags.
TEST(RoundTrip, NeverPassesATextTheCipherLoses)
{
    std::mt19937 random(20241217);
    const char16_t alphabet[] = {u'A',  u'z',  u'0',  u'\t',  u'\r',  u'\n', 0,      u'\u20AC', 0x80,
                                 u'汉', u'丂', u'亐', 0x8140, 0x9F20, u'。', 0xE000, 0xD83D,    0xFFFF};
    const QString passwords[] = {QString(), QStringLiteral("abc"), QStringLiteral("密码")};
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int length = 1 + int(random() % 12);
        for (int i = 0; i < length; ++i)
            text.append(QChar(alphabet[random() % std::size(alphabet)]));
        const QString &Password = passwords[round % 3];
        const std::optional<qsizetype> first = firstUnrecoverable(text, Password);
        const std::string shown =
            QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2).toHex().toStdString();
        if (first) {
            ASSERT_TRUE(comesBack(text.left(*first), Password)) << shown;
        } else {
            ASSERT_TRUE(comesBack(text, Password)) << shown;
        }

        SilentCipherHost host;
        const QString decoded = UnLockFile(LockFile(text, Password, host), Password, host);
        const RoundTripLoss loss = roundTripLoss(text, Password, host);
        ASSERT_EQ(loss.units == 0, !loss.first.has_value()) << shown;
        ASSERT_LE(loss.units, text.size()) << shown;
        if (!loss.first) {
            ASSERT_EQ(decoded, text) << shown;
        } else {
            ASSERT_EQ(decoded.left(*loss.first), text.left(*loss.first)) << shown;
            ASSERT_TRUE(first && *loss.first >= *first) << shown;
        }
    }
}

// ---- what a round trip loses

// MD5("zelvorin") = d9b69e6294354b4f216329745b0cdba4 (md5sum): key digits
// 13 9 11 6 9 14 6 2 9 4 3 5 4 11 4 15 2 1 ..., no two neighbours equal,
// the last and the first included. A token read with the digit after its own
// therefore never comes back.
const QString zelvorin = QStringLiteral("zelvorin");

// Capital letters from `from` up to `length` units, a CR LF after every 59
// letters: tokens of two digits that stay two digits under any key digit.
QString lettersAfter(QString from, qsizetype length)
{
    qsizetype column = 0;
    while (from.size() < length) {
        if (column == 59 && length - from.size() >= 2) {
            from += QStringLiteral("\r\n");
            column = 0;
        } else {
            from += QChar(char16_t(u'A' + from.size() % 26));
            ++column;
        }
    }
    return from;
}

struct LossCase {
    const char *name;
    QString text;
    QString Password;
    qsizetype units;
    std::optional<qsizetype> first;
    std::optional<QString> decoded; // what the real round trip gives, where worked out by hand
};

class RoundTripLossTest : public ::testing::TestWithParam<LossCase> {};

TEST_P(RoundTripLossTest, CountsTheUnitsThatComeBackDifferent)
{
    const LossCase &c = GetParam();
    SilentCipherHost host;
    if (c.decoded) {
        EXPECT_EQ(UnLockFile(LockFile(c.text, c.Password, host), c.Password, host), *c.decoded);
    }
    const RoundTripLoss loss = roundTripLoss(c.text, c.Password, host);
    EXPECT_EQ(loss.units, c.units);
    EXPECT_EQ(loss.first, c.first);
}

// Without a password every key digit is 0, so tokens are the plain codes.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTripLossTest,
    ::testing::Values(LossCase{"Ascii", QStringLiteral("AB"), QString(), 0, std::nullopt, QStringLiteral("AB")},
                      // 41 00 42: the NUL's token is a line break's; B is read in step after it.
                      LossCase{"Nul", QStringLiteral("A") + QChar(u'\0') + QStringLiteral("B"), QString(), 1, 1,
                               QStringLiteral("A\r\nB")},
                      // CR and B share the token 00, read as CR LF.
                      LossCase{"LoneCr", QStringLiteral("A\rB"), QString(), 2, 1, QStringLiteral("A\r\n")},
                      LossCase{"FinalCr", QStringLiteral("AB\r"), QString(), 1, 2, QStringLiteral("AB\r\n")},
                      // 80 41 is read as the one token 8041; 0x80 is no lead byte in code
                      // page 936 but the euro sign, so the pair gives € and A again.
                      LossCase{"EuroReadWithTheLetterAfterIt", QStringLiteral("\u20ACA"), QString(), 0, std::nullopt,
                               QStringLiteral("\u20ACA")},
                      // 41 42 80: the last token would need four digits and has two.
                      LossCase{"EuroAtTheEnd", QStringLiteral("AB\u20AC"), QString(), 1, 2, QStringLiteral("AB\uFFFD")},
                      // 80 BABA 41 is read as 80BA (€ and a lead byte without its trail
                      // byte) and BA41 (篈): writer and reader meet again only at the end.
                      LossCase{"EuroBeforeADoubleByteCharacter", QStringLiteral("\u20AC汉A"), QString(), 3, 0,
                               QStringLiteral("\u20AC\uFFFD篈")},
                      LossCase{"OutsideCodePage", QStringLiteral("A\U0001F600B"), QString(), 2, 1,
                               QStringLiteral("A??B")},
                      // MD5("abc") = 900150983cd24fb0d6963f7d28e17f72 (RFC 1321): digits 9 0 0 1.
                      // 丂 (81 40) is written 8149 and read as 81 - 9 = x and 49 - 0 = I;
                      // A (41 + 0) is then read with the third digit, also 0, and comes
                      // back; B (42 + 0) is read with the fourth, 1, as A.
                      LossCase{"LowLeadByteWithPassword", QStringLiteral("丂AB"), QStringLiteral("abc"), 2, 0,
                               QStringLiteral("xIAA")},
                      // 丂 takes the third digit, 11: 814B is read as 81 - 11 = v and
                      // 4B - 6 = E, and every token after it with the digit after its own.
                      // A and B before it come back. 二 (B6FE) is written B709 and read
                      // as B705, no character: B7 alone and 05.
                      LossCase{"ShortTextLosingAllButItsStart", QStringLiteral("AB丂CDEFG中文测试一二三四五"), zelvorin,
                               15, 2, QStringLiteral("ABvE@?MJ@终闻侧收掖\uFFFD\x05闰搜捂")},
                      // 丂 is the 97th token (the CR LF before it is one) and takes the
                      // first digit, 13; after it each letter and line break is read whole
                      // with the wrong digit.
                      LossCase{"LongTextLosingAllAfterOneCharacter", lettersAfter(lettersAfter({}, 97) + u'丂', 24'787),
                               zelvorin, 24'787 - 97, 97, std::nullopt},
                      // A NUL read as a line break puts the rest one unit further on, yet
                      // every token after it is read in step and comes back.
                      LossCase{"LongTextShiftedByANul", lettersAfter(lettersAfter({}, 97) + QChar(u'\0'), 24'787),
                               QString(), 1, 97, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// Nothing the writer writes is refused by the reader's check, so a round
// trip always decodes: the count never has to stand for a failed decryption.
TEST(RoundTripLoss, EveryTokenPassesTheReadersCheck)
{
    QString everyUnit;
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        if (unit != u'\r')
            everyUnit += QChar(char16_t(unit));
    }
    SilentCipherHost host;
    for (const QString &Password : {QString(), zelvorin}) {
        const QString encrypted = LockFile(everyUnit, Password, host);
        EXPECT_TRUE(std::all_of(encrypted.begin(), encrypted.end(),
                                [](QChar digit) { return QStringLiteral("0123456789ABCDEF").contains(digit); }));
        EXPECT_FALSE(UnLockFile(encrypted, Password, host).isEmpty());
    }
}

// The trial reports to the progress window as the writer does.
TEST(RoundTripLoss, ReportsProgressUnderItsOwnTitle)
{
    RecordingHost host;
    roundTripLoss(QStringLiteral("A\r\n\u20AC"), QString(), host);
    EXPECT_EQ(host.events,
              (QStringList{QStringLiteral("maximum 4"), QStringLiteral("title 检查中..."), QStringLiteral("yield 1"),
                           QStringLiteral("progress 1/4 from 0s"), QStringLiteral("yield 2"),
                           QStringLiteral("progress 4/4 from 0s"), QStringLiteral("yield 1")}));
}

} // namespace
