#include "common/codepage.h"

#include <gtest/gtest.h>

using namespace zelvorin;

namespace {

// Expected codes from the code page 936 table as the platform publishes it.
struct CodeCase {
    const char *name;
    char16_t unit;
    quint16 code; // as an unsigned 16-bit pattern
};

class AnsiCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(AnsiCodeTest, GivesTheCodePagesBytes)
{
    const CodeCase &c = GetParam();
    EXPECT_EQ(quint16(ansiCode(c.unit)), c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AnsiCodeTest,
    ::testing::Values(CodeCase{"nul", 0x0000, 0x0000}, CodeCase{"latinA", u'A', 0x41}, CodeCase{"tilde", u'~', 0x7E},
                      CodeCase{"euroIsSingleByte", 0x20AC, 0x80}, CodeCase{"privateUseF8F5", 0xF8F5, 0xFF},
                      CodeCase{"middleDot", 0x00B7, 0xA1A4}, CodeCase{"han", u'汉', 0xBABA},
                      CodeCase{"zi", u'字', 0xD7D6}, CodeCase{"firstHanzi", u'啊', 0xB0A1},
                      CodeCase{"privateUseE000", 0xE000, 0xAAA1}, CodeCase{"fullWidthComma", 0xFF0C, 0xA3AC},
                      CodeCase{"unmappedHangul", 0xAC00, '?'}, CodeCase{"zeroWidthSpaceIgnorable", 0x200B, '?'},
                      CodeCase{"byteOrderMarkIgnorable", 0xFEFF, '?'}, CodeCase{"softHyphenIgnorable", 0x00AD, '?'},
                      CodeCase{"highSurrogate", 0xD83D, '?'}, CodeCase{"lowSurrogate", 0xDE00, '?'}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AnsiCode, DoubleByteCodesAreNegative)
{
    EXPECT_EQ(ansiCode(u'汉'), qint16(-17734));
    EXPECT_GT(ansiCode(u'A'), 0);
}

struct CharCase {
    const char *name;
    quint16 value;
    const char16_t *text;
};

class AnsiCharTest : public ::testing::TestWithParam<CharCase> {};

TEST_P(AnsiCharTest, DecodesLikeTheCodePage)
{
    const CharCase &c = GetParam();
    EXPECT_EQ(ansiChar(c.value), QString::fromUtf16(c.text));
}

INSTANTIATE_TEST_SUITE_P(Table, AnsiCharTest,
                         ::testing::Values(CharCase{"latinA", 0x41, u"A"}, CharCase{"euro", 0x80, u"\u20AC"},
                                           CharCase{"byteFF", 0xFF, u"\uF8F5"}, CharCase{"han", 0xBABA, u"汉"},
                                           CharCase{"loneLeadByte", 0x81, u"\uFFFD"},
                                           CharCase{"twoSingleBytes", 0x4142, u"AB"},
                                           CharCase{"middleDot", 0xA1A4, u"\u00B7"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Code page 936 byte forms from the code page's published table: 汉 is BA BA,
// the euro sign the single byte 80, 中 D6 D0.
TEST(CodePage, DecodesAndEncodesCodePage936)
{
    EXPECT_EQ(ansiToText(QByteArray("\xBA\xBA"
                                    "A\x80\r\n")),
              QStringLiteral("汉A€\r\n"));
    EXPECT_EQ(textToAnsi(QStringLiteral("中A€")), QByteArray("\xD6\xD0"
                                                             "A\x80"));
    // A lead byte with nothing after it is no character.
    EXPECT_EQ(ansiToText(QByteArray("A\xD6")), QStringLiteral("A\uFFFD"));
    // A character the code page lacks goes out as "?".
    EXPECT_EQ(textToAnsi(QStringLiteral("\u20A9")), QByteArray("?"));
}

TEST(CodePage, EveryCharacterOfTheCodePageReadsBackAsItself)
{
    int mapped = 0;
    for (int u = 0; u < 0x10000; ++u) {
        const char16_t unit = char16_t(u);
        const quint16 code = quint16(ansiCode(unit));
        if (code == '?' && unit != u'?')
            continue;
        ++mapped;
        ASSERT_EQ(ansiChar(code), QString(QChar(unit))) << "U+" << std::hex << u;
    }
    // Code page 936 maps well over twenty thousand characters.
    EXPECT_GT(mapped, 21000);
}

} // namespace
