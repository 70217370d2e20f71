#include "mainwin/keyfilter.h"
#include "mainwin/settingsfile.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace zelvorin {
namespace {

// ---- the delimited-item read ----------------------------------------------

struct ItemCase {
    const char *name;
    QByteArray content;
    std::optional<QString> item;
};

class ReadFirstItemTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ReadFirstItemTest, FollowsTheDelimitedInputRule)
{
    EXPECT_EQ(readFirstItem(GetParam().content), GetParam().item);
}

INSTANTIATE_TEST_SUITE_P(Items, ReadFirstItemTest,
                         ::testing::Values(ItemCase{"WholeLine", "1 2 3\r\n", QStringLiteral("1 2 3")},
                                           ItemCase{"LeadingSpacesSkipped", "   1 2  \r\n", QStringLiteral("1 2  ")},
                                           ItemCase{"StopsAtComma", "1 2,3 4\r\n", QStringLiteral("1 2")},
                                           ItemCase{"OnlyFirstLine", "1 2\r\n3 4\r\n", QStringLiteral("1 2")},
                                           ItemCase{"Quoted", "  \"a,b c\" d\r\n", QStringLiteral("a,b c")},
                                           ItemCase{"TabIsKept", "1\t2", QStringLiteral("1\t2")},
                                           ItemCase{"CodePage936", "2 \xBA\xBA.jpg\r\n", QStringLiteral("2 汉.jpg")},
                                           ItemCase{"EmptyLine", "\r\n", QString()},
                                           ItemCase{"EmptyFile", "", std::nullopt},
                                           ItemCase{"OnlySpaces", "   ", std::nullopt}),
                         [](const ::testing::TestParamInfo<ItemCase> &info) { return std::string(info.param.name); });

// ---- splitting ------------------------------------------------------------------

TEST(SplitSettingsLine, RunsOfSpacesSeparateFields)
{
    const std::optional<IniFieldArray> fields = splitSettingsLine(QStringLiteral("  1   2 x\ty "));
    ASSERT_TRUE(fields);
    EXPECT_EQ((*fields)[0], QStringLiteral("   1   2 x\ty  "));
    EXPECT_EQ((*fields)[1], QStringLiteral("1"));
    EXPECT_EQ((*fields)[2], QStringLiteral("2"));
    EXPECT_EQ((*fields)[3], QStringLiteral("x\ty"));
    EXPECT_TRUE((*fields)[4].isEmpty());
    EXPECT_TRUE((*fields)[16].isEmpty());
}

TEST(SplitSettingsLine, SixteenFieldsPassSeventeenFail)
{
    QStringList sixteen;
    for (int i = 1; i <= 16; ++i)
        sixteen << QString::number(i);
    const std::optional<IniFieldArray> fields = splitSettingsLine(sixteen.join(u' '));
    ASSERT_TRUE(fields);
    EXPECT_EQ((*fields)[16], QStringLiteral("16"));
    EXPECT_FALSE(splitSettingsLine(sixteen.join(u' ') + QStringLiteral(" 17")));
}

TEST(SplitSettingsLine, LineOf32766CharactersIsInvalid)
{
    EXPECT_TRUE(splitSettingsLine(QString(32765, u'1')));
    EXPECT_FALSE(splitSettingsLine(QString(32766, u'1')));
}

// ---- numbers: nearest integer, halves to even ---------------------------------

struct NumberCase {
    const char *name;
    const char *text;
    std::optional<qint16> int16;
    std::optional<qint32> int32;
};

class ParseNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumberTest, RoundsAndChecksRange)
{
    const QString text = QString::fromLatin1(GetParam().text);
    EXPECT_EQ(parseInt16(text), GetParam().int16);
    EXPECT_EQ(parseInt32(text), GetParam().int32);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, ParseNumberTest,
    ::testing::Values(
        NumberCase{"Zero", "0", 0, 0}, NumberCase{"Negative", "-23636", -23636, -23636}, NumberCase{"Plus", "+7", 7, 7},
        NumberCase{"HalfDownToEven", "2.5", 2, 2}, NumberCase{"HalfUpToEven", "3.5", 4, 4},
        NumberCase{"NegativeHalf", "-2.5", -2, -2}, NumberCase{"AboveHalf", "2.51", 3, 3},
        NumberCase{"BelowHalf", "2.49", 2, 2}, NumberCase{"HalfWithZeros", "0.500", 0, 0},
        NumberCase{"LeadingPoint", ".6", 1, 1}, NumberCase{"Int16Max", "32767", 32767, 32767},
        NumberCase{"RoundsPastInt16", "32767.5", std::nullopt, 32768}, NumberCase{"Int16Min", "-32768", -32768, -32768},
        NumberCase{"BelowInt16", "-32769", std::nullopt, -32769},
        NumberCase{"Int32Max", "2147483647", std::nullopt, 2147483647},
        NumberCase{"AboveInt32", "2147483648", std::nullopt, std::nullopt},
        NumberCase{"Huge", "99999999999999999999999", std::nullopt, std::nullopt},
        NumberCase{"Empty", "", std::nullopt, std::nullopt}, NumberCase{"Sign", "-", std::nullopt, std::nullopt},
        NumberCase{"Point", ".", std::nullopt, std::nullopt}, NumberCase{"Letters", "12a", std::nullopt, std::nullopt},
        NumberCase{"Space", " 1", std::nullopt, std::nullopt}),
    [](const ::testing::TestParamInfo<NumberCase> &info) { return std::string(info.param.name); });

