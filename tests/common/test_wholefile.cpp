#include "common/wholefile.h"
#include "tests/support/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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

TEST_F(WholeFileTest, AnUnwritableFolderGivesItsReason)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    put("a.txt", "old");
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const std::optional<QString> reason = writeWholeFile(path("a.txt"), "new");
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(reason.has_value());
    EXPECT_FALSE(reason->isEmpty());
    EXPECT_EQ(content("a.txt"), QByteArray("old"));
}

} // namespace
