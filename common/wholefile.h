#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace zelvorin {

// Reading and writing a file in one piece, for the files a user or a settings
// line names: nothing half-written is ever left behind, and nothing that is
// not an ordinary file (a FIFO, a device, a link to one) is ever read.

struct WholeFileRead {
    std::optional<QByteArray> bytes; // empty when the file could not be read
    QString error;                   // why, when it could not
};

// The bytes of the regular file at `path`. A file longer than `maxBytes` is
// refused whole rather than read in part, and no more than that is read.
WholeFileRead readWholeFile(const QString &path, qint64 maxBytes);

// Writes `bytes` as the whole content of `path` through a temporary file
// renamed over the old one. On any failure (open, write, flush or commit) the
// old file stays as it was, no temporary file remains, and the reason comes back.
std::optional<QString> writeWholeFile(const QString &path, const QByteArray &bytes);

} // namespace zelvorin
