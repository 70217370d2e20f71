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

QByteArray temporaryName(const QByteArray &target)
{
    return target + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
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
        read.error = S_ISDIR(status.st_mode) ? fileErrorReason(EISDIR) : QStringLiteral("不是普通文件");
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
    m_target = QFile::encodeName(info.isSymLink() && info.exists() ? info.canonicalFilePath() : path);
    if (m_target.isEmpty()) {
        m_error = ENOENT;
        return;
    }
    struct stat old {};
    const bool replacing = ::stat(m_target.constData(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) {
        m_error = EISDIR;
        return;
    }
    // A file its owner made read-only is kept as it is, although renaming
    // over it would succeed wherever the folder may be written.
    if (replacing && ::access(m_target.constData(), W_OK) != 0) {
        m_error = errno;
        return;
    }
    do {
        m_temporary = temporaryName(m_target);
        // A new file gets the usual permissions less the process's umask; a
        // replacement those of the file it replaces.
        m_fd = ::open(m_temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (m_fd < 0 && errno == EEXIST);
    if (m_fd < 0) {
        m_error = errno;
        m_temporary.clear();
        return;
    }
    if (replacing)
        ::fchmod(m_fd, old.st_mode & 07777);
}

WholeFileWriter::~WholeFileWriter()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
}

bool WholeFileWriter::write(QByteArrayView piece)
{
    while (m_error == 0 && !piece.isEmpty()) {
        const qint64 room = roomUnderSizeLimit(m_written);
        if (room == 0) {
            m_error = EFBIG;
            break;
        }
        const ssize_t written = ::write(m_fd, piece.data(), size_t(std::min<qint64>(piece.size(), room)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            m_error = written < 0 ? errno : EIO;
            break;
        }
        m_written += written;
        piece = piece.sliced(written);
    }
    return m_error == 0;
}

std::optional<QString> WholeFileWriter::commit()
{
    if (m_error == 0 && ::fsync(m_fd) != 0)
        m_error = errno;
    if (m_fd >= 0 && ::close(m_fd) != 0 && m_error == 0)
        m_error = errno;
    m_fd = -1;
    if (m_error == 0 && ::rename(m_temporary.constData(), m_target.constData()) != 0)
        m_error = errno;
    if (m_error != 0 && !m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
    return m_error == 0 ? std::nullopt : std::optional<QString>(fileErrorReason(m_error));
}

std::optional<QString> writeWholeFile(const QString &path, QByteArrayView bytes)
{
    WholeFileWriter file(path);
    file.write(bytes);
    return file.commit();
}

} // namespace zelvorin
