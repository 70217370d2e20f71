/*
 * Checks four text converters against code page 936 codes and the order in which they drive a
 * progress bar. Txt2CodeH, Txt2CodeD and Asc2Uni turn each character into a separator followed by
 * a hex code, a signed decimal code or a UTF-16 unit in hex, and Convert swaps one separator for
 * another. RecordingHost stands in for the bar, and its call list shows that the three code
 * converters share one bar of three steps, each moving it in turn.
 */
#include "convert/forward.h"
#include "recordinghost.h"

#include <functional>
#include <gtest/gtest.h>

using namespace zelvorin;

namespace {

// The expected code strings below are the code page 936 codes of each
// character as the platform's code page table lists them (汉 = BA BA, 中 = D6 D0,
// 文 = CE C4, é = A8 A6, ￥ = A3 A4, ！ = A3 A1), written with the default
// separators.
struct ForwardCase {
    // Each string is what one converter returns for the text with the default separators.
    const char *name;
    const char16_t *text;
    // Style 0 of Txt2CodeH: one hex code per character, so 汉 gives %BABA.
    const char16_t *hexWhole;
    // Style 1: a separator before each byte, so 汉 gives %BA%BA while a single-byte character stays
    // one code.
    const char16_t *hexSplit;
    // The code as a signed 16-bit number: 0xBABA is 47802, less 65536 gives -17734.
    const char16_t *decimal;
    // The UTF-16 unit in hex without padding, except that small units take a leading "00", so A
    // gives 0041 and tab gives 009.
    const char16_t *unicode;
};

class ForwardTable : public ::testing::TestWithParam<ForwardCase> {};

TEST_P(ForwardTable, WritesEveryCodeWithItsSeparator)
{
    const ForwardCase &c = GetParam();
    const QString text = QString::fromUtf16(c.text);
    RecordingHost bar;
    // One host records all four calls; only the returned text is compared here.
    EXPECT_EQ(Txt2CodeH(text, QStringLiteral("%"), 0, bar), QString::fromUtf16(c.hexWhole));
    EXPECT_EQ(Txt2CodeH(text, QStringLiteral("%"), 1, bar), QString::fromUtf16(c.hexSplit));
    EXPECT_EQ(Txt2CodeD(text, QStringLiteral(","), bar), QString::fromUtf16(c.decimal));
    EXPECT_EQ(Asc2Uni(text, QStringLiteral(","), bar), QString::fromUtf16(c.unicode));
}

INSTANTIATE_TEST_SUITE_P(
    DefaultSeparators, ForwardTable,
    ::testing::Values(ForwardCase{"latinA", u"A", u"%41", u"%41", u",65", u",0041"},
                      ForwardCase{"tab", u"\t", u"%9", u"%9", u",9", u",009"},
                      ForwardCase{"han", u"汉", u"%BABA", u"%BA%BA", u",-17734", u",6C49"},
                      ForwardCase{"eAcute", u"é", u"%A8A6", u"%A8%A6", u",-22362", u",E9"},
                      ForwardCase{"fullWidthYen", u"￥", u"%A3A4", u"%A3%A4", u",-23644", u",00FFE5"},
                      ForwardCase{"fullWidthExclamation", u"！", u"%A3A1", u"%A3%A1", u",-23647", u",FF01"},
                      ForwardCase{"del", u"\u007F", u"%7F", u"%7F", u",127", u",7F"},
                      ForwardCase{"tilde", u"~", u"%7E", u"%7E", u",126", u",007E"},
                      // Single byte from 0x80 on: one two-digit code under either split option.
                      ForwardCase{"euroSingleByte", u"€", u"%80", u"%80", u",128", u",20AC"},
                      ForwardCase{"latinAHan", u"A汉", u"%41%BABA", u"%41%BA%BA", u",65,-17734", u",0041,6C49"},
                      ForwardCase{"zhongWen", u"中文", u"%D6D0%CEC4", u"%D6%D0%CE%C4", u",-10544,-12604",
                                  u",4E2D,6587"},
                      // Units the code page lacks take the code of "?".
                      ForwardCase{"hangulUnmapped", u"가", u"%3F", u"%3F", u",63", u",AC00"},
                      ForwardCase{"empty", u"", u"", u"", u"", u""}),
    [](const auto &info) { return std::string(info.param.name); });

// Each unit is read as a signed 16-bit value: 0x7E is 126 and 0xFF82 is -126, both below 127 in
// size, so they take "00"; 0x7F and 0xFF81 are 127 and -127, so they do not. 0x10 shows the result
// is "00" plus the plain hex, "0010".
TEST(Asc2Uni, PrefixesOnlyUnitsWhoseSignedMagnitudeIsBelow127)
{
    const struct {
        char16_t unit;
        const char16_t *code;
    } cases[] = {{0x0080, u"80"},     {0x00FF, u"FF"},     {0x0100, u"100"},  {0x0FFF, u"FFF"},
                 {0x1000, u"1000"},   {0x7FFF, u"7FFF"},   {0x8000, u"8000"}, {0xFF81, u"FF81"},
                 {0xFF82, u"00FF82"}, {0xFFFF, u"00FFFF"}, {0x007E, u"007E"}, {0x0010, u"0010"}};
    RecordingHost bar;
    for (const auto &c : cases)
        EXPECT_EQ(Asc2Uni(QString(QChar(c.unit)), QString(), bar), QString::fromUtf16(c.code))
            << std::hex << int(c.unit);
}

// A character beyond U+FFFF is two UTF-16 units, and each gets its own separator and code.
TEST(Asc2Uni, WritesEachHalfOfASurrogatePair)
{
    RecordingHost bar;
    EXPECT_EQ(Asc2Uni(QString::fromUtf16(u"😀"), QStringLiteral(","), bar), QStringLiteral(",D83D,DE00"));
}

TEST(Txt2CodeH, EmptySeparatorWritesCodesBackToBack)
{
    RecordingHost bar;
    EXPECT_EQ(Txt2CodeH(QStringLiteral("汉"), QString(), 1, bar), QStringLiteral("BABA"));
    EXPECT_EQ(Txt2CodeD(QStringLiteral("A汉"), QString(), bar), QStringLiteral("65-17734"));
    EXPECT_EQ(Asc2Uni(QStringLiteral("A汉"), QString(), bar), QStringLiteral("00416C49"));
}

// The separator is copied as it is, whether two characters long or non-ASCII.
TEST(Txt2CodeH, SeparatorIsWrittenUnchangedWhateverItsLength)
{
    RecordingHost bar;
    EXPECT_EQ(Txt2CodeH(QStringLiteral("A汉"), QStringLiteral("<>"), 1, bar), QStringLiteral("<>41<>BA<>BA"));
    EXPECT_EQ(Txt2CodeD(QStringLiteral("A"), QStringLiteral("、"), bar), QStringLiteral("、65"));
}

TEST(Txt2CodeH, UnknownStyleGivesEmptyTextButStillMovesTheBar)
{
    // Any style other than 0 or 1 returns empty text, yet the bar is still shown, given a maximum
    // of 3 and moved to 1.
    for (const qint16 style : {qint16(2), qint16(-1)}) {
        RecordingHost bar;
        EXPECT_EQ(Txt2CodeH(QStringLiteral("A"), QStringLiteral("%"), style, bar), QString());
        EXPECT_EQ(bar.calls, QStringList({"show", "maximum 3", "value 1"}));
    }
}

struct ConvertCase {
    const char *name;
    const char16_t *text;
    // rePlace is the text put in; beRePlace is what gets replaced.
    const char16_t *rePlace;
    const char16_t *beRePlace;
    const char16_t *result;
};

class ConvertTable : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertTable, ReplacesExactlyTheMatchingUnits)
{
    const ConvertCase &c = GetParam();
    RecordingHost bar;
    EXPECT_EQ(Convert(QString::fromUtf16(c.text), QString::fromUtf16(c.rePlace), QString::fromUtf16(c.beRePlace), bar),
              QString::fromUtf16(c.result));
}

