/*
 * Tests GetKeyValue and launchSysInfo against a scripted registry, with real or fake program
 * starting. GetKeyValue is checked for each stored value type. Strings are decoded from the code
 * page with one final zero dropped, DWORDs are written as unsigned decimal, and expandable strings
 * leave the output alone. Strings past a 1024-byte read fail. Each key it opens must also be
 * closed. launchSysInfo reads PATH under the first key and, only when that read fails, MSINFO
 * under the second key, then starts a program from whichever answered. The DefaultRegistry cases
 * have no ScriptedRegistry in place and check the built-in answer found through the PATH
 * environment variable.
 */
#include "about/registry.h"
#include "about/sysinfo.h"
#include "common/codepage.h"
#include "fakeaboutseams.h"
#include "printers.h"
#include "scriptedregistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace zelvorin {
namespace {

using test::FakeProgramStarter;
using test::ScriptedRegistry;

// launchSysInfo reads this key first and locationKey second, as NoValueFails checks through the
// order of opens.
const QByteArray msinfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const QByteArray locationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";

// One registry value as stored, by type and raw bytes, with what GetKeyValue must return; name
// becomes the test name suffix.
struct ValueCase {
    const char *name;
    quint32 type;
    QByteArray data;
    bool result;
    QString keyVal; // what KeyVal holds afterwards; it starts as "before"
};

class GetKeyValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(GetKeyValueTest, ReadsByType)
{
    const ValueCase &c = GetParam();
    ScriptedRegistry reg;
    // Only this value exists, so any other key or value name fails.
    reg.setValue(HKEY_LOCAL_MACHINE, msinfoKey, "PATH", {c.type, c.data});

    // Preset, so cases that leave the output untouched can be told apart from cases that clear it.
    QString keyVal = QStringLiteral("before");
    EXPECT_EQ(GetKeyValue(HKEY_LOCAL_MACHINE, QString::fromLatin1(msinfoKey), QStringLiteral("PATH"), keyVal),
              c.result);
    EXPECT_EQ(keyVal, c.keyVal);

