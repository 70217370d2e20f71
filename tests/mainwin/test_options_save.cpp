#include "mainwin/settingsfile.h"
#include "mainwin/settingssave.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zelvorin {
namespace {

// The values a start without a settings file leaves, with the design colours
// of the four boxes: FFC0C0/FF0000, FF8080/00FF00, FF0000/FFFFFF, C00000/80C0FF.
SettingsLineValues defaults()
{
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
    const QStringList fields = formatSettingsLine(values).split(u' ');
    ASSERT_EQ(fields.size(), 16);
    EXPECT_EQ(fields[3], QStringLiteral("-23636"));
    EXPECT_EQ(fields[4], QStringLiteral("45"));
    EXPECT_EQ(fields[5], QStringLiteral("-17734"));
}

TEST(SettingsLine, FileBytesAreCodePage936WithCrLf)
{
    // GB 2312: 汉 BA BA, 字 D7 D6
    EXPECT_EQ(settingsFileBytes(QStringLiteral("2 D:\\汉字.jpg")), QByteArray("2 D:\\\xBA\xBA\xD7\xD6.jpg\r\n"));
    EXPECT_EQ(settingsFileBytes(QString()), QByteArray("\r\n"));
}

TEST(SettingsLine, WhatStartUpReadsBackIsWhatWasWritten)
{
    SettingsLineValues values = defaults();
    values.picStyle = 2;
    values.picPath = QStringLiteral("D:\\图片\\汉字.jpg");
    values.iconInterval = 2000;
    values.signNumH = QStringLiteral("，");
    values.topState = 1;
    values.splitState = 1;
    values.colours[7] = 0;

    const std::optional<QString> item = readFirstItem(settingsFileBytes(formatSettingsLine(values)));
    ASSERT_TRUE(item);
    const std::optional<IniFieldArray> fields = splitSettingsLine(*item);
    ASSERT_TRUE(fields);
    SettingsRecord record;
    ASSERT_TRUE(parseSettingsFields(*fields, record));
    EXPECT_EQ(record.PicStyle, 2);
    EXPECT_EQ(record.PicPath, values.picPath);
    EXPECT_EQ(record.IconSpeed, 2000);
    EXPECT_EQ(record.SignNumH, QStringLiteral("，"));
    EXPECT_EQ(record.SignNumD, QStringLiteral(","));
    EXPECT_EQ(record.SignUni, QStringLiteral(","));
    EXPECT_EQ(record.SetTop, 1);
    EXPECT_EQ(record.SetNumH, 1);
    EXPECT_EQ((*fields)[9], QStringLiteral("16761024"));
    EXPECT_EQ((*fields)[16], QStringLiteral("0"));
}

TEST(SettingsLine, PathsTheLineCannotCarry)
{
    const struct {
        const char *name;
        QString path;
        std::optional<PathProblem> problem;
    } cases[] = {
        {"plain", QStringLiteral("/home/user/pictures/back.jpg"), std::nullopt},
        {"chinese", QStringLiteral("D:\\图片\\背景.bmp"), std::nullopt},
        {"question mark itself", QStringLiteral("a?.jpg"), std::nullopt},
        {"empty", QString(), PathProblem::Empty},
        {"space", QStringLiteral("/home/user/my pictures/back.jpg"), PathProblem::Space},
        {"comma", QStringLiteral("/home/user/a,b.jpg"), PathProblem::Comma},
        {"hangul", QStringLiteral("/home/user/한.jpg"), PathProblem::OutsideCodePage},
        {"astral", QStringLiteral("/home/user/\U0001F600.jpg"), PathProblem::OutsideCodePage},
    };
    for (const auto &c : cases)
        EXPECT_EQ(settingsPathProblem(c.path), c.problem) << c.name;
}

TEST(SettingsFile, WritingReplacesTheWholeFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_FALSE(writeSettingsFile(dir.path(), QByteArray(200, 'x')));
    ASSERT_FALSE(writeSettingsFile(dir.path(), QByteArray("1 2\r\n")));
    QFile file(QDir(dir.path()).filePath(QStringLiteral("TXT2CODE.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("1 2\r\n"));
}

TEST(SettingsFile, AFolderThatCannotTakeTheFileGivesTheReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("no such folder"));
    const std::optional<QString> reason = writeSettingsFile(missing, QByteArray("1\r\n"));
    ASSERT_TRUE(reason);
    EXPECT_FALSE(reason->isEmpty());
    EXPECT_FALSE(QDir(missing).exists());
}

} // namespace
} // namespace zelvorin