// As the table shows, only a single-unit target matches: an empty target or the two-unit "ab"
// leaves the text as it was, and matching is case-sensitive.
INSTANTIATE_TEST_SUITE_P(Cases, ConvertTable,
                         ::testing::Values(ConvertCase{"percentToSpace", u"%41%BA%BA", u" ", u"%", u" 41 BA BA"},
                                           ConvertCase{"spaceToPercent", u" 41 BA BA", u"%", u" ", u"%41%BA%BA"},
                                           ConvertCase{"emptyReplacementDeletes", u",65,-17734", u"", u",",
                                                       u"65-17734"},
                                           ConvertCase{"longerReplacement", u"a,b", u"<->", u",", u"a<->b"},
                                           ConvertCase{"caseSensitive", u"aAa", u"x", u"A", u"axa"},
                                           ConvertCase{"emptyTargetNeverMatches", u"abc", u"x", u"", u"abc"},
                                           ConvertCase{"longerTargetNeverMatches", u"abab", u"x", u"ab", u"abab"},
                                           ConvertCase{"nonAsciiTarget", u"汉,汉", u"字", u"汉", u"字,字"},
                                           ConvertCase{"emptyText", u"", u"x", u"a", u""}),
                         [](const auto &info) { return std::string(info.param.name); });