    // Exactly one open: the read must not reopen or retry the key.
    ASSERT_EQ(reg.opens.size(), 1u);
    EXPECT_EQ(reg.opens[0].options, 0u);
    EXPECT_EQ(reg.opens[0].access, 0x2003Fu); // KEY_ALL_ACCESS
    EXPECT_EQ(reg.openKeys, 0) << "the key was left open";
}

// DwordAsDecimal reads 10 27 00 00 low byte first as 0x2710 = 10000. DwordHighByte gives
// 0x80000000 = 2147483648, so the DWORD is read as unsigned. OnlyOneFinalZeroDropped keeps the
// second zero as QChar(0). ExactlyTheBuffer stores 1023 characters plus the zero, 1024 bytes, and
// succeeds; one more character makes the read fail and clear the output.
INSTANTIATE_TEST_SUITE_P(
    Values, GetKeyValueTest,
    ::testing::Values(
        ValueCase{"StringWithFinalZero", REG_SZ, QByteArray("C:\\Tools\\info.exe", 17) + '\0', true,
                  QStringLiteral("C:\\Tools\\info.exe")},
        ValueCase{"StringWithoutFinalZero", REG_SZ, "abc", true, QStringLiteral("abc")},
        ValueCase{"OnlyOneFinalZeroDropped", REG_SZ, QByteArray("ab\0\0", 4), true, QStringLiteral("ab") + QChar(0)},
        ValueCase{"StringInCodePage936", REG_SZ, QByteArray("D:\\\xCF\xB5\xCD\xB3\\x.exe") + '\0', true,
                  QStringLiteral("D:\\系统\\x.exe")},
        ValueCase{"EmptyString", REG_SZ, QByteArray(1, '\0'), true, QString()},
        ValueCase{"DwordAsDecimal", REG_DWORD, QByteArray("\x10\x27\x00\x00", 4), true, QStringLiteral("10000")},
        ValueCase{"DwordHighByte", REG_DWORD, QByteArray("\x00\x00\x00\x80", 4), true, QStringLiteral("2147483648")},
        ValueCase{"ExpandableStringLeavesKeyValAlone", REG_EXPAND_SZ, QByteArray("%SystemRoot%") + '\0', true,
                  QStringLiteral("before")},
        ValueCase{"ExactlyTheBuffer", REG_SZ, QByteArray(1023, 'x') + '\0', true, QString(1023, QLatin1Char('x'))},
        ValueCase{"LongerThanTheBuffer", REG_SZ, QByteArray(1024, 'x') + '\0', false, QString()}),
    [](const ::testing::TestParamInfo<ValueCase> &info) { return std::string(info.param.name); });

// A missing key fails before anything is opened, so nothing may be closed. A missing value under
// an existing key fails after the open, so exactly one close must follow. Both clear the output.
TEST(GetKeyValue, MissingKeyOrValueFailsWithEmptyText)
{
    ScriptedRegistry reg;
    reg.setValue(HKEY_LOCAL_MACHINE, msinfoKey, "PATH", {REG_SZ, "x"});

    QString keyVal = QStringLiteral("before");
    EXPECT_FALSE(GetKeyValue(HKEY_LOCAL_MACHINE, QString::fromLatin1(locationKey), QStringLiteral("MSINFO"), keyVal));
    EXPECT_TRUE(keyVal.isEmpty());
    EXPECT_TRUE(reg.closed.empty()) << "a key that never opened was closed";

    keyVal = QStringLiteral("before");
    EXPECT_FALSE(GetKeyValue(HKEY_LOCAL_MACHINE, QString::fromLatin1(msinfoKey), QStringLiteral("NOPE"), keyVal));
    EXPECT_TRUE(keyVal.isEmpty());
    EXPECT_EQ(reg.closed.size(), 1u);
    EXPECT_EQ(reg.openKeys, 0);

    // Another root key is another registry branch.
    EXPECT_FALSE(GetKeyValue(0x80000001, QString::fromLatin1(msinfoKey), QStringLiteral("PATH"), keyVal));
}

// A program that leaves a mark file beside itself when it runs.
QString writeMarkingProgram(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho started > \"$(dirname \"$0\")/mark\"\n");
    file.close();
    // Without the execute bits the start would fail and the mark would never appear.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    // The absolute path is what the DefaultRegistry test compares with the path GetKeyValue
    // returns.
    return QDir(path).absolutePath();
}

bool markAppears(const QTemporaryDir &dir)
{
    // Polls for up to 5000 ms while processing events, because the started program runs on its own
    // and may write the mark after launchSysInfo has returned.
    return QTest::qWaitFor([&] { return QFile::exists(dir.filePath(QStringLiteral("mark"))); }, 5000);
}

// Each test gets a fresh temporary folder and a scripted registry holding only the values it sets.
class LaunchSysInfo : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedRegistry reg;

    void setString(const QByteArray &key, const QByteArray &value, const QString &text)
    {
        // Stores text as a REG_SZ value, in the code page with a final zero, which is the form
        // GetKeyValue decodes.
        reg.setValue(HKEY_LOCAL_MACHINE, key, value, {REG_SZ, textToAnsi(text) + '\0'});
    }
};

// The program's name holds a space, so it must be started as one whole path and not split into
// arguments.
TEST_F(LaunchSysInfo, FirstValueStartsItsPathAsItStands)
{
    const QString program = writeMarkingProgram(dir.filePath(QStringLiteral("info tool")));
    setString(msinfoKey, "PATH", program);
    EXPECT_TRUE(launchSysInfo());
    EXPECT_TRUE(markAppears(dir));
}

