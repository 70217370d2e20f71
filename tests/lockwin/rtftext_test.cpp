#include "lockwin/documentfile.h"
#include "lockwin/rtftext.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

using namespace zelvorin;

namespace {

struct RtfCase {
    const char *name;
    QByteArray file;
    QString text;
};

void PrintTo(const RtfCase &c, std::ostream *os)
{
    *os << c.name;
}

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
                QStringLiteral("azzb\uFFFDcd")},
        // Chinese in a font of its own in a file of another code page, as
        // editors on other systems write it; Thai the same way.
        RtfCase{"FontCharsetOverTheDocumentCodePage",
                R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil\fcharset0 Calibri;}{\f1\fnil\fcharset134 SimSun;}})"
                R"(\pard\f1\'c4\'e3\'ba\'c3\f0  ok\par})",
                QStringLiteral("你好 ok\r\n")},
        RtfCase{"ThaiFont",
                R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}{\f1\fcharset222 Tahoma;}})"
                R"(\f1\'ca\'c7\'d1\'ca\'b4\'d5\f0  caf\'e9})",
                QStringLiteral("สวัสดี café")},
        RtfCase{
            "FontsWithoutAReadableCharsetUseTheDocumentCodePage",
            R"({\rtf1\ansi{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset1 X;}{\f2 Y;}{\f3\fcharset2 Symbol;}{\f4\fcharset200 Z;}})"
            R"(\f0\'ba\'ba\f1\'ba\'ba\f2\'ba\'ba\f3\'ba\'ba\f4\'ba\'ba\f9\'ba\'ba})",
            QStringLiteral("汉汉汉汉汉汉")},
        // Johab has no ICU converter; its trail bytes may stand as plain letters.
        RtfCase{"JohabFont",
                R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset130 Gulim;}})"
                R"(\f1\'d0e\'8b\'69\'e0\'31\'88\f0\'e9})",
                QStringLiteral("한글伽\uFFFDé")},
        RtfCase{"OwnCodePageOverTheCharset",
                R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset134\cpg1251 A;}{\f1\fcharset204\cpg99999 B;}})"
                R"(\f0\'df\f1\'df})",
                QStringLiteral("ЯЯ")},
        RtfCase{"FontTableWithoutGroupsPerFont",
                R"({\rtf1\ansi\ansicpg1252{\fonttbl\f0\fcharset0 Arial;\f1\fcharset161 Greek;}\f1\'e1\f0\'e1})",
                QStringLiteral("αá")},
        RtfCase{"DefaultFontIsCurrentUntilAnotherIsChosen",
                R"({\rtf1\ansi\ansicpg1252\deff1{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset134 B;}})"
                R"(\'c4\'e3\f0\'e9\plain\'c4\'e3{\f0\'e9}\'ba\'c3})",
                QStringLiteral("你é你é好")},
        RtfCase{"BytesOfEachFontReadInItsOwnCodePage",
                R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset128 B;}{\f2\fcharset204 C;}})"
                R"(\f1\'82\'a0\f2\'82\'df\f0\'82\f1 \'93\'fa})",
                QStringLiteral("あ‚Я‚日")},
        RtfCase{"LeadByteWithoutItsTrailIsNoCharacterInAnyCodePage",
                R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset128 B;}{\f2\fcharset136 C;}})"
                R"(\f1\'82\f0 a\f1\'82\'a0\f2\'a4)",
                QStringLiteral("\uFFFDaあ\uFFFD")},
        RtfCase{"NoCharacterOfBytesInTwoFonts",
                R"({\rtf1\ansi{\fonttbl{\f0\fcharset134 A;}{\f1\fcharset134 B;}{\f2\fcharset2 Symbol;}})"
                R"(\f0\'c4\f1\'e3\f2\'b7\f1 a\'c4\'e3})",
                QStringLiteral("\uFFFD\uFFFD\uFFFDa你")},
        RtfCase{"LayoutBreaksEndTheLine",
                R"({\rtf1 Page one\page Page two\sect three\column four\par\page five\par\sect\column})",
                QStringLiteral("Page one\r\nPage two\r\nthree\r\nfour\r\nfive\r\n")},
        RtfCase{"NestedTableCellsAndRows",
                R"({\rtf1\trowd\cellx900 Outer\par Alpha\nestcell Beta\nestcell)"
                R"({\*\nesttableprops\trowd\cellx400\cellx800\nestrow}{\nonesttables\par}\cell\row})",
                QStringLiteral("Outer\r\nAlpha\tBeta\t\r\n\t\r\n")},
        RtfCase{
            "GroupsThatDescribeTheDocumentAreSkipped",
            R"({\rtf1{\generator Foo 1.0;}a{\xe {index entry}}b{\tc {toc entry}}c{\txe see}{\bkmkstart m}d{\bkmkend m})"
            R"({\template t.dot}{\docvar {n}{v}}{\*\userprops{\propname p}\proptype30{\staticval v}}{\*\xmlnstbl {\xmlns1 u}})"
            R"({\*\themedata 0101}{\*\colorschememapping 3c3f}{\*\datastore 0105}{\*\latentstyles\lsdstimax376{\lsdlockedexcept x;}})"
            R"({\*\rsidtbl \rsid1}{\*\pgdsctbl{\pgdsc0 Default Page Style;}}{\*\mmathPr\mmathFont34}e)"
            R"({\annotation comment}{\atnauthor me}{\ftnsep \chftnsep}{\pn{\pntxta .}}{\upr{\title T}{\*\ud{\title T}}}f})",
            QStringLiteral("abcdef")},
        RtfCase{"TextOfFieldsTextBoxesAndShapesStays",
                R"({\rtf1{\field{\*\fldinst PAGEREF x}{\fldrslt 7}} )"
                R"({\shp{\*\shpinst{\sp{\sn shapeType}{\sv 202}}{\shptxt Box text\par}})"
                R"({\shprslt{\*\do\dobxcolumn{\dptxbx{\dptxbxtext Box text\par}}}}})"
                R"({\*\do\dobxpage{\dptxbx{\dptxbxtext Old box}}}{\upr Both {\*\ud Both }}{\*\unknown u}{\* x}.{\*)",
                QStringLiteral("7 Box text\r\nOld boxBoth .")},
        // Footnotes as LibreOffice and pandoc write them ("\*\footnote") and as
        // older writers do: each follows the body after its own number.
        RtfCase{"NotesFollowTheBodyWithTheirNumbers",
                R"({\rtf1 Body{\super\chftn}{\*\footnote\chftn\~Note one.\par} more{\super\chftn})"
                R"({\footnote\pard{\super\chftn} Note \'ba\'ba.} end\'d7\'d6.\par})",
                QStringLiteral("Body1 more2 end字.\r\n1\u00A0Note one.\r\n2 Note 汉.")},
        RtfCase{"NotesWithoutAMarkOfTheirOwnGetTheirNumber",
                R"({\rtf1 a*{\footnote * b}c{\footnote\ftnalt d\par}{\footnote}{\footnote e{\footnote f}})"
                R"({\header {\footnote h}}g})",
                QStringLiteral("a*cg\r\n1 * b\r\n2 d\r\n4 ef")}),
    [](const auto &info) { return std::string(info.param.name); });

