/*
 * Exercises readWholeFile, writeWholeFile and WholeFileWriter in a fresh temporary folder that
 * each test gets from the fixture. Tests seed files with put, then check the returned bytes or
 * failure text together with what content and entries find on disk afterwards. A passing write
 * must leave exactly the expected files, and a failing one must leave the old bytes and no extra
 * entry. The permission and size-limit cases run in child processes, which keeps signal, limit and
 * user changes out of the test process.
 */
#include "common/wholefile.h"
#include "tests/support/childprocess.h"
#include "tests/support/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace zelvorin;

namespace {

// Each test object owns its own QTemporaryDir, so files from one test never reach another and are
// removed when the test ends.
class WholeFileTest : public ::testing::Test {
protected:
    // Builds a path inside the temporary folder; names may hold subfolders such as "open/old.txt".
    QString path(const char *name) const { return QDir(m_dir.path()).filePath(QString::fromUtf8(name)); }

    // Asserts on the open and on the full byte count, so a test stops at once if a setup file
    // could not be written.
    void put(const char *name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Returns "<missing>" rather than an empty array when the file cannot be opened, so in
    // comparisons a vanished file differs from an emptied one.
    QByteArray content(const char *name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Hidden and System are included so that leftover dot-files, FIFOs or device nodes still show
    // up in the list.
    QStringList entries() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    QTemporaryDir m_dir;
};

TEST_F(WholeFileTest, ReadsARegularFileUpToItsLimit)
{
    put("a.txt", "12345");
    struct Case {
        qint64 limit;
        bool read;
    };
    // A limit far beyond any memory: the read sets aside only what the file holds.
    const qint64 huge = qint64(1) << 40;
    // With the five-byte file, a limit of 5 still reads, so the limit is inclusive; 4 and 0 must
    // refuse with a non-empty error.
    for (const Case c : {Case{5, true}, Case{100, true}, Case{huge, true}, Case{4, false}, Case{0, false}}) {
        const WholeFileRead read = readWholeFile(path("a.txt"), c.limit);
        EXPECT_EQ(read.bytes.has_value(), c.read) << "limit " << c.limit;
        if (c.read)
            EXPECT_EQ(*read.bytes, QByteArray("12345"));
        else
            EXPECT_FALSE(read.error.isEmpty());
    }
}

TEST_F(WholeFileTest, RefusesWhatIsNoRegularFileWithoutBlocking)
{
    ASSERT_EQ(mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("zero")));
    ASSERT_TRUE(QFile::link(path("fifo"), path("tofifo")));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    // A FIFO with no writer, /dev/zero through a link, a link to the FIFO, a folder and a missing
    // name must all fail with a reason; reading the FIFO could block, so the test finishing is
    // part of the check.
    for (const char *name : {"fifo", "zero", "tofifo", "folder", "missing"}) {
        const WholeFileRead read = readWholeFile(path(name), 1 << 20);
        EXPECT_FALSE(read.bytes.has_value()) << name;
        EXPECT_FALSE(read.error.isEmpty()) << name;
    }
}

TEST_F(WholeFileTest, WritesTheWholeFile)
{
    put("a.txt", "old");
    // nullopt means success; any returned string is the failure reason.
    EXPECT_EQ(writeWholeFile(path("a.txt"), "new content"), std::nullopt);
    EXPECT_EQ(content("a.txt"), QByteArray("new content"));
    // Only a.txt remains, so the replacement left no second file behind.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("a.txt")});
}

TEST_F(WholeFileTest, AFailedWriteKeepsTheOldFileAndLeavesNothingElse)
{
    put("a.txt", "old");
    const QByteArray big(100'000, 'x');
    std::optional<QString> replaced;
    std::optional<QString> created;
    {
        // The limit object lives only for this block, so both 100000-byte writes run under the
        // 1000-byte limit and the later checks do not.
        const test::FileSizeLimit limit(1000);
        replaced = writeWholeFile(path("a.txt"), big);
        created = writeWholeFile(path("b.txt"), big);
    }
    EXPECT_TRUE(replaced.has_value());
    EXPECT_TRUE(created.has_value());
    // The replaced file still holds "old" and b.txt was never created, so a failed write neither
    // truncates the target nor leaves a partial file.
    EXPECT_EQ(content("a.txt"), QByteArray("old"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("a.txt")});
}

// Each in a child process that leaves the file-size signal at its default,
// which ends a process that writes past the limit; run as an ordinary user,
// whom permissions bind, and the read-only file as the administrator too,
// whom the system would let write it.
TEST_F(WholeFileTest, AFailedWriteGivesItsReasonInChineseAndKeepsWhatWasThere)
{
    QDir dir(m_dir.path());
    ASSERT_TRUE(dir.mkdir(QStringLiteral("open")) && dir.mkdir(QStringLiteral("locked")) &&
                dir.mkdir(QStringLiteral("unreadable")) && dir.mkdir(QStringLiteral("folder")));
    put("open/old.txt", "old");
    put("open/readonly.txt", "old");
    put("locked/old.txt", "old");
    ASSERT_EQ(mkfifo(QFile::encodeName(path("open/fifo.txt")).constData(), 0666), 0);
    // A device of its own where the rights allow one, so that a fault replaces
    // nothing of the system's; without them /dev/null cannot be replaced either.
    const QString device = path("device");
    // Making a character device needs rights the test may lack; the result only decides whether
    // the link points at the test's own node or at /dev/null.
    const bool ownDevice = mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    ASSERT_TRUE(QFile::link(ownDevice ? device : QStringLiteral("/dev/null"), path("open/device.txt")));
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
                     QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto readAndEnter = readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    // The parent folder loses group and other write, open is writable by all, locked can be
    // entered but not written, and unreadable may only be written and entered by others, so a
    // dropped user can create in it but not list it. open/old.txt is writable by everyone,
    // readonly.txt by none.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), readAndEnter | QFile::WriteOwner) &&
                QFile::setPermissions(path("open"), all) && QFile::setPermissions(path("locked"), readAndEnter) &&
                QFile::setPermissions(path("unreadable"), QFile::WriteOther | QFile::ExeOther) &&
                QFile::setPermissions(path("open/old.txt"),
                                      readOnly | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther) &&
                QFile::setPermissions(path("open/readonly.txt"), readOnly));

    struct Case {
        std::string target;
        bool asAdministrator;
        rlim_t sizeLimit;
        QString reason;
    };
    constexpr rlim_t noLimit = RLIM_INFINITY;
    const QString notRegular = QStringLiteral("不是普通文件");
    const Case cases[] = {
        {"open/old.txt", false, 1000, QStringLiteral("文件超过了系统允许的大小")},
        {"open/new.txt", false, 1000, QStringLiteral("文件超过了系统允许的大小")},
        {"open/readonly.txt", false, noLimit, QStringLiteral("没有权限")},
        {"open/readonly.txt", true, noLimit, QStringLiteral("没有权限")},
        {"open/fifo.txt", false, noLimit, notRegular},
        {"open/fifo.txt", true, noLimit, notRegular},
        {"open/device.txt", true, noLimit, notRegular},
        {"open/" + std::string(256, 'n'), true, noLimit, QStringLiteral("文件名太长")},
        {"locked/new.txt", false, noLimit, QStringLiteral("没有权限")},
        {"folder", false, noLimit, QStringLiteral("这个名称是一个文件夹")},
        {"missing/new.txt", false, noLimit, QStringLiteral("文件夹不存在")},
        // Not a failure: a folder that may be written but not read takes the file.
        {"unreadable/new.txt", false, noLimit, QStringLiteral("written")},
    };
    // Each case runs in a fresh child so the default SIGXFSZ action, the lowered file-size limit
    // and the dropped rights never reach the test process or the next case.
    for (const Case &c : cases) {
        const test::ChildEnd child = test::inChildProcess([&] {
            // With the default action a write past the limit ends the child, so a size case only
            // passes if writeWholeFile reports the failure without the process being ended.
            std::signal(SIGXFSZ, SIG_DFL);
            // A child that cannot give up root returns a text that matches no expected reason, so
            // the case fails instead of silently testing as administrator.
            if (!c.asAdministrator && !test::dropRootRights())
                return std::string("no user to become");
            // Soft limit from the case, hard limit unlimited.
            const rlimit limit{c.sizeLimit, noLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            const std::optional<QString> reason = writeWholeFile(path(c.target.c_str()), QByteArray(100'000, 'x'));
            return reason ? reason->toStdString() : std::string("written");
        });
        // livedOn fails if the child was ended, for instance by the file-size signal; the output
        // is the reason text or "written".
        EXPECT_TRUE(child.livedOn()) << c.target << " ended with status " << child.status;
        EXPECT_EQ(QString::fromStdString(child.output), c.reason) << c.target;
    }
    // The three old files still hold "old", so no failed write replaced them.
    for (const char *old : {"open/old.txt", "open/readonly.txt", "locked/old.txt"})
        EXPECT_EQ(content(old), QByteArray("old")) << old;
    // ReadUser and WriteUser depend on who runs the check, so they are masked out and only the
    // owner, group and other bits are compared with readOnly.
    EXPECT_EQ(QFile::permissions(path("open/readonly.txt")) & ~(QFile::ReadUser | QFile::WriteUser), readOnly);
    struct stat status {};
    // lstat shows the FIFO is still a FIFO and stat through the link shows the device is still a
    // character device, so neither was replaced by a regular file.
    EXPECT_TRUE(lstat(QFile::encodeName(path("open/fifo.txt")).constData(), &status) == 0 && S_ISFIFO(status.st_mode));
    EXPECT_TRUE(stat(QFile::encodeName(path("open/device.txt")).constData(), &status) == 0 && S_ISCHR(status.st_mode));
    const auto everything = QDir::Files | QDir::Hidden | QDir::System;
    // No temporary or too-long entry remains in open, and locked holds only its old file.
    EXPECT_EQ(QDir(path("open")).entryList(everything),
              QStringList({QStringLiteral("device.txt"), QStringLiteral("fifo.txt"), QStringLiteral("old.txt"),
                           QStringLiteral("readonly.txt")}));
    EXPECT_EQ(QDir(path("locked")).entryList(everything), QStringList{QStringLiteral("old.txt")});
    // Rights are restored before the last listing so the unreadable folder can be read and the
    // temporary folder removed afterwards.
    QFile::setPermissions(m_dir.path(), all);
    QFile::setPermissions(path("locked"), all);
    QFile::setPermissions(path("unreadable"), all);
    EXPECT_EQ(QDir(path("unreadable")).entryList(everything), QStringList{QStringLiteral("new.txt")});
}

// The longest name a file system allows (255 bytes here) leaves no room to
// make a temporary name of it.
TEST_F(WholeFileTest, AFileOfTheLongestNameIsReplacedAndCreated)
{
    const std::string longest(255, 'a');
    // 251 bytes of b, one dot and the three bytes of 汉 make 255 bytes, the same limit reached with
    // a multi-byte character.
    const std::string alsoLongest = std::string(251, 'b') + ".汉"; // 汉 takes three bytes
    put(longest.c_str(), "old");
    EXPECT_EQ(writeWholeFile(path(longest.c_str()), "new"), std::nullopt);
    EXPECT_EQ(writeWholeFile(path(alsoLongest.c_str()), "created"), std::nullopt);
    EXPECT_EQ(content(longest.c_str()), QByteArray("new"));
    EXPECT_EQ(content(alsoLongest.c_str()), QByteArray("created"));
    // Only the two long names are listed, so neither write left a temporary file.
    EXPECT_EQ(entries(), QStringList({QString::fromStdString(longest), QString::fromStdString(alsoLongest)}));
}

TEST_F(WholeFileTest, ALinkIsFollowedAndAReplacedFileKeepsItsPermissions)
{
    put("a.txt", "old");
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path("a.txt"), permissions));
    ASSERT_TRUE(QFile::link(path("a.txt"), path("link.txt")));
    // The write goes through link.txt; the link must stay a link while a.txt takes the new bytes.
    EXPECT_EQ(writeWholeFile(path("link.txt"), "new"), std::nullopt);
    EXPECT_TRUE(QFileInfo(path("link.txt")).isSymLink());
    EXPECT_EQ(content("a.txt"), QByteArray("new"));
    // With the user bits masked as above, a.txt keeps owner read and write plus group read after
    // being replaced.
    EXPECT_EQ(QFile::permissions(path("a.txt")) & ~(QFile::ReadUser | QFile::WriteUser), permissions);
}

TEST_F(WholeFileTest, AWriterLeftWithoutCommitLeavesTheOldFile)
{
    put("a.txt", "old");
    {
        // The writer goes out of scope after write without being committed, so the new bytes must
        // be dropped and no other entry left.
        WholeFileWriter writer(path("a.txt"));
        EXPECT_TRUE(writer.write("new"));
    }
    EXPECT_EQ(content("a.txt"), QByteArray("old"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("a.txt")});
}

} // namespace
