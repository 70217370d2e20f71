/*
 * Tests how the options dialog's values become the one-line settings file, and whether that line
 * survives the trip back through start-up reading. formatSettingsLine turns a SettingsLineValues
 * into sixteen space-separated fields. settingsFileBytes encodes that line in code page 936 with
 * CR LF, and readSettings parses the bytes back into a SettingsRecord plus raw fields and colours.
 * settingsLineProblem predicts, before writing, the first field that start-up would refuse or read
 * back differently, and one test checks that prediction against the real round trip on random
 * values. writeSettingsFile is checked for replacing the whole file, keeping the old file after a
 * failed write, and reporting a reason when the folder cannot take the file.
 */
#include "mainwin/settingsfile.h"
#include "mainwin/settingssave.h"
#include "tests/support/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

namespace zelvorin {
namespace {

// The values a start without a settings file leaves, with the design colours
// of the four boxes: FFC0C0/FF0000, FF8080/00FF00, FF0000/FFFFFF, C00000/80C0FF.
SettingsLineValues defaults()
{
    // Colours follow the pair order in the comment above, and each goes out as its decimal value,
    // so 0xFFC0C0 becomes 16761024 as the next test expects.
    return SettingsLineValues{
        .picStyle = 1,
        .picPath = QStringLiteral("2"),
        .iconInterval = 1000,
        .signNumH = QStringLiteral("%"),
        .signNumD = QStringLiteral(","),
        .signUni = QStringLiteral(","),
        .topState = 0,
        .splitState = 0,
        .colours = {0xFFC0C0, 0xFF0000, 0xFF8080, 0x00FF00, 0xFF0000, 0xFFFFFF, 0xC00000, 0x80C0FF},
    };
}

TEST(SettingsLine, DefaultsGiveTheDocumentedExampleLine)
{
    // The three separators appear as their character codes, % as 37 and each comma as 44, while
    // colours appear as plain decimal numbers.
    EXPECT_EQ(
        formatSettingsLine(defaults()),
        QStringLiteral("1 2 1000 37 44 44 0 0 16761024 16711680 16744576 65280 16711680 16777215 12582912 8438015"));
}

TEST(SettingsLine, SeparatorsGoOutAsTheirAnsiCodes)
{
    SettingsLineValues values = defaults();
    values.signNumH = QStringLiteral("，"); // full-width comma: A3 AC in code page 936
    values.signNumD = QStringLiteral("-");
    values.signUni = QStringLiteral("汉"); // BA BA
    // Splitting on single spaces works here because none of these formatted fields contains a
    // space.
    const QStringList fields = formatSettingsLine(values).split(u' ');
    ASSERT_EQ(fields.size(), 16);
    // A two-byte character goes out as a signed 16-bit code: 0xA3AC is 41900, and 41900 − 65536
    // gives −23636.
    EXPECT_EQ(fields[3], QStringLiteral("-23636"));
    // A single-byte character keeps its plain code, 45 for the minus sign.
    EXPECT_EQ(fields[4], QStringLiteral("45"));
    // Likewise 0xBABA is 47802, and 47802 − 65536 gives −17734.
    EXPECT_EQ(fields[5], QStringLiteral("-17734"));
}

TEST(SettingsLine, FileBytesAreCodePage936WithCrLf)
{
    // GB 2312: 汉 BA BA, 字 D7 D6
    EXPECT_EQ(settingsFileBytes(QStringLiteral("2 D:\\汉字.jpg")), QByteArray("2 D:\\\xBA\xBA\xD7\xD6.jpg\r\n"));
    // An empty line still ends in CR LF.
    EXPECT_EQ(settingsFileBytes(QString()), QByteArray("\r\n"));
}

TEST(SettingsLine, WhatStartUpReadsBackIsWhatWasWritten)
{
    SettingsLineValues values = defaults();
    values.picStyle = 3; // takes any path without loading it
    // Chinese characters in the path show that code page 936 survives both the encoding and the
    // decoding.
    values.picPath = QStringLiteral("D:\\图片\\汉字.jpg");
    values.iconInterval = 2000;
    values.signNumH = QStringLiteral("，");
    values.topState = 1;
    values.splitState = 1;
    values.colours[7] = 0;

    // Reading starts from a fresh record, so every value that comes back equal must have come from
    // the written bytes.
    const SettingsReading read = readSettings(settingsFileBytes(formatSettingsLine(values)), SettingsRecord{});
    ASSERT_FALSE(read.refusal);
    const SettingsRecord &record = read.record;
    EXPECT_EQ(record.PicStyle, 3);
    EXPECT_EQ(record.PicPath, values.picPath);
    EXPECT_EQ(record.IconSpeed, 2000);
    EXPECT_EQ(record.SignNumH, QStringLiteral("，"));
    // Separators left at their defaults come back as commas, so the stored character code decodes
    // to the same character.
    EXPECT_EQ(record.SignNumD, QStringLiteral(","));
    EXPECT_EQ(record.SignUni, QStringLiteral(","));
    EXPECT_EQ(record.SetTop, 1);
    EXPECT_EQ(record.SetNumH, 1);
    // Fields are numbered from 1, so colours occupy fields 9 to 16 and stay as text; the zero set
    // in colours[7] comes back as "0".
    EXPECT_EQ(read.fields[9], QStringLiteral("16761024"));
    EXPECT_EQ(read.fields[16], QStringLiteral("0"));
}

// A folder with a picture, a file that is no picture and a FIFO, each under
// a name the line can carry.
class PictureFolder {
public:
    // Every file ends in .bmp, so the extension alone cannot decide a case; the content and the
    // file type must.
    PictureFolder()
    {
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // A 4×3 red image saved as BMP gives a file that loads as a picture.
        EXPECT_TRUE(picture.save(path("picture.bmp"), "BMP"));
        QFile text(path("notes.bmp"));
        EXPECT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        // A FIFO with no writer would make an ordinary read wait, and the "fifo" case expects it
        // refused.
        EXPECT_EQ(mkfifo(QFile::encodeName(path("fifo.bmp")).constData(), 0600), 0);
    }
    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

private:
    // The folder and its three entries are removed when the object goes out of scope.
    QTemporaryDir m_dir;
};

TEST(SettingsLineProblem, TellsWhatTheNextStartWouldRefuseOrReadOtherwise)
{
    const PictureFolder folder;
    // with copies the defaults and applies one change, so each case differs from a valid line in
    // exactly one place.
    const auto with = [](auto change) {
        SettingsLineValues values = defaults();
        change(values);
        return values;
    };
    // path sets the background kind and the path together, because which paths are acceptable
    // depends on the kind.
    const auto path = [&](qint16 kind, const QString &text) {
        return with([&](SettingsLineValues &v) {
            v.picStyle = kind;
            v.picPath = text;
        });
    };
    // Field numbers count from 1 in line order: 2 is the path, 3 the interval, 4 to 6 the
    // separators, 8 the split option, 9 to 16 the colours, so colours[5] is field 14.
    const auto problem = [](int field, LineProblem kind) { return std::optional(SettingsLineProblem{field, kind}); };
    const std::optional<SettingsLineProblem> none;
    // The defaults' line has 88 characters besides the path.
    const qsizetype longestPath = MaxLineLength - 88;
    const struct {
        const char *name;
        SettingsLineValues values;
        std::optional<SettingsLineProblem> problem;
    } cases[] = {
        {"defaults", defaults(), none},
        // Background kind 3 keeps any path unread: these show what the line carries.
        {"plain path", path(3, QStringLiteral("/home/user/pictures/back.jpg")), none},
        {"chinese path", path(3, QStringLiteral("D:\\图片\\背景.bmp")), none},
        {"question mark itself", path(3, QStringLiteral("a?.jpg")), none},
        {"tab", path(3, QStringLiteral("a\tb.jpg")), none},
        {"empty path", path(3, QString()), problem(2, LineProblem::EmptyPath)},
        {"space", path(3, QStringLiteral("/home/user/my pictures/back.jpg")), problem(2, LineProblem::SpaceInPath)},
        {"comma", path(3, QStringLiteral("/home/user/a,b.jpg")), problem(2, LineProblem::CommaInPath)},
        {"hangul", path(3, QStringLiteral("/home/user/한.jpg")), problem(2, LineProblem::Lost)},
        {"astral", path(3, QStringLiteral("/home/user/\U0001F600.jpg")), problem(2, LineProblem::Lost)},
        {"line break", path(3, QStringLiteral("a\nb.jpg")), problem(2, LineProblem::Lost)},
        {"longest line", path(3, QString(longestPath, u'a')), none},
        {"line too long", path(3, QString(longestPath + 1, u'a')), problem(2, LineProblem::LineTooLong)},
        // Kinds 1 and 2 are checked as start-up applies them.
        {"built-in picture 3", path(1, QStringLiteral("3")), none},
        {"built-in picture 4", path(1, QStringLiteral("4")), problem(2, LineProblem::Refused)},
        {"built-in picture empty", path(1, QString()), problem(2, LineProblem::EmptyPath)},
        {"picture file", path(2, folder.path("picture.bmp")), none},
        {"missing picture file", path(2, folder.path("gone.bmp")), problem(2, LineProblem::Refused)},
        {"file that is no picture", path(2, folder.path("notes.bmp")), problem(2, LineProblem::Refused)},
        {"fifo", path(2, folder.path("fifo.bmp")), problem(2, LineProblem::Refused)},
        {"unknown kind", path(-7, QStringLiteral("x")), none},
        {"empty separator", with([](SettingsLineValues &v) { v.signNumD.clear(); }),
         problem(5, LineProblem::EmptySeparator)},
        {"separator outside the code page", with([](SettingsLineValues &v) { v.signUni = QStringLiteral("한"); }),
         problem(6, LineProblem::Lost)},
        {"lone surrogate separator", with([](SettingsLineValues &v) { v.signNumH = QString(QChar(0xD800)); }),
         problem(4, LineProblem::Lost)},
        {"question mark separator", with([](SettingsLineValues &v) { v.signNumH = QStringLiteral("?"); }), none},
        {"euro sign separator", with([](SettingsLineValues &v) { v.signNumD = QStringLiteral("€"); }), none},
        {"interval 2001", with([](SettingsLineValues &v) { v.iconInterval = 2001; }), problem(3, LineProblem::Refused)},
        {"split option 3", with([](SettingsLineValues &v) { v.splitState = 3; }), problem(8, LineProblem::Refused)},
        {"no colour", with([](SettingsLineValues &v) { v.colours[5] = 0x1000000; }), problem(14, LineProblem::Refused)},
    };
    // The whole optional is compared, so both the field number and the kind of problem must match,
    // and an acceptable line must give no problem.
    for (const auto &c : cases)
        EXPECT_EQ(settingsLineProblem(c.values), c.problem) << c.name;
}

// Values the check lets through come back from the file as they went in;
// values it stops would not.
TEST(SettingsLineProblem, AcceptedValuesReadBackTheSame)
{
    const PictureFolder folder;
    // A fixed seed keeps the 3000 rounds the same on every run, so a failing round can be
    // reproduced from its printed line.
    std::mt19937 random(20261217);
    const auto pick = [&](const auto &list) { return list[random() % std::size(list)]; };
    // Units mix characters code page 936 carries, a space that would split the line, and 한, which
    // the code page lacks.
    const QString units[] = {QStringLiteral("%"),  QStringLiteral(","),  QStringLiteral(" "),  QStringLiteral("?"),
                             QStringLiteral("\""), QStringLiteral("，"), QStringLiteral("汉"), QStringLiteral("€"),
                             QStringLiteral("한"), QStringLiteral("\t")};
    const auto unit = [&]() -> QString {
        // One draw in three is an arbitrary code unit from 1 to 0xFFFF, which includes lone
        // surrogates and characters outside code page 936.
        return random() % 3 == 0 ? QString(QChar(char16_t(random() % 0xFFFF + 1))) : pick(units);
    };
    // Paths cover built-in picture numbers, a fraction, an empty path, a real and a fake picture,
    // and paths with a space, a comma or quotes.
    const QString paths[] = {QStringLiteral("1"),
                             QStringLiteral("2.5"),
                             QStringLiteral("4"),
                             QString(),
                             QStringLiteral("0"),
                             folder.path("picture.bmp"),
                             folder.path("notes.bmp"),
                             QStringLiteral("/a b/c.bmp"),
                             QStringLiteral("c:\\图,片.bmp"),
                             QStringLiteral("\"q\".jpg")};
    // Kinds 4 and −1 are outside the known kinds, which the check lets through without reading the
    // path.
    const qint16 kinds[] = {1, 2, 3, 4, -1};
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        // The interval spans −50 to 2049 and both option fields span 0 to 3, straddling the
        // accepted ranges on each side.
        SettingsLineValues values{
            .picStyle = pick(kinds),
            .picPath = random() % 4 == 0 ? unit() + unit() : pick(paths),
            .iconInterval = int(random() % 2100) - 50,
            .signNumH = unit(),
            .signNumD = unit(),
            .signUni = unit(),
            .topState = int(random() % 4),
            .splitState = int(random() % 4),
        };
        for (qint32 &colour : values.colours)
            colour = qint32(random() % 0x1000010);
        const SettingsReading read = readSettings(settingsFileBytes(formatSettingsLine(values)), SettingsRecord{});
        const SettingsRecord &r = read.record;
        // A value counts as accepted only when start-up raised no refusal and every value,
        // including all eight colours, equals what went in.
        const bool same =
            !read.refusal && r.PicStyle == values.picStyle && r.PicPath == values.picPath &&
            r.IconSpeed == values.iconInterval && r.SignNumH == values.signNumH && r.SignNumD == values.signNumD &&
            r.SignUni == values.signUni && r.SetTop == values.topState && r.SetNumH == values.splitState &&
            std::equal(values.colours.begin(), values.colours.end(), read.colours.begin(), read.colours.end());
        // The check must be exact: it must stop every value the round trip would refuse or change,
        // and no other value.
        EXPECT_EQ(!settingsLineProblem(values), same) << formatSettingsLine(values).toStdString();
        accepted += same;
    }
    // Both outcomes are well represented.
    EXPECT_GT(accepted, 100);
    // Without these bounds, a generator that made almost only good lines or only bad lines would
    // pass while proving little.
    EXPECT_LT(accepted, 2900);
}

TEST(SettingsFile, WritingReplacesTheWholeFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // writeSettingsFile returns no value on success, so ASSERT_FALSE checks that both writes
    // succeeded.
    ASSERT_FALSE(writeSettingsFile(dir.path(), QByteArray(200, 'x')));
    ASSERT_FALSE(writeSettingsFile(dir.path(), QByteArray("1 2\r\n")));
    QFile file(QDir(dir.path()).filePath(QStringLiteral("TXT2CODE.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the second, shorter content is read back, which shows the file was cut to the new
    // length rather than overwritten in place.
    EXPECT_EQ(file.readAll(), QByteArray("1 2\r\n"));
}

TEST(SettingsFile, AFailedWriteLeavesTheOldFileAndNothingElse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_FALSE(writeSettingsFile(dir.path(), QByteArray("1 2\r\n")));
    {
        // The limit is scoped to this block, so it no longer applies when the old file is read
        // back below.
        const test::FileSizeLimit fullDisk(1000);
        const std::optional<QString> reason = writeSettingsFile(dir.path(), QByteArray(5000, 'x'));
        ASSERT_TRUE(reason);
        EXPECT_FALSE(reason->isEmpty());
    }
    // Hidden files are listed too, so a leftover temporary or partial file beside the settings
    // file would fail this check.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("TXT2CODE.ini")});
    QFile file(QDir(dir.path()).filePath(QStringLiteral("TXT2CODE.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("1 2\r\n"));
}

TEST(SettingsFile, AFolderThatCannotTakeTheFileGivesTheReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("no such folder"));
    // The reason must be non-empty text, and the missing folder must not be created along the way.
    const std::optional<QString> reason = writeSettingsFile(missing, QByteArray("1\r\n"));
    ASSERT_TRUE(reason);
    EXPECT_FALSE(reason->isEmpty());
    EXPECT_FALSE(QDir(missing).exists());
}

} // namespace
} // namespace zelvorin