// Each font character set reads in its Windows code page; the characters are
// taken from the code pages' published tables.
TEST(RtfText, EachFontCharsetReadsInItsCodePage)
{
    struct Charset {
        int charset;
        const char *bytes;
        QString text;
    };
    const Charset charsets[] = {
        {77, R"(\'8e\'a5)", QStringLiteral("é•")},            // 10000 Mac Roman
        {128, R"(\'93\'fa\'96\'7b)", QStringLiteral("日本")}, // 932
        {129, R"(\'c7\'d1\'b1\'b9)", QStringLiteral("한국")}, // 949
        {134, R"(\'c4\'e3\'ba\'c3)", QStringLiteral("你好")}, // 936
        {136, R"(\'a4\'a4\'a4\'e5)", QStringLiteral("中文")}, // 950
        {161, R"(\'e1\'d9)", QStringLiteral("αΩ")},           // 1253
        {162, R"(\'f0\'fe)", QStringLiteral("ğş")},           // 1254
        {163, R"(\'e3\'fe)", QStringLiteral("ă₫")},           // 1258
        {177, R"(\'e0\'fa)", QStringLiteral("את")},           // 1255
        {178, R"(\'c7\'da)", QStringLiteral("اع")},           // 1256
        {186, R"(\'e0\'c0)", QStringLiteral("ąĄ")},           // 1257
        {204, R"(\'df\'e6)", QStringLiteral("Яж")},           // 1251
        {222, R"(\'a1\'e4)", QStringLiteral("กไ")},           // 874
        {238, R"(\'b3\'f8)", QStringLiteral("łř")},           // 1250
        {255, R"(\'82\'e1\'b0)", QStringLiteral("éß░")},      // 437
    };
    for (const Charset &c : charsets) {
        SCOPED_TRACE(c.charset);
        const QByteArray file = QByteArray(R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset)") +
                                QByteArray::number(c.charset) + " B;}}\\f1 " + c.bytes + "\\f0 \\'e9}";
        EXPECT_EQ(rtfText(file), c.text + u'é');
    }
}

// Files that LibreOffice 7.4 ("soffice --headless --convert-to rtf", the
// HTML page opened as a Writer document) and pandoc 2.17 ("pandoc -t rtf -s")
// wrote from the documents beside them, with the text expected of each: the
// words of LibreOffice's own plain-text export, table cells ended by tabs,
// and the notes after the body numbered in order (LibreOffice's export keeps
// only the reference marks, and numbers endnotes apart).
class RtfFixture : public ::testing::TestWithParam<const char *> {};

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(ZELVORIN_RTF_FIXTURES "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_P(RtfFixture, GivesTheWordsOfTheFile)
{
    const QString name = QString::fromLatin1(GetParam());
    const QByteArray file = fixture(name + QStringLiteral(".rtf"));
    const QString text = QString::fromUtf8(fixture(name + QStringLiteral(".txt")));
    ASSERT_FALSE(file.isEmpty());
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(decodeDocument(file).text, QString(text).replace(u'\n', QStringLiteral("\r\n")));
}

INSTANTIATE_TEST_SUITE_P(Written, RtfFixture,
                         ::testing::Values("libreoffice-tables", "libreoffice-notes", "libreoffice-asides", "pandoc"),
                         [](const auto &info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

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