TEST_F(LaunchSysInfo, FirstValueThatCannotStartFails)
{
    // No such file; and a file that is no program.
    setString(msinfoKey, "PATH", dir.filePath(QStringLiteral("missing")));
    // A first value whose program cannot start makes launchSysInfo fail.
    EXPECT_FALSE(launchSysInfo());

    QFile plain(dir.filePath(QStringLiteral("plain.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    setString(msinfoKey, "PATH", plain.fileName());
    // An existing file without execute permission fails to start too.
    EXPECT_FALSE(launchSysInfo());
}

TEST_F(LaunchSysInfo, FirstValueNeedsNoFileTest)
{
    FakeProgramStarter starter;
    setString(msinfoKey, "PATH", QStringLiteral("/nowhere/tool"));
    // With a FakeProgramStarter in place, a path to no existing file is still handed over and
    // counted as started, so the first value's path gets no file test before starting.
    EXPECT_TRUE(launchSysInfo());
    EXPECT_EQ(starter.started, std::vector<QString>{QStringLiteral("/nowhere/tool")});
}

// The second value names a folder; the program started is MSINFO32.EXE inside it.
TEST_F(LaunchSysInfo, SecondValueStartsTheToolInItsFolder)
{
    writeMarkingProgram(dir.filePath(QStringLiteral("MSINFO32.EXE")));
    setString(locationKey, "MSINFO", dir.path());
    EXPECT_TRUE(launchSysInfo());
    EXPECT_TRUE(markAppears(dir));
}

TEST_F(LaunchSysInfo, SecondValueWithoutTheToolFails)
{
    FakeProgramStarter starter;
    setString(locationKey, "MSINFO", dir.path());
    // When the folder lacks that file, nothing reaches the starter, unlike the first value's path.
    EXPECT_FALSE(launchSysInfo());
    EXPECT_TRUE(starter.started.empty());
}

TEST_F(LaunchSysInfo, NoValueFails)
{
    FakeProgramStarter starter;
    EXPECT_FALSE(launchSysInfo());
    EXPECT_TRUE(starter.started.empty());
    // Both keys were tried, in this order, before failing.
    ASSERT_EQ(reg.opens.size(), 2u);
    EXPECT_EQ(reg.opens[0].keyName, msinfoKey);
    EXPECT_EQ(reg.opens[1].keyName, locationKey);
}

TEST_F(LaunchSysInfo, FirstValueOfAnotherTypeStartsTheEmptyPathAndFails)
{
    reg.setValue(HKEY_LOCAL_MACHINE, msinfoKey, "PATH", {REG_EXPAND_SZ, QByteArray("%x%") + '\0'});
    // GetKeyValue returns true for the REG_EXPAND_SZ value without filling the path, so the second
    // key is never tried and the empty path then fails to start.
    EXPECT_FALSE(launchSysInfo());
    EXPECT_EQ(reg.opens.size(), 1u) << "the second value is read only when the first fails";
}

// The registry this platform has: the first value names an installed
// system-information program, found on PATH.
class DefaultRegistry : public ::testing::Test {
protected:
    // PATH is saved here and restored in TearDown, because the tests replace it with the temporary
    // folder.
    void SetUp() override { m_path = qgetenv("PATH"); }
    void TearDown() override { qputenv("PATH", m_path); }

    QTemporaryDir dir;

private:
    QByteArray m_path;
};

TEST_F(DefaultRegistry, AnswersWithTheProgramFoundOnPath)
{
    const QString program = writeMarkingProgram(dir.filePath(QStringLiteral("hardinfo")));
    qputenv("PATH", QFile::encodeName(dir.path()));
    QString path;
    // With PATH holding only the temporary folder, the built-in answer for the first key's PATH
    // value is the absolute path of the program found there.
    EXPECT_TRUE(GetKeyValue(HKEY_LOCAL_MACHINE, QString::fromLatin1(msinfoKey), QStringLiteral("PATH"), path));
    EXPECT_EQ(path, program);

    // The built-in registry holds no second value, so that read fails and clears the output.
    EXPECT_FALSE(GetKeyValue(HKEY_LOCAL_MACHINE, QString::fromLatin1(locationKey), QStringLiteral("MSINFO"), path));
    EXPECT_TRUE(path.isEmpty());
}

TEST_F(DefaultRegistry, FailsWithoutAProgram)
{
    qputenv("PATH", QFile::encodeName(dir.path()));
    QString path = QStringLiteral("before");
    EXPECT_FALSE(GetKeyValue(HKEY_LOCAL_MACHINE, QString::fromLatin1(msinfoKey), QStringLiteral("PATH"), path));
    EXPECT_TRUE(path.isEmpty());
    // With no program on PATH, launchSysInfo finds no value to start.
    EXPECT_FALSE(launchSysInfo());
}

} // namespace
} // namespace zelvorin
