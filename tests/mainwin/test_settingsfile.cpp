/*
 * Tests the lower-level steps of reading the settings file, plus the key filter. readFirstItem
 * takes the first delimited item from the raw bytes, and splitSettingsLine breaks that item into a
 * fixed array of fields. parseInt16 and parseInt32 turn fields into numbers, and
 * parseSettingsFields fills a SettingsRecord from them. readSettings and readSettingsFile run the
 * whole chain and report the first refusal as a step and a field number, stopping where start-up
 * stops. deleteSettingsFile is checked for its error text, and filterKey for which typed character
 * codes pass in hexadecimal and decimal mode.
 */
#include "mainwin/keyfilter.h"
#include "mainwin/settingsfile.h"
#include "tests/support/childprocess.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace zelvorin {
namespace {

// ---- the delimited-item read ----------------------------------------------

struct ItemCase {
    const char *name;
    QByteArray content;
    // nullopt means no item could be read at all, which differs from an empty item.
    std::optional<QString> item;
};

class ReadFirstItemTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ReadFirstItemTest, FollowsTheDelimitedInputRule)
{
    EXPECT_EQ(readFirstItem(GetParam().content), GetParam().item);
}

// Leading spaces are skipped and trailing ones kept; a comma or the line end ends the item unless
// inside quotes; tabs are kept; bytes are decoded from code page 936; an empty line gives an empty
// item, while a file of nothing but spaces gives none.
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
    // Only spaces separate fields, so the tab stays inside "x\ty".
    const std::optional<IniFieldArray> fields = splitSettingsLine(QStringLiteral("  1   2 x\ty "));
    ASSERT_TRUE(fields);
    // Field 0 holds the whole line with one space added at each end, so the first value is at
    // index 1.
    EXPECT_EQ((*fields)[0], QStringLiteral("   1   2 x\ty  "));
    EXPECT_EQ((*fields)[1], QStringLiteral("1"));
    EXPECT_EQ((*fields)[2], QStringLiteral("2"));
    EXPECT_EQ((*fields)[3], QStringLiteral("x\ty"));
    // Values not given are empty strings, present up to index 16.
    EXPECT_TRUE((*fields)[4].isEmpty());
    EXPECT_TRUE((*fields)[16].isEmpty());
}

TEST(SplitSettingsLine, SixteenFieldsPassSeventeenFail)
{
    QStringList sixteen;
    for (int i = 1; i <= 16; ++i)
        sixteen << QString::number(i);
    // Sixteen values fill indices 1 to 16; a seventeenth has no slot and fails the whole split.
    const std::optional<IniFieldArray> fields = splitSettingsLine(sixteen.join(u' '));
    ASSERT_TRUE(fields);
    EXPECT_EQ((*fields)[16], QStringLiteral("16"));
    EXPECT_FALSE(splitSettingsLine(sixteen.join(u' ') + QStringLiteral(" 17")));
}

TEST(SplitSettingsLine, LineOf32766CharactersIsInvalid)
{
    // 32765 characters is the longest line the split accepts.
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

// Rounding goes to the nearest integer with halves to even: 2.5 gives 2, 3.5 gives 4, −2.5 gives
// −2. Range is checked after rounding, so 32767.5 becomes 32768, too large for 16 bits but fine
// for 32. Trailing letters, a bare sign or point, and a leading space are refused.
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
    // Every line passed to this helper has at most sixteen values, so the split always succeeds
    // here.
    return *splitSettingsLine(QString::fromUtf8(line));
}

SettingsRefusal parseRefusal(int field)
{
    // A parse refusal names the step and the 1-based field where parsing stopped.
    return {SettingsStep::Parse, field};
}

TEST(ParseSettingsFields, ExampleLine)
{
    SettingsRecord record;
    // Only the first eight fields are needed, as the later eight-value lines show.
    ASSERT_EQ(parseSettingsFields(
                  fieldsOf("1 2 1000 37 44 44 0 0 16761024 16711680 16744576 65280 16711680 16777215 12582912 8438015"),
                  record),
              std::nullopt);
    EXPECT_EQ(record.PicStyle, 1);
    // Kind and path are each stored twice, in the field itself and in its Temp copy.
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
    // Field 5 fails, so fields 1 to 4 are already stored: 35 in field 4 becomes "#", while
    // SignNumD keeps its empty starting value.
    EXPECT_EQ(parseSettingsFields(fieldsOf("3 0 700 35 x 44 0 0"), record), parseRefusal(5));
    EXPECT_EQ(record.PicStyle, 3);
    EXPECT_EQ(record.IconSpeed, 700);
    EXPECT_EQ(record.SignNumH, QStringLiteral("#"));
    EXPECT_TRUE(record.SignNumD.isEmpty());
}

