#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace zelvorin {

// Reading and writing a file in one piece, for the files a user or a settings
// line names: nothing half-written is ever left behind, and nothing that is
// not an ordinary file (a FIFO, a device, a link to one) is ever read. Every
// failure comes back as a reason in words a user reads, never the system's or
// Qt's English text.

// Why a file could not be read or written, from the system's error number.
QString fileErrorReason(int error);

struct WholeFileRead {
    std::optional<QByteArray> bytes; // empty when the file could not be read
    QString error;                   // why, when it could not
};

// The bytes of the regular file at `path`. A file longer than `maxBytes` is
// refused whole rather than read in part, and no more than that is read.
WholeFileRead readWholeFile(const QString &path, qint64 maxBytes);

// Writes the whole content of a file, piece by piece, into a temporary file
// of a short name of its own beside it that commit() renames over the old
// one, so that any name the file system allows can be written. Until then,
// and after any failure, the old file stays as it was; no temporary file
// outlives the writer. A link is followed, so that the file it names is
// replaced. What it would not keep is refused and left as it is: a target
// that is not a regular file (a FIFO, a device, a link to one) and a file
// whose permissions let nobody write it, even for a user the system lets
// write anything. A write that would pass the process's file-size limit
// fails like one on a full disk, without raising the signal that would end
// the process. The new content is on the disk when commit() succeeds, and
// its name too wherever the user may read the folder; should the folder
// fail to reach the disk after the rename, the new content is in place but
// the failure is reported all the same.
class WholeFileWriter {
public:
    explicit WholeFileWriter(const QString &path);
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter &) = delete;
    WholeFileWriter &operator=(const WholeFileWriter &) = delete;

    // False once anything has failed; later pieces are then passed over.
    bool write(QByteArrayView piece);
    // Puts the new content in place; the reason when anything failed. Once only.
    std::optional<QString> commit();

private:
    void fail(int error);

    QByteArray m_name;      // the target's name in its folder
    QByteArray m_temporary; // the temporary file's name there; empty when there is none to remove
    int m_folder = -1;
    int m_fd = -1;
    qint64 m_written = 0;
    std::optional<QString> m_failure; // the reason of the first failure
};

// Writes `bytes` as the whole content of `path`, as WholeFileWriter does.
std::optional<QString> writeWholeFile(const QString &path, QByteArrayView bytes);

} // namespace zelvorin
