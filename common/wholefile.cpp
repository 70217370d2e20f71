#include "common/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace zelvorin {

WholeFileRead readWholeFile(const QString &path, qint64 maxBytes)
{
    WholeFileRead read;
    // isFile() follows links, so a link to a FIFO or a device is refused too;
    // reading either would block for good or never end.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        read.error = QStringLiteral("不是普通文件");
        return read;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.error = file.errorString();
        return read;
    }
    // read() sets aside all it is asked for, so it is asked for what the
    // file holds and one byte more; only a file that grew between the look
    // and the read is read on, a piece at a time, up to one byte past the
    // limit to see whether it was passed.
    QByteArray bytes;
    if (info.size() <= maxBytes) {
        bytes = file.read(info.size() + 1);
        while (bytes.size() > info.size() && bytes.size() <= maxBytes) {
            const QByteArray more = file.read(std::min<qint64>(maxBytes + 1 - bytes.size(), 1 << 20));
            if (more.isEmpty())
                break;
            bytes += more;
        }
    }
    if (file.error() != QFileDevice::NoError) {
        read.error = file.errorString();
        return read;
    }
    if (info.size() > maxBytes || bytes.size() > maxBytes) {
        read.error = QStringLiteral("文件太大");
        return read;
    }
    read.bytes = std::move(bytes);
    return read;
}

std::optional<QString> writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // QSaveFile buffers: a short write may only show at flush(), and commit()
    // would still put the cut-short file in place, so every step is checked.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace zelvorin