TEST(ParseSettingsFields, EarlyCheckRefusesKindOrIntervalZero)
{
    SettingsRecord record;
    const SettingsRefusal kindZero{SettingsStep::EarlyCheck, 1};
    const SettingsRefusal intervalZero{SettingsStep::EarlyCheck, 3};
    // The early check runs after parsing and refuses only a kind or an interval of zero.
    EXPECT_EQ(parseSettingsFields(fieldsOf("0 2 1000 37 44 44 0 0"), record), kindZero);
    EXPECT_EQ(parseSettingsFields(fieldsOf("1 2 0 37 44 44 0 0"), record), intervalZero);
    // 0.4 rounds to 0 and is refused; 0.6 rounds to 1 and is stored as an interval of 1.
    EXPECT_EQ(parseSettingsFields(fieldsOf("1 2 0.4 37 44 44 0 0"), record), intervalZero);
    EXPECT_EQ(parseSettingsFields(fieldsOf("1 2 0.6 37 44 44 0 0"), record), std::nullopt);
    EXPECT_EQ(record.IconSpeed, 1);
}

TEST(ParseSettingsFields, MissingFieldIsInvalid)
{
    SettingsRecord record;
    // With seven values, field 8 is empty and fails to parse like any other bad text.
    EXPECT_EQ(parseSettingsFields(fieldsOf("1 2 1000 37 44 44 0"), record), parseRefusal(8));
    EXPECT_EQ(record.SetTop, 0);
}

// ---- the whole reading, step by step as start-up applies it ---------------------

const QByteArray ExampleLine =
    "1 2 1000 37 44 44 0 0 16761024 16711680 16744576 65280 16711680 16777215 12582912 8438015\r\n";

TEST(ReadSettings, StopsWhereStartUpStops)
{
    // Each case stops at a later step. A negative interval passes the early check but fails the
    // icon timer, and 2001 fails the speed bar. The last case passes every earlier step with kind
    // 4, interval 2000 and options 2. It then collects seven colours from fields 9 to 15 before
    // refusing at the missing field 16.
    const struct {
        const char *name;
        QByteArray content;
        std::optional<SettingsRefusal> refusal;
        // How many colours readSettings had collected when it stopped.
        std::size_t colours;
    } cases[] = {
        {"example line", ExampleLine, std::nullopt, 8},
        {"empty file", "", SettingsRefusal{SettingsStep::Read, 0}, 0},
        {"seventeen fields", "1 2 1000 37 44 44 0 0 0 0 0 0 0 0 0 0 0", SettingsRefusal{SettingsStep::Split, 0}, 0},
        {"no number", "1 2 x 37 44 44 0 0 0 0 0 0 0 0 0 0", SettingsRefusal{SettingsStep::Parse, 3}, 0},
        {"kind zero", "0 2 1000 37 44 44 0 0 0 0 0 0 0 0 0 0", SettingsRefusal{SettingsStep::EarlyCheck, 1}, 0},
        {"picture four", "1 4 1000 37 44 44 0 0 0 0 0 0 0 0 0 0", SettingsRefusal{SettingsStep::Background, 2}, 0},
        {"missing picture file", "2 /no/such.bmp 1000 37 44 44 0 0 0 0 0 0 0 0 0 0",
         SettingsRefusal{SettingsStep::Background, 2}, 0},
        {"topmost 3", "3 0 1000 37 44 44 3 0 0 0 0 0 0 0 0 0", SettingsRefusal{SettingsStep::Topmost, 7}, 0},
        {"negative interval", "3 0 -5 37 44 44 0 0 0 0 0 0 0 0 0 0", SettingsRefusal{SettingsStep::IconTimer, 3}, 0},
        {"interval 2001", "3 0 2001 37 44 44 0 0 0 0 0 0 0 0 0 0", SettingsRefusal{SettingsStep::SpeedBar, 3}, 0},
        {"split option 3", "3 0 1 37 44 44 0 3 0 0 0 0 0 0 0 0", SettingsRefusal{SettingsStep::SplitOption, 8}, 0},
        {"fifteen fields", "4 x 2000 37 44 44 2 2 1 2 3 4 5 6 7", SettingsRefusal{SettingsStep::Colours, 16}, 7},
    };
    for (const auto &c : cases) {
        // Each reading starts from a fresh record, so the cases cannot affect one another.
        const SettingsReading read = readSettings(c.content, SettingsRecord{});
        EXPECT_EQ(read.refusal, c.refusal) << c.name;
        EXPECT_EQ(read.colours.size(), c.colours) << c.name;
    }
}