// The bar is only ever written, in the order each converter is defined to use.
TEST(ForwardProgress, CallsTheBarInItsFixedOrder)
{
    // The nonEmpty lists show each code converter keeps maximum 3 whatever the text length;
    // Txt2CodeD steps from 1 to 2, while Asc2Uni steps from 2 to 3 and then hides.
    const QString text = QStringLiteral("A汉");
    const QString sign = QStringLiteral("%");
    const struct {
        const char *name;
        // Binding the separator and style inside a lambda lets all four converters run through one
        // signature.
        std::function<QString(const QString &, ProgressBar &)> run;
        QStringList empty;
        QStringList nonEmpty;
    } cases[] = {
        {"Txt2CodeH",
         [&](const QString &t, ProgressBar &b) { return Txt2CodeH(t, sign, 0, b); },
         {},
         {"show", "maximum 3", "value 1"}},
        {"Txt2CodeD",
         [&](const QString &t, ProgressBar &b) { return Txt2CodeD(t, sign, b); },
         {},
         {"show", "maximum 3", "value 1", "value 2"}},
        {"Asc2Uni",
         [&](const QString &t, ProgressBar &b) { return Asc2Uni(t, sign, b); },
         {"hide"},
         {"show", "maximum 3", "value 2", "value 3", "hide"}},
        {"Convert",
         [&](const QString &t, ProgressBar &b) { return Convert(t, QStringLiteral(" "), sign, b); },
         {"hide"},
         {"show", "maximum 1", "value 1", "hide"}},
    };
    for (const auto &c : cases) {
        RecordingHost emptyBar;
        // With empty text Txt2CodeH and Txt2CodeD leave the bar untouched, while Asc2Uni and
        // Convert still hide it.
        EXPECT_TRUE(c.run(QString(), emptyBar).isEmpty()) << c.name;
        EXPECT_EQ(emptyBar.calls, c.empty) << c.name;
        RecordingHost bar;
        c.run(text, bar);
        EXPECT_EQ(bar.calls, c.nonEmpty) << c.name;
    }
}

// Run in the order the three codes are produced, the bar is shown at 1, carried on to 2 and 3, and
// hidden only by Asc2Uni at the end.
TEST(ForwardProgress, DownDownCommandShowsThirdsThenHides)
{
    RecordingHost bar;
    const QString text = QStringLiteral("汉");
    Txt2CodeH(text, QStringLiteral("%"), 1, bar);
    Txt2CodeD(text, QStringLiteral(","), bar);
    Asc2Uni(text, QStringLiteral(","), bar);
    EXPECT_EQ(bar.calls, QStringList({"show", "maximum 3", "value 1", "show", "maximum 3", "value 1", "value 2", "show",
                                      "maximum 3", "value 2", "value 3", "hide"}));
}

} // namespace
