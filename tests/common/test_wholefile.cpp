#include "common/wholefile.h"
#include "tests/support/childprocess.h"
#include "tests/support/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zelvorin;

namespace {

class WholeFileTest : public ::testing::Test {
protected:
    QString path(const char *name) const { return QDir(m_dir.path()).filePath(QString::fromLatin1(name)); }

    void put(const char *name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray content(const char *name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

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
    for (const char *name : {"fifo", "zero", "tofifo", "folder", "missing"}) {
        const WholeFileRead read = readWholeFile(path(name), 1 << 20);
        EXPECT_FALSE(read.bytes.has_value()) << name;
        EXPECT_FALSE(read.error.isEmpty()) << name;
    }
}

TEST_F(WholeFileTest, WritesTheWholeFile)
{
    put("a.txt", "old");
    EXPECT_EQ(writeWholeFile(path("a.txt"), "new content"), std::nullopt);
    EXPECT_EQ(content("a.txt"), QByteArray("new content"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("a.txt")});
}

TEST_F(WholeFileTest, AFailedWriteKeepsTheOldFileAndLeavesNothingElse)
{
    put("a.txt", "old");
    const QByteArray big(100'000, 'x');
    std::optional<QString> replaced;
    std::optional<QString> created;
    {
        const test::FileSizeLimit limit(1000);
        replaced = writeWholeFile(path("a.txt"), big);
        created = writeWholeFile(path("b.txt"), big);
    }
    EXPECT_TRUE(replaced.has_value());
    EXPECT_TRUE(created.has_value());
    EXPECT_EQ(content("a.txt"), QByteArray("old"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("a.txt")});
}

// Each in a child process that leaves the file-size signal at its default,
// which ends a process that writes past the limit; run as an ordinary user,
// whom permissions bind.
TEST_F(WholeFileTest, AFailedWriteGivesItsReasonInChineseAndTheProcessLivesOn)
{
    QDir dir(m_dir.path());
    ASSERT_TRUE(dir.mkdir(QStringLiteral("open")) && dir.mkdir(QStringLiteral("locked")) &&
                dir.mkdir(QStringLiteral("folder")));
    put("open/old.txt", "old");
    put("open/readonly.txt", "old");
    put("locked/old.txt", "old");
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
                     QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto readAndEnter = readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), readAndEnter | QFile::WriteOwner) &&
                QFile::setPermissions(path("open"), all) && QFile::setPermissions(path("locked"), readAndEnter) &&
                QFile::setPermissions(path("open/old.txt"),
                                      readOnly | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther) &&
                QFile::setPermissions(path("open/readonly.txt"), readOnly));

    struct Case {
        const char *target;
        rlim_t sizeLimit;
        QString reason;
    };
    constexpr rlim_t noLimit = RLIM_INFINITY;
    const Case cases[] = {
        {"open/old.txt", 1000, QStringLiteral("文件超过了系统允许的大小")},
        {"open/new.txt", 1000, QStringLiteral("文件超过了系统允许的大小")},
        {"open/readonly.txt", noLimit, QStringLiteral("没有权限")},
        {"locked/new.txt", noLimit, QStringLiteral("没有权限")},
        {"folder", noLimit, QStringLiteral("这个名称是一个文件夹")},
        {"missing/new.txt", noLimit, QStringLiteral("文件夹不存在")},
    };
    for (const Case &c : cases) {
        const test::ChildEnd child = test::inChildProcess([&] {
            std::signal(SIGXFSZ, SIG_DFL);
            if (!test::dropRootRights())
                return std::string("no user to become");
            const rlimit limit{c.sizeLimit, noLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            const std::optional<QString> reason = writeWholeFile(path(c.target), QByteArray(100'000, 'x'));
            return reason ? reason->toStdString() : std::string("written");
        });
        EXPECT_TRUE(child.livedOn()) << c.target << " ended with status " << child.status;
        EXPECT_EQ(QString::fromStdString(child.output), c.reason) << c.target;
    }
    for (const char *old : {"open/old.txt", "open/readonly.txt", "locked/old.txt"})
        EXPECT_EQ(content(old), QByteArray("old")) << old;
    EXPECT_EQ(QDir(path("open")).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("old.txt"), QStringLiteral("readonly.txt")}));
    EXPECT_EQ(QDir(path("locked")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.txt")});
    QFile::setPermissions(m_dir.path(), all);
    QFile::setPermissions(path("locked"), all);
}

TEST_F(WholeFileTest, ALinkIsFollowedAndAReplacedFileKeepsItsPermissions)
{
    put("a.txt", "old");
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path("a.txt"), permissions));
    ASSERT_TRUE(QFile::link(path("a.txt"), path("link.txt")));
    EXPECT_EQ(writeWholeFile(path("link.txt"), "new"), std::nullopt);
    EXPECT_TRUE(QFileInfo(path("link.txt")).isSymLink());
    EXPECT_EQ(content("a.txt"), QByteArray("new"));
    EXPECT_EQ(QFile::permissions(path("a.txt")) & ~(QFile::ReadUser | QFile::WriteUser), permissions);
}

TEST_F(WholeFileTest, AWriterLeftWithoutCommitLeavesTheOldFile)
{
    put("a.txt", "old");
    {
        WholeFileWriter writer(path("a.txt"));
        EXPECT_TRUE(writer.write("new"));
    }
    EXPECT_EQ(content("a.txt"), QByteArray("old"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("a.txt")});
}

} // namespace
