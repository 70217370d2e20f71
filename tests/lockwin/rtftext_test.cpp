#include "lockwin/documentfile.h"
#include "lockwin/rtftext.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

using namespace zelvorin;

namespace {

struct RtfCase {
    const char *name;
    QByteArray file;
    QString text;
};

class RtfText : public ::testing::TestWithParam<RtfCase> {};

TEST_P(RtfText, GivesTheWordsTheFileShows)
{
    const RtfCase &c = GetParam();
    ASSERT_TRUE(isRtf(c.file));
    EXPECT_EQ(rtfText(c.file), c.text);
    // Opening the file gives the same words.
    EXPECT_EQ(decodeDocument(c.file).text, c.text);
}

// Files written by hand. Code page 936: 汉 BA BA, 字 D7 D6, 宋体 CB CE CC E5.
// UTF-16: 汉 U+6C49 = 27721, 字 U+5B57 = 23383, ， U+FF0C = 65292 = -244,
// U+1F600 = D83D DE00 = -10179, -8704.
INSTANTIATE_TEST_SUITE_P(
    HandWritten, RtfText,
    ::testing::Values(
        RtfCase{"FormattingGoes",
                R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}\f0\fs20 Hello \b bold\b0  RTF\par})",
                QStringLiteral("Hello bold RTF\r\n")},
        RtfCase{"ChineseAsByteEscapes", R"({\rtf1\ansi\ansicpg936 \'ba\'ba\'d7\'d6})", QStringLiteral("汉字")},
        RtfCase{"CodePage936WhenNoneIsNamed", R"({\rtf1\ansi \'ba\'ba})", QStringLiteral("汉")},
        RtfCase{"ChineseAsUnicodeWithOneReplacement", R"({\rtf1\ansi\u27721?\u23383?})", QStringLiteral("汉字")},
        RtfCase{"ChineseAsUnicodeWithDoubleByteReplacements",
                R"({\rtf1\ansi\ansicpg936\uc2\u27721\'ba\'ba\u23383\'d7\'d6 end})", QStringLiteral("汉字 end")},
        RtfCase{"NoReplacementAfterUc0", R"({\rtf1\uc0\u27721 x})", QStringLiteral("汉x")},
        RtfCase{"UcEndsWithItsGroup", R"({\rtf1{\uc2\u27721\'ba\'ba}\u23383?x})", QStringLiteral("汉字x")},
        RtfCase{"ReplacementStopsAtAGroupEnd", R"({\rtf1\uc3{\u27721?}x})", QStringLiteral("汉x")},
        RtfCase{"NegativeUnicodeAndSurrogatePairs", R"({\rtf1 a\u-244?\u-10179?\u-8704?})",
                QStringLiteral("a，\U0001F600")},
        RtfCase{"UnicodeOutOfRangeIsNoCharacter", R"({\rtf1 a\u-100000?b\u1114112?c})",
                QStringLiteral("a\uFFFDb\uFFFDc")},
        RtfCase{"NestedGroups", R"({\rtf1 a{b{\i c{\b d}}e}f})", QStringLiteral("abcdef")},
        RtfCase{"DestinationsWithoutBodyTextAreSkipped",
                R"({\rtf1\ansi\ansicpg936{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}})"
                R"({\colortbl ;\red255\green0\blue0;}{\stylesheet{\s1 heading 1;}})"
                R"({\info{\title T}{\author A}}{\*\generator Riched20 10.0;}{\header H}{\footerf F})"
                R"({\*\unknown x}text{\pict\pngblip 89504e47}{\object{\*\objdata 0102}{\result r}}.})",
                QStringLiteral("text.")},
        RtfCase{"FieldInstructionSkippedResultKept",
                R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}} and{\field{\fldinst PAGE}{\fldrslt 1}}})",
                QStringLiteral("link and1")},
        RtfCase{"EscapedSymbols", R"({\rtf1 a\\b\{c\}d})", QStringLiteral("a\\b{c}d")},
        RtfCase{"LineBreaksAndTabs", R"({\rtf1 a\par b\line c\tab d\cell e\row f\
g})",
                QStringLiteral("a\r\nb\r\nc\td\te\r\nf\r\ng")},
        RtfCase{"CharacterWords", R"({\rtf1 \ldblquote x\rdblquote\emdash y\~z\-w\_v})",
                QStringLiteral("“x”—y\u00A0zw\u2011v")},
        RtfCase{"LineBreaksOfTheFileAreNoText", "{\\rtf1 a\r\nb\nc\rd}", QStringLiteral("abcd")},
        RtfCase{"OtherCodePage", R"({\rtf1\ansi\ansicpg1252 caf\'e9 \'80})", QStringLiteral("café €")},
        RtfCase{"UnknownCodePageReadsAs936", R"({\rtf1\ansi\ansicpg99999 \'ba\'ba})", QStringLiteral("汉")},
        RtfCase{"BinaryDataIsSkippedWhole", R"({\rtf1 a{\pict\bin1 }b}c})", QStringLiteral("ac")},
        RtfCase{"NothingAfterTheDocument", R"({\rtf1 a}b{c})", QStringLiteral("a")},
        RtfCase{"MarkAndWhiteSpaceBefore", "\xEF\xBB\xBF \r\n\t{\\rtf1 x}", QStringLiteral("x")},
        RtfCase{"TruncatedInsideGroups", R"({\rtf1\ansi\ansicpg936 \'ba\'ba{\b \'d7\'d6)", QStringLiteral("汉字")},
        RtfCase{"TruncatedInsideACharacter", R"({\rtf1\ansi\ansicpg936 \'ba\'ba\'d7)", QStringLiteral("汉\uFFFD")},
        RtfCase{"TruncatedInsideAnEscape", R"({\rtf1 x\'b)", QStringLiteral("x")},
        RtfCase{"TruncatedInsideASkippedTable", R"({\rtf1 text{\fonttbl{\f0 Ari)", QStringLiteral("text")},
        RtfCase{"TruncatedAfterAControlWord", R"({\rtf1 x\par)", QStringLiteral("x\r\n")},
        RtfCase{"DamagedEscapeAndHugeParameter", R"({\rtf1 a\'zzb\u99999999999999999999?c\uc99999999 d})",
                QStringLiteral("azzb\uFFFDcd")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RtfText, OnlyFilesThatBeginWithTheRtfGroupAreRichText)
{
    EXPECT_TRUE(isRtf("{\\rtf"));
    EXPECT_TRUE(isRtf("\xEF\xBB\xBF{\\rtf1"));
    EXPECT_TRUE(isRtf("\r\n  {\\rtf1"));
    EXPECT_FALSE(isRtf(""));
    EXPECT_FALSE(isRtf("{\\rt"));
    EXPECT_FALSE(isRtf("{\\RTF1"));
    EXPECT_FALSE(isRtf("x{\\rtf1"));
    EXPECT_FALSE(isRtf("{ \\rtf1"));
    // Text that only mentions RTF markup opens as it is.
    EXPECT_EQ(decodeDocument("see {\\rtf1 x}").text, QStringLiteral("see {\\rtf1 x}"));
}

TEST(RtfText, DeepNestingAndLongFilesNeedNoStackOfTheirDepth)
{
    const int depth = 1'000'000;
    const QByteArray file = "{\\rtf1 " + QByteArray(depth, '{') + "x" + QByteArray(depth, '}') + "y}";
    EXPECT_EQ(rtfText(file), QStringLiteral("xy"));
    EXPECT_EQ(rtfText("{\\rtf1 " + QByteArray(depth, '{')), QString());
}

} // namespace
