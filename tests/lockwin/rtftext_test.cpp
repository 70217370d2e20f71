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
    EXPECT_EQ(rtfText(c.file).text, c.text);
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
                QStringLiteral("textr.")},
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
        // Set 0 is code page 1252 (0xBA º) and set 2 a symbol font (Symbol
        // 0xBA ≡); the default set, none, an unknown one and an undescribed
        // font read in the document's code page.
        RtfCase{
            "FontsWithoutAReadableCharsetUseTheDocumentCodePage",
            R"({\rtf1\ansi{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset1 X;}{\f2 Y;}{\f3\fcharset2 Symbol;}{\f4\fcharset200 Z;}})"
            R"(\f0\'ba\'ba\f1\'ba\'ba\f2\'ba\'ba\f3\'ba\'ba\f4\'ba\'ba\f9\'ba\'ba})",
            QStringLiteral("ºº汉汉≡≡汉汉")},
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
                QStringLiteral("\uFFFD\uFFFD•a你")},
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
        // "\*" hides a group only before a word the reader does not know: a
        // style or a formatting word is read as itself (old StarOffice and
        // OpenOffice files write every styled run so), and the file's line
        // breaks between the two count for nothing.
        RtfCase{"StyledRunAfterFormatting", R"({\rtf1 {\b\*\cs7 Hello} world})", QStringLiteral("Hello world")},
        RtfCase{"OptionalMarkBeforeKnownAndUnknownWords",
                R"({\rtf1 {\*\cs7 Hello} a{\*\unknownword hidden}b{\*\b c}d{\*\ts11\tsrowd e}})",
                QStringLiteral("Hello abcde")},
        RtfCase{"LineBreakAfterTheOptionalMark", "{\\rtf1 Body{\\*\r\n\\footnote NOTE} end{\\*\n\\shptxt Box}}",
                QStringLiteral("Body endBox\r\n1 NOTE")},
        RtfCase{
            "ObjectResultStays",
            R"({\rtf1 Before {\object\objautlink{\*\objclass Excel.Sheet.8}{\*\objdata 01}{\result RESULT}} after.})",
            QStringLiteral("Before RESULT after.")},
        // Set 0 is Western (1252) whatever the document's code page, as Word
        // writes accented Latin under every code page.
        RtfCase{
            "WesternFontUnderChineseCodePage",
            R"({\rtf1\ansi\ansicpg936{\fonttbl{\f0\fcharset134 SimSun;}{\f1\fcharset0 Arial;}}\f1 caf\'e9 na\'efve})",
            QStringLiteral("café naïve")},
        RtfCase{"WesternFontUnderCyrillicCodePage",
                R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset204 Arial Cyr;}}\f0 Gr\'fc\'dfe)"
                R"(\f1  \'df})",
                QStringLiteral("Grüße Я")},
        // Mac and DOS files: Mac Japanese through Shift-JIS, Mac Simplified
        // Chinese through GB2312; Mac Roman 0xA9 ©; 437 and 850 0x82 é, 0xD5
        // ╒ and ı.
        RtfCase{"MacJapanese", R"({\rtf1\mac\ansicpg10001{\fonttbl\f0\fnil\fcharset78 Osaka;}\f0 \'93\'fa\'96\'7b})",
                QStringLiteral("日本")},
        RtfCase{"MacChineseDocument", R"({\rtf1\mac\ansicpg10008 \'c4\'e3\'ba\'c3})", QStringLiteral("你好")},
        RtfCase{"MacRoman", R"({\rtf1\mac{\fonttbl\f0\fswiss Helvetica;}\f0 \'a9 2024})", QStringLiteral("© 2024")},
        RtfCase{"DosCodePages", R"({\rtf1\pc caf\'82 \'d5{\pca  \'d5}})", QStringLiteral("café ╒ ı")},
        RtfCase{"UnknownCodePageKeepsTheDocumentOne", R"({\rtf1\pc\ansicpg99999 caf\'82})", QStringLiteral("café")},
        // The byte after a lead byte is its second, a backslash or a brace
        // too: Shift-JIS 83 5C ソ, 83 74 フ, 83 67 ト, 83 7B ボ, 83 7D マ;
        // Big5 A5 5C 功, B3 5C 許.
        RtfCase{"RawDoubleByteTrailBytes",
                "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset128 MS Gothic;}{\\f1\\fcharset136 MingLiU;}}"
                "\\f0 \x83\\\x83t\x83g\x83{\x83}\\f1 \xa5\\\xb3\\}",
                QStringLiteral("ソフトボマ功許")},
        // A plain byte after an escaped lead byte is its second, even when it
        // could lead itself (932 93 FA 日, 96 7B 本); a lead byte of another
        // font takes nothing from before it (950 A5 5C 功).
        RtfCase{"PlainBytesAfterAnEscapedLeadByte",
                "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f1\\fcharset128 A;}{\\f2\\fcharset136 B;}}"
                "\\f1\\'93\xfa\\'96\\'7b\\'82\\f2 \xa5\\}",
                QStringLiteral("日本\uFFFD功")},
        // A symbol font never reads through the code page: Symbol by Adobe's
        // Symbol encoding (0xB7 •, a α, b β, g γ), Wingdings by its Unicode
        // mapping (0xA7 ▪, l ●, 0xFC ✔), any other symbol font not at all.
        RtfCase{"SymbolBulletUnderJapanese",
                R"({\rtf1\ansi\ansicpg932{\fonttbl{\f0\fcharset128 MS Mincho;}{\f1\fcharset2 Symbol;}})"
                R"({\listtext\f1 \'b7\tab}Item {\f1 abg}})",
                QStringLiteral("•\tItem αβγ")},
        RtfCase{
            "SymbolBulletUnderThai",
            R"({\rtf1\ansi\ansicpg874{\fonttbl{\f0\fcharset222 Tahoma;}{\f1\froman\fcharset2\fprq2{\*\panose 05050102010706020507}Symbol;}})"
            R"({\listtext\f1 \'b7\tab}\f0\'a1})",
            QStringLiteral("•\tก")},
        RtfCase{"WingdingsBulletsAndOtherSymbolFonts",
                R"({\rtf1{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset2 Wingdings;}{\f2\fcharset2 Webdings;}})"
                R"(\f1\'a7 l\'fc\f2 a\f0 .})",
                QStringLiteral("▪ ●✔\uFFFD.")},
        // U+D800 and U+DC00 alone are no character; U+D83D U+DE00 is 😀.
        RtfCase{"HalfASurrogatePairIsNoCharacter", R"({\rtf1\uc0 a\u-10240 b})", QStringLiteral("a\uFFFDb")},
        RtfCase{"SurrogatePairsAndLoneHalves", R"({\rtf1\uc0 a\u-9216 b\u-10179\u-8704 c\u-10179 d\u-10179})",
                QStringLiteral("a\uFFFDb\U0001F600c\uFFFDd\uFFFD")},
        // A zero byte is no text; an escaped CR or LF ends a line, so CR LF
        // escaped ends two, as in LibreOffice.
        RtfCase{"ZeroAndLineBreakEscapes", R"({\rtf1 a\'00b\'0dc\'0ad\'0d\'0ae})",
                QStringLiteral("ab\r\nc\r\nd\r\n\r\ne")},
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

