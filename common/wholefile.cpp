#include "common/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    const bool limited = maxBytes != NoSizeLimit;
    // The file may grow between the look and the read: read one byte past
    // the limit to see whether it was passed.
    QByteArray bytes;
    if (!limited || info.size() <= maxBytes)
        bytes = limited ? file.read(maxBytes + 1) : file.readAll();
    if (file.error() != QFileDevice::NoError) {
        read.error = file.errorString();
        return read;
    }
    if (limited && (info.size() > maxBytes || bytes.size() > maxBytes)) {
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