// ---- parsing fields into the record ---------------------------------------------

IniFieldArray fieldsOf(const char *line)
{
    return *splitSettingsLine(QString::fromUtf8(line));
}

TEST(ParseSettingsFields, ExampleLine)
{
    SettingsRecord record;
    ASSERT_TRUE(parseSettingsFields(
        fieldsOf("1 2 1000 37 44 44 0 0 16761024 16711680 16744576 65280 16711680 16777215 12582912 8438015"), record));
    EXPECT_EQ(record.PicStyle, 1);
    EXPECT_EQ(record.PicStyleTemp, 1);
    EXPECT_EQ(record.PicPath, QStringLiteral("2"));
    EXPECT_EQ(record.PicPathTemp, QStringLiteral("2"));
    EXPECT_EQ(record.IconSpeed, 1000);
    EXPECT_EQ(record.SignNumH, QStringLiteral("%"));
    EXPECT_EQ(record.SignNumD, QStringLiteral(","));
    EXPECT_EQ(record.SignUni, QStringLiteral(","));
    EXPECT_EQ(record.SetTop, 0);
    EXPECT_EQ(record.SetNumH, 0);
}

TEST(ParseSettingsFields, StopsAtTheFirstBadFieldKeepingEarlierOnes)
{
    SettingsRecord record;
    EXPECT_FALSE(parseSettingsFields(fieldsOf("3 0 700 35 x 44 0 0"), record));
    EXPECT_EQ(record.PicStyle, 3);
    EXPECT_EQ(record.IconSpeed, 700);
    EXPECT_EQ(record.SignNumH, QStringLiteral("#"));
    EXPECT_TRUE(record.SignNumD.isEmpty());
}

TEST(ParseSettingsFields, EarlyCheckRefusesKindOrIntervalZero)
{
    SettingsRecord record;
    EXPECT_FALSE(parseSettingsFields(fieldsOf("0 2 1000 37 44 44 0 0"), record));
    EXPECT_FALSE(parseSettingsFields(fieldsOf("1 2 0 37 44 44 0 0"), record));
    EXPECT_FALSE(parseSettingsFields(fieldsOf("1 2 0.4 37 44 44 0 0"), record));
    EXPECT_TRUE(parseSettingsFields(fieldsOf("1 2 0.6 37 44 44 0 0"), record));
    EXPECT_EQ(record.IconSpeed, 1);
}

TEST(ParseSettingsFields, MissingFieldIsInvalid)
{
    SettingsRecord record;
    EXPECT_FALSE(parseSettingsFields(fieldsOf("1 2 1000 37 44 44 0"), record));
    EXPECT_EQ(record.SetTop, 0);
}

// ---- the key filter by ANSI code -------------------------------------------------

TEST(FilterKey, ControlCodesAndSeparatorRowComeFirst)
{
    // Row order: controls and space, %, comma, minus (decimal), own separator, digits, letters.
    EXPECT_EQ(filterKey(CodeKeys::Hexadecimal, 8, qint16('%')), 8);
    EXPECT_EQ(filterKey(CodeKeys::Decimal, 13, qint16(',')), 13);
    EXPECT_EQ(filterKey(CodeKeys::Hexadecimal, 'a', qint16('a')), 'a');
    EXPECT_EQ(filterKey(CodeKeys::Hexadecimal, 'a', qint16('%')), 'A');
    EXPECT_EQ(filterKey(CodeKeys::Decimal, 'A', qint16('A')), 'A');
    EXPECT_EQ(filterKey(CodeKeys::Decimal, 'A', qint16(',')), 0);
    EXPECT_EQ(filterKey(CodeKeys::Hexadecimal, -17734, qint16(-17734)), -17734);
    EXPECT_EQ(filterKey(CodeKeys::Hexadecimal, -17734, std::nullopt), 0);
    EXPECT_EQ(filterKey(CodeKeys::Hexadecimal, 127, std::nullopt), 0);
}

} // namespace
} // namespace zelvorin
