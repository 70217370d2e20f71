#include "cipher/silenthost.h"
#include "cipher/textcipher.h"
#include "lockwin/encryptedlook.h"
#include "lockwin/locklayout.h"
#include "lockwin/progressfigures.h"
#include "lockwin/roundtrip.h"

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
// euro signs read as one four-digit token that happens to give both).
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
    }
}

} // namespace