// Each font character set reads in its Windows, Mac or DOS code page (the Mac
// East Asian, Arabic, Hebrew and Thai ones through their nearest relative);
// the characters are taken from the code pages' published tables.
TEST(RtfText, EachFontCharsetReadsInItsCodePage)
{
    struct Charset {
        int charset;
        const char *bytes;
        QString text;
    };
    const Charset charsets[] = {
        {77, R"(\'8e\'a5)", QStringLiteral("é•")},            // 10000 Mac Roman
        {78, R"(\'93\'fa\'96\'7b)", QStringLiteral("日本")},  // 10001 Mac Japanese, read as Shift-JIS
        {79, R"(\'c7\'d1\'b1\'b9)", QStringLiteral("한국")},  // 10003 Mac Korean, read as EUC-KR
        {80, R"(\'c4\'e3\'ba\'c3)", QStringLiteral("你好")},  // 10008 Mac Simplified Chinese, read as GB2312
        {81, R"(\'a4\'a4\'a4\'e5)", QStringLiteral("中文")},  // 10002 Mac Traditional Chinese, read as Big5
        {83, R"(\'e0\'fa)", QStringLiteral("את")},            // 10005 Mac Hebrew, read as 1255
        {84, R"(\'c7\'d9)", QStringLiteral("اع")},            // 10004 Mac Arabic, read as ISO 8859-6
        {85, R"(\'e1\'e2)", QStringLiteral("αβ")},            // 10006 Mac Greek
        {86, R"(\'da\'df)", QStringLiteral("Ğş")},            // 10081 Mac Turkish
        {87, R"(\'a1\'e4)", QStringLiteral("กไ")},            // 10021 Mac Thai, read as 874
        {88, R"(\'80\'84)", QStringLiteral("ÄĄ")},            // 10029 Mac Central European
        {89, R"(\'80\'df)", QStringLiteral("Ая")},            // 10007 Mac Cyrillic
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
        {254, R"(\'82\'e1\'b0\'d5)", QStringLiteral("éß░╒")}, // 437
        {255, R"(\'82\'e1\'b0\'d5)", QStringLiteral("éß░ı")}, // 850
    };
    for (const Charset &c : charsets) {
        SCOPED_TRACE(c.charset);
        const QByteArray file = QByteArray(R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset)") +
                                QByteArray::number(c.charset) + " B;}}\\f1 " + c.bytes + "\\f0 \\'e9}";
        EXPECT_EQ(rtfText(file).text, c.text + u'é');
    }
}

