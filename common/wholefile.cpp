#include "common/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvorin {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// How many more bytes a file may grow to at `offset` under the process's
// file-size limit. Writing at the limit raises SIGXFSZ, which ends a process
// that has not ignored it, so the writer stops short of it and fails instead.
qint64 roomUnderSizeLimit(qint64 offset)
{
    constexpr qint64 unlimited = std::numeric_limits<qint64>::max();
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > rlim_t(unlimited))
        return unlimited;
    return std::max<qint64>(0, qint64(limit.rlim_cur) - offset);
}

// Short, so that it fits wherever the target's name does.
QByteArray temporaryName()
{
    return ".zelvorin-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
}

// Why something that exists under a name is not a file to read or replace.
QString notRegularFileReason(const struct stat &status)
{
    return S_ISDIR(status.st_mode) ? fileErrorReason(EISDIR) : QStringLiteral("不是普通文件");
}

} // namespace

QString fileErrorReason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间不足");
    case EFBIG:
        return QStringLiteral("文件超过了系统允许的大小");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有权限");
    case EROFS:
        return QStringLiteral("所在的文件系统是只读的");
    case EISDIR:
        return QStringLiteral("这个名称是一个文件夹");
    case ENOENT:
        return QStringLiteral("文件夹不存在");
    case ENOTDIR:
        return QStringLiteral("路径中有一项不是文件夹");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    default:
        return QStringLiteral("系统错误,错误号为%1").arg(error);
    }
}

WholeFileRead readWholeFile(const QString &path, qint64 maxBytes)
{
    WholeFileRead read;
    // Without waiting: opening a FIFO for reading would block until a writer came.
    const Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
        read.error = errno == ENOENT ? QStringLiteral("文件不存在") : fileErrorReason(errno);
        return read;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        read.error = fileErrorReason(errno);
        return read;
    }
    // Reading a FIFO would block for good and a device such as /dev/zero never end.
    if (!S_ISREG(status.st_mode)) {
        read.error = notRegularFileReason(status);
        return read;
    }
    // Room for what the file holds and one byte more, to see whether it grew
    // since; only a file that grew is read on, a piece at a time, up to one
    // byte past the limit to see whether it was passed.
    QByteArray bytes(std::min<qint64>(status.st_size, maxBytes) + 1, Qt::Uninitialized);
    qint64 filled = 0;
    while (filled <= maxBytes) {
        if (filled == bytes.size())
            bytes.resize(std::min<qint64>(maxBytes + 1, filled + (1 << 20)));
        const ssize_t got = ::read(file.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            read.error = fileErrorReason(errno);
            return read;
        }
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > maxBytes) {
        read.error = QStringLiteral("文件太大");
        return read;
    }
    bytes.truncate(filled);
    read.bytes = std::move(bytes);
    return read;
}

WholeFileWriter::WholeFileWriter(const QString &path)
{
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.isSymLink() && info.exists() ? info.canonicalFilePath() : path);
    if (target.isEmpty()) {
        fail(ENOENT);
        return;
    }
    struct stat old {};
    const bool replacing = ::stat(target.constData(), &old) == 0;
    if (!replacing && errno != ENOENT) {
        fail(errno);
        return;
    }
    // Renaming over a FIFO or a device would put a file in its place, and
    // over a read-only file undo what its owner decided, although either
    // succeeds wherever the folder may be written; the administrator, whom
    // the system lets write any file, is held to the permissions too.
    if (replacing && !S_ISREG(old.st_mode)) {
        m_failure = notRegularFileReason(old);
        return;
    }
    if (replacing && (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        fail(EACCES);
        return;
    }
    if (replacing && ::access(target.constData(), W_OK) != 0) {
        fail(errno);
        return;
    }
    const qsizetype slash = target.lastIndexOf('/');
    m_name = target.sliced(slash + 1);
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.first(slash);
    m_folder = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that may be written but not read takes the file all the
    // same; only its sync is then out of reach.
    if (m_folder < 0 && errno == EACCES)
        m_folder = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0) {
        fail(errno);
        return;
    }
    do {
        m_temporary = temporaryName();
        // A new file gets the usual permissions less the process's umask; a
        // replacement those of the file it replaces.
        m_fd = ::openat(m_folder, m_temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (m_fd < 0 && errno == EEXIST);
    if (m_fd < 0) {
        fail(errno);
        m_temporary.clear();
        return;
    }
    if (replacing && ::fchmod(m_fd, old.st_mode & 07777) != 0)
        fail(errno);
}

WholeFileWriter::~WholeFileWriter()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temporary.isEmpty())
        ::unlinkat(m_folder, m_temporary.constData(), 0);
    // Only read, so closing it has nothing to report.
    if (m_folder >= 0)
        ::close(m_folder);
}

void WholeFileWriter::fail(int error)
{
    if (!m_failure)
        m_failure = fileErrorReason(error);
}

bool WholeFileWriter::write(QByteArrayView piece)
{
    while (!m_failure && !piece.isEmpty()) {
        const qint64 room = roomUnderSizeLimit(m_written);
        if (room == 0) {
            fail(EFBIG);
            break;
        }
        const ssize_t written = ::write(m_fd, piece.data(), size_t(std::min<qint64>(piece.size(), room)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            fail(written < 0 ? errno : EIO);
            break;
        }
        m_written += written;
        piece = piece.sliced(written);
    }
    return !m_failure;
}

std::optional<QString> WholeFileWriter::commit()
{
    if (!m_failure && ::fsync(m_fd) != 0)
        fail(errno);
    if (m_fd >= 0 && ::close(m_fd) != 0)
        fail(errno);
    m_fd = -1;
    if (!m_failure && ::renameat(m_folder, m_temporary.constData(), m_folder, m_name.constData()) != 0)
        fail(errno);
    if (m_failure && !m_temporary.isEmpty())
        ::unlinkat(m_folder, m_temporary.constData(), 0);
    m_temporary.clear();
    // The new name survives a power cut only once the folder is on the disk
    // too. Nothing more can be done where the file system cannot sync a
    // folder (EINVAL) or the user may not read it (EBADF, opened only as a path).
    if (!m_failure && ::fsync(m_folder) != 0 && errno != EINVAL && errno != EBADF)
        fail(errno);
    return m_failure;
}

std::optional<QString> writeWholeFile(const QString &path, QByteArrayView bytes)
{
    WholeFileWriter file(path);
    file.write(bytes);
    return file.commit();
}

} // namespace zelvorin