// A file named like the settings file is read only when it is a regular file
// no longer than the longest line and its CR LF; anything else counts as an
// empty file, without blocking or reading on.
TEST(ReadSettingsFile, ReadsOnlyWhatALineCanHold)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto path = [&](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    const auto write = [](const QString &name, const QByteArray &bytes) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // longest is exactly MaxSettingsFileBytes long, padded with line feeds after the example line,
    // and oversized is one byte longer.
    const QByteArray longest = ExampleLine + QByteArray(MaxSettingsFileBytes - ExampleLine.size(), '\n');
    write(path("longest.ini"), longest);
    write(path("oversized.ini"), longest + '\n');
    ASSERT_EQ(mkfifo(QFile::encodeName(path("fifo.ini")).constData(), 0600), 0);
    // The link leads to a device that never ends, so it must be refused as not being a regular
    // file rather than read whole.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("zero.ini")));

    EXPECT_EQ(readSettingsFile(path("longest.ini"), SettingsRecord{}).refusal, std::nullopt);
    const SettingsRefusal unread{SettingsStep::Read, 0};
    // All four give the same refusal as an empty file: the Read step with field 0.
    for (const char *name : {"oversized.ini", "fifo.ini", "zero.ini", "missing.ini"})
        EXPECT_EQ(readSettingsFile(path(name), SettingsRecord{}).refusal, unread) << name;
}

// As an ordinary user in a child process, since root may delete from any folder.
TEST(DeleteSettingsFile, AFileThatCannotBeDeletedGivesTheReasonInChinese)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("TXT2CODE.ini"));
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const auto readAndEnter =
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // Taking write permission off the folder stops an ordinary user from deleting entries in it.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), readAndEnter));
    const test::ChildEnd child = test::inChildProcess([&] {
        // The child moves into the folder first, because deleteSettingsFile takes no path and acts
        // on the file in the current folder.
        if (!QDir::setCurrent(dir.path()) || !test::dropRootRights())
            return std::string("not in the folder as an ordinary user");
        const std::optional<QString> reason = deleteSettingsFile();
        // The child prints the reason, or "deleted", so the parent can compare the text.
        return reason ? reason->toStdString() : std::string("deleted");
    });
    // Write permission is given back so the temporary folder can be removed afterwards.
    QFile::setPermissions(dir.path(), readAndEnter | QFile::WriteOwner);
    EXPECT_TRUE(child.livedOn());
    // The exact expected reason text, with the file still present below.
    EXPECT_EQ(QString::fromStdString(child.output), QStringLiteral("没有权限"));
    EXPECT_TRUE(QFile::exists(ini));
}

// ---- the key filter by ANSI code -------------------------------------------------

TEST(FilterKey, ControlCodesAndSeparatorRowComeFirst)
{
    // Row order: controls and space, %, comma, minus (decimal), own separator, digits, letters.
    EXPECT_EQ(filterKey(CodeKeys::Hexadecimal, 8, qint16('%')), 8);
    // Control codes such as backspace and Enter pass unchanged in both modes.
    EXPECT_EQ(filterKey(CodeKeys::Decimal, 13, qint16(',')), 13);
    EXPECT_EQ(filterKey(CodeKeys::Hexadecimal, 'a', qint16('a')), 'a');
    // In hexadecimal mode a lowercase letter is raised to uppercase, unless it is the separator,
    // which is checked first and passes as typed.
    EXPECT_EQ(filterKey(CodeKeys::Hexadecimal, 'a', qint16('%')), 'A');
    EXPECT_EQ(filterKey(CodeKeys::Decimal, 'A', qint16('A')), 'A');
    // Decimal mode refuses letters unless the letter is the separator.
    EXPECT_EQ(filterKey(CodeKeys::Decimal, 'A', qint16(',')), 0);
    // A two-byte code passes only when it equals the separator; with no separator, both it and 127
    // give 0.
    EXPECT_EQ(filterKey(CodeKeys::Hexadecimal, -17734, qint16(-17734)), -17734);
    EXPECT_EQ(filterKey(CodeKeys::Hexadecimal, -17734, std::nullopt), 0);
    EXPECT_EQ(filterKey(CodeKeys::Hexadecimal, 127, std::nullopt), 0);
}

} // namespace
} // namespace zelvorin