// Bytes that read as U+FFFD are named at open as in a plain file: the first
// of them in the file, an escape or "\uN" by its backslash. U+FFFD that the
// file writes as a character of its own is no unread byte.
TEST(RtfText, NamesTheFirstByteThatDoesNotRead)
{
    // Code page 936 reads 0x81 with a space after it as no character.
    const QByteArray longRun = "{\\rtf1\\ansicpg936 " + QByteArray(5000, 'a') + "\xba\xba\\'ba\\'ba" +
                               QByteArray(5000, '\xba') + "\x81 \x81 }";
    // Each file, and the bytes that stand first where it has its first unread byte.
    const QByteArray cases[][2] = {
        {R"({\rtf1 a\u65533 b\'ba\'ba})", ""},
        {R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset128 A;}}\f0 ok\'82\'a0 x\'82})", R"(\'82})"},
        {"{\\rtf1\\ansicpg936 ab\x81 c\\'81}", "\x81 c"},
        {R"({\rtf1\uc0 a\u-10240 b\'81\u-9216})", R"(\u-10240)"},
        {R"({\rtf1\uc0 a\u-9216 b\'81 })", R"(\u-9216)"},
        {R"({\rtf1\uc0 a\u99999999 b\'81 })", R"(\u99999999)"},
        {R"({\rtf1{\fonttbl{\f1\fcharset2 Webdings;}}x{\f1  ab}})", "ab}"},
        {R"({\rtf1 x{\footnote\'81}\'81})", R"(\'81})"},
        {longRun, "\x81 \x81"},
    };
    for (const auto &[file, first] : cases) {
        SCOPED_TRACE(file.left(80).toStdString());
        const std::optional<qsizetype> expected =
            first.isEmpty() ? std::nullopt : std::optional<qsizetype>(file.indexOf(first));
        EXPECT_EQ(rtfText(file).firstUnreadByte, expected);
        EXPECT_EQ(decodeDocument(file).firstUnreadByte, expected);
    }
}

// Files with the text expected of each: the words of LibreOffice's own
// plain-text export, table cells ended by tabs, and the notes after the body
// numbered in order (LibreOffice's export keeps only the reference marks, and
// numbers endnotes apart).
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

std::string fixtureTestName(const ::testing::TestParamInfo<const char *> &info)
{
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// Written by LibreOffice 7.4 ("soffice --headless --convert-to rtf", the HTML
// page opened as a Writer document) and pandoc 2.17 ("pandoc -t rtf -s") from
// the documents beside them.
INSTANTIATE_TEST_SUITE_P(Written, RtfFixture,
                         ::testing::Values("libreoffice-tables", "libreoffice-notes", "libreoffice-asides", "pandoc"),
                         fixtureTestName);

// Written by hand in the shapes of public sample files: an old StarOffice
// document whose every styled run is a "{\*\cs5 ...}" group, and a letter
// with linked spreadsheet ranges, shown as a picture and as text.
INSTANTIATE_TEST_SUITE_P(HandWritten, RtfFixture, ::testing::Values("staroffice-styles", "linked-object"),
                         fixtureTestName);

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
    EXPECT_EQ(rtfText(file).text, QStringLiteral("xy"));
    EXPECT_EQ(rtfText("{\\rtf1 " + QByteArray(depth, '{')).text, QString());
}

} // namespace
