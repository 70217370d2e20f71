/*
 * Tests the three reverse converters, NumH2Asc, NumD2Asc and Uni2Asc, which read separated
 * hexadecimal, decimal or Unicode codes back into text. A RecordingHost logs every call a
 * converter makes to its host. Each table case fixes the input, the separator sign, the expected
 * text and the messages and selections the host must receive, in order. The report texts are
 * rebuilt here so that their positions are compared exactly. Two more tests check the decimal
 * range bounds and the fixed order of progress calls, messages and selections.
 */
#include "common/codepage.h"
#include "convert/reverse.h"
#include "recordinghost.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace zelvorin;

namespace {

using Reverse = QString (*)(const QString &, const QString &, ConvertHost &);

// The report texts, word for word as the user sees them.
QString illegal(CodeBox box, int position)
{
    // The label depends only on the box: NumH and NumD have their own, and every other box gets
    // the Unicode one.
    const char16_t *kind = box == CodeBox::NumH ? u"16进制" : box == CodeBox::NumD ? u"10进制" : u"Unicode";
    // The position is 1-based while the matching selection start is 0-based: in "%4G" the bad G at
    // index 2 gives illegal(H, 3) followed by select(H, 2, 1).
    return QStringLiteral("error [Zelvor] 您在%1文本框中的输入中第%2个字符处有非法字符!请核对并改正")
        .arg(QString::fromUtf16(kind))
        .arg(position);
}

QString overflow(int position)
{
    // The position is the 1-based index of the character just after the overflowing code. In
    // "%BA%12345%41" the separator after 12345 sits at index 9, so the report is overflow(10).
    // When the code ends the text, as in "%12345", the position is one past the end, 7.
    return QStringLiteral("error [Zelvorin] 您输入的数据中,第%1个字符之前处出现溢出,已忽略此处数据!").arg(position);
}

QString noNumber(int position)
{
    // For a code that is no number, the selection comes before this report, unlike the
    // illegal-character case. In ",65,-,66" the lone minus at index 4 gives select(D, 4, 1) and
    // then noNumber(5).
    return QStringLiteral("error [Zelvorin] 您输入的数据中,第%1个字符处出错,请改正").arg(position);
}

QString select(CodeBox box, int start, int length)
{
    // The selection is recorded as the host's own text form, "select", then the box name, the
    // 0-based start and the length, so it can be compared with host.reports() directly.
    return QStringLiteral("select %1 %2 %3").arg(RecordingHost::boxName(box)).arg(start).arg(length);
}

// One row of a table. The name becomes the test's suffix, run is the converter under test, and the
// three UTF-16 strings are the input, the separator sign and the expected text.
struct ReverseCase {
    const char *name;
    Reverse run;
    const char16_t *text;
    const char16_t *sign;
    const char16_t *result;
    // These are only the messages and selections, in the order the host receives them. Progress
    // calls are not part of this list.
    QStringList reports;
};

// The fixture has no state of its own, and each case builds a fresh host.
class ReverseTable : public ::testing::TestWithParam<ReverseCase> {};

TEST_P(ReverseTable, DecodesAndReportsAtTheUsersPositions)
{
    // The parameter is the ReverseCase picked by the suite being instantiated.
    const ReverseCase &c = GetParam();
    RecordingHost host;
    // The char16_t literals are turned into QStrings so the converter gets the same input a text
    // box would give it.
    EXPECT_EQ(c.run(QString::fromUtf16(c.text), QString::fromUtf16(c.sign), host), QString::fromUtf16(c.result));
    EXPECT_EQ(host.reports(), c.reports);
    // Every run must end with the progress bar hidden, even for empty input or input rejected as
    // illegal.
    EXPECT_EQ(host.calls.last(), QStringLiteral("hide"));
}

// Short aliases keep the expected report lists in the tables readable.
constexpr auto H = CodeBox::NumH;
constexpr auto D = CodeBox::NumD;
constexpr auto U = CodeBox::Uni;

// Characters by their code page 936 codes: 汉 = BA BA, 篈 = BA 41.
INSTANTIATE_TEST_SUITE_P(
    NumH2Asc, ReverseTable,
    ::testing::Values(
        ReverseCase{"percentSeparated", NumH2Asc, u"%41%42", u"%", u"AB", {}},
        ReverseCase{"separatorPutInFront", NumH2Asc, u"41 42", u"%", u"AB", {}},
        ReverseCase{"mixedSeparatorRunIsOne", NumH2Asc, u"%41,,,%42", u"%", u"AB", {}},
        ReverseCase{"ownSeparator", NumH2Asc, u"#41#42", u"#", u"AB", {}},
        ReverseCase{"nonAsciiSeparator", NumH2Asc, u"、41、42", u"、", u"AB", {}},
        ReverseCase{"splitDoubleByte", NumH2Asc, u"%BA%BA", u"%", u"汉", {}},
        ReverseCase{"lowerCaseDigits", NumH2Asc, u"%ba%ba", u"%", u"汉", {}},
        ReverseCase{"wholeDoubleByte", NumH2Asc, u"BABA", u"%", u"汉", {}},
        ReverseCase{"twoPairs", NumH2Asc, u"%BA%BA%BA%BA", u"%", u"汉汉", {}},
        ReverseCase{"pairThenSingle", NumH2Asc, u"%BA%BA%41", u"%", u"汉A", {}},
        ReverseCase{"leadTakesLowTrail", NumH2Asc, u"%BA%41%42", u"%", u"篈B", {}},
        ReverseCase{"threeDigitsDropLead", NumH2Asc, u"%BA%041%42", u"%", u"AB", {}},
        ReverseCase{"overflowDropsLead", NumH2Asc, u"%BA%12345%41", u"%", u"A", {overflow(10)}},
        ReverseCase{"leadPendingAtEnd", NumH2Asc, u"%BA", u"%", u"", {}},
        ReverseCase{"leadingZeros", NumH2Asc, u"%0041", u"%", u"A", {}},
        ReverseCase{"separatorsOnly", NumH2Asc, u"%%%", u"%", u"", {}},
        ReverseCase{"overflowLastCode", NumH2Asc, u"%12345", u"%", u"", {overflow(7)}},
        ReverseCase{"illegalAfterSeparator", NumH2Asc, u"%4G", u"%", u"", {illegal(H, 3), select(H, 2, 1)}},
        ReverseCase{"illegalWithLeadIn", NumH2Asc, u"4G", u"%", u"", {illegal(H, 2), select(H, 1, 1)}},
        ReverseCase{"onlyFirstIllegal", NumH2Asc, u"%41%4G%XY", u"%", u"", {illegal(H, 6), select(H, 5, 1)}},
        ReverseCase{"illegalBeforeOverflow", NumH2Asc, u"%12345%汉", u"%", u"", {illegal(H, 8), select(H, 7, 1)}},
        ReverseCase{"otherSeparatorIsIllegal", NumH2Asc, u"#41", u"%", u"", {illegal(H, 1), select(H, 0, 1)}},
        ReverseCase{"emptySignWorksAsSpace", NumH2Asc, u"41 42", u"", u"AB", {}},
        ReverseCase{"longSignUsesItsFirstUnit", NumH2Asc, u"#41!42#43", u"#!", u"", {illegal(H, 4), select(H, 3, 1)}},
        ReverseCase{"emptySignWithPercent", NumH2Asc, u"%41%42", u"", u"AB", {}},
        // A lone lead byte makes no character; two bytes that are no one character make two.
        ReverseCase{"loneLeadByte", NumH2Asc, u"%00BA", u"%", u"\uFFFD", {}},
        ReverseCase{"twoBytesNoCharacter", NumH2Asc, u"%4142", u"%", u"AB", {}},
        ReverseCase{"emptyText", NumH2Asc, u"", u"%", u"", {}}),
    [](const auto &info) { return std::string(info.param.name); });

// A decimal code is the signed or unsigned form of the same 16-bit pattern: -17734 + 65536 = 47802
// = 0xBABA, so both give the same character. Codes from -32000 to 65535 with at most six
// characters pass. ",000065" passes, while ",1234567", ",70000" and ",-32001" overflow.
INSTANTIATE_TEST_SUITE_P(
    NumD2Asc, ReverseTable,
    ::testing::Values(
        ReverseCase{"negativeDoubleByte", NumD2Asc, u",65,-17734", u",", u"A汉", {}},
        ReverseCase{"positiveDoubleByte", NumD2Asc, u",47802", u",", u"汉", {}},
        ReverseCase{"spaceSeparated", NumD2Asc, u"65 66", u",", u"AB", {}},
        ReverseCase{"sixCharactersPass", NumD2Asc, u",000065", u",", u"A", {}},
        ReverseCase{"sevenCharactersOverflow", NumD2Asc, u",1234567", u",", u"", {overflow(9)}},
        ReverseCase{"aboveRange", NumD2Asc, u",70000", u",", u"", {overflow(7)}},
        ReverseCase{"belowRange", NumD2Asc, u",-32001", u",", u"", {overflow(8)}},
        ReverseCase{"justAboveUpperBound", NumD2Asc, u",65536,65", u",", u"A", {overflow(7)}},
        ReverseCase{"overflowsInTextOrder", NumD2Asc, u"70000,65,-40000", u",", u"A", {overflow(6), overflow(16)}},
        ReverseCase{"loneMinus", NumD2Asc, u",65,-,66", u",", u"A", {select(D, 4, 1), noNumber(5)}},
        ReverseCase{"loneMinusFirst", NumD2Asc, u"-,66", u",", u"", {select(D, 0, 1), noNumber(1)}},
        ReverseCase{"minusInside", NumD2Asc, u",65,1-2", u",", u"A", {select(D, 4, 3), noNumber(5)}},
        ReverseCase{"minusAfterDigits", NumD2Asc, u"65,66-", u",", u"A", {select(D, 3, 3), noNumber(4)}},
        ReverseCase{"doubleMinus", NumD2Asc, u"--5", u",", u"", {select(D, 0, 3), noNumber(1)}},
        // The number test comes before the length test.
        ReverseCase{"longNoNumber", NumD2Asc, u"12345-67,65", u",", u"", {select(D, 0, 8), noNumber(1)}},
        ReverseCase{
            "overflowThenNoNumber", NumD2Asc, u",70000,-", u",", u"", {overflow(7), select(D, 7, 1), noNumber(8)}},
        // Too many digits for any number is an overflow like any other over-long code.
        ReverseCase{"beyondDoubleRange",
                    NumD2Asc,
                    u"65,"
                    u"1111111111111111111111111111111111111111111111111111111111111111111111111111111111111"
                    u"1111111111111111111111111111111111111111111111111111111111111111111111111111111111111"
                    u"1111111111111111111111111111111111111111111111111111111111111111111111111111111111111"
                    u"1111111111111111111111111111111111111111111111111111111111111111111111111111111111111"
                    u",66",
                    u",",
                    u"AB",
                    {overflow(344)}},
        ReverseCase{"belowDoubleRange",
                    NumD2Asc,
                    u",-"
                    u"1111111111111111111111111111111111111111111111111111111111111111111111111111111111111"
                    u"1111111111111111111111111111111111111111111111111111111111111111111111111111111111111"
                    u"1111111111111111111111111111111111111111111111111111111111111111111111111111111111111"
                    u"1111111111111111111111111111111111111111111111111111111111111111111111111111111111111"
                    u",65",
                    u",",
                    u"A",
                    {overflow(343)}},
        ReverseCase{"illegalLetter", NumD2Asc, u",6a", u",", u"", {illegal(D, 3), select(D, 2, 1)}},
        ReverseCase{"hexSeparatorIsLegal", NumD2Asc, u"%65%66", u",", u"AB", {}},
        ReverseCase{"emptyText", NumD2Asc, u"", u",", u"", {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Unicode codes are UTF-16 units written in hexadecimal, and each unit is kept as it is, even a
// lone surrogate. Five or more digits overflow. A minus sign or a full-width digit is an illegal
// character.
INSTANTIATE_TEST_SUITE_P(
    Uni2Asc, ReverseTable,
    ::testing::Values(ReverseCase{"leadInAndComma", Uni2Asc, u"0041,6C49", u",", u"A汉", {}},
                      ReverseCase{"lowerCase", Uni2Asc, u",6c49", u",", u"汉", {}},
                      ReverseCase{"shortCodes", Uni2Asc, u",9,41,7F", u",", u"\tA\u007F", {}},
                      ReverseCase{"surrogatePair", Uni2Asc, u",D83D,DE00", u",", u"😀", {}},
                      ReverseCase{"loneSurrogateKept", Uni2Asc, u",DE00", u",", u"\xDE00", {}},
                      ReverseCase{"overflowSkipped", Uni2Asc, u",12345,41", u",", u"A", {overflow(7)}},
                      ReverseCase{"overflowWithLeadIn", Uni2Asc, u"12345", u",", u"", {overflow(6)}},
                      ReverseCase{"sixDigitForwardCode", Uni2Asc, u",00FFE5,41", u",", u"A", {overflow(8)}},
                      ReverseCase{"illegalAtEnd", Uni2Asc, u",41,g", u",", u"", {illegal(U, 5), select(U, 4, 1)}},
                      ReverseCase{"minusIsIllegal", Uni2Asc, u",-41", u",", u"", {illegal(U, 2), select(U, 1, 1)}},
                      ReverseCase{
                          "fullWidthDigitIsIllegal", Uni2Asc, u",４1", u",", u"", {illegal(U, 2), select(U, 1, 1)}},
                      ReverseCase{"emptyText", Uni2Asc, u"", u",", u"", {}}),
    [](const auto &info) { return std::string(info.param.name); });

// The bounds themselves are no characters of code page 936; they give
// whatever the code page gives for their bytes, with no report.
TEST(NumD2Asc, RangeBoundsPassTheOverflowTest)
{
    // A fresh host, so that the reports seen here come from this one conversion alone.
    RecordingHost host;
    // The bounds map to 16-bit patterns: 65535 is 0xFFFF, and -32000 + 65536 = 33536 = 0x8300.
    EXPECT_EQ(NumD2Asc(QStringLiteral(",65535,-32000,65"), QStringLiteral(","), host),
              ansiChar(0xFFFF) + ansiChar(0x8300) + QStringLiteral("A"));
    // Neither bound may be reported as an overflow.
    EXPECT_TRUE(host.reports().isEmpty());
}

// The bar never shows while the text is checked; once shown it always ends
// hidden, and messages come between the value steps.
TEST(ReverseProgress, CallsInTheirFixedOrder)
{
    // Unlike the table cases, these expect every host call, including show, maximum, value and
    // hide.
    const struct {
        const char *name;
        Reverse run;
        const char16_t *text;
        QStringList calls;
    } cases[] = {
        {"empty", NumH2Asc, u"", {"hide"}},
        {"illegal", Uni2Asc, u"4G", {illegal(U, 2), select(U, 1, 1), "hide"}},
        {"plain", NumD2Asc, u"65", {"show", "maximum 2", "value 1", "value 2", "hide"}},
        {"separatorsOnly", NumH2Asc, u"%,% ", {"show", "maximum 2", "value 1", "value 2", "hide"}},
        {"overflows",
         Uni2Asc,
         u"12345,123456",
         {"show", "maximum 2", "value 1", overflow(6), overflow(13), "value 2", "hide"}},
        {"noNumber",
         NumD2Asc,
         u"1234567,-",
         {"show", "maximum 2", "value 1", overflow(8), select(D, 8, 1), noNumber(9), "value 2", "hide"}},
    };
    // Each case gets its own host so its calls never mix with another case's. All cases use "," as
    // the separator.
    for (const auto &c : cases) {
        RecordingHost host;
        c.run(QString::fromUtf16(c.text), QStringLiteral(","), host);
        // The case name is printed so a failure shows which sequence broke. The "illegal" case
        // shows that text rejected while it is checked never shows the bar. The "overflows" case
        // shows that messages come between value 1 and value 2.
        EXPECT_EQ(host.calls, c.calls) << c.name;
    }
}

} // namespace
