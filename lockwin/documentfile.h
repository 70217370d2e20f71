#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

namespace zelvorin {

struct DecodedDocument {
    QString text;
    // The offset of the first byte that the reading could not take (shown as
    // U+FFFD, which saving then writes in its place); nothing when every byte read.
    std::optional<qsizetype> firstUnreadByte;
};

// The bytes of a file as the document's text. An RTF file (it begins with
// "{\rtf") gives the words it shows. Otherwise a byte-order mark names the
// encoding; without one the bytes are UTF-8 only when they are valid UTF-8
// and hold a character of three or four bytes, as every UTF-8 text with
// Chinese does, and code page 936 in every other case: two-byte Chinese in
// code page 936 is often valid UTF-8 too ("系统" is CF B5 CD B3). Bytes that
// code page 936 cannot read but GB18030 reads whole are GB18030; when
// neither reads them whole, the one that leaves fewer of them unread wins.
// A lone half of a surrogate pair in UTF-16 or UTF-32 shows as U+FFFD.
DecodedDocument decodeDocument(const QByteArray &bytes);

// The text in bytes that decodeDocument reads back as the same text: code
// page 936 when it carries every character and its bytes cannot be taken
// for anything else, otherwise UTF-8 with a byte-order mark, or UTF-16 with
// one for a text that would open as rich text; a lone half of a surrogate
// pair is written as U+FFFD. The bytes go to `put` a piece at a time, so
// that no copy of the whole text is made; `put` gives false to stop.
void encodeDocument(QStringView text, const std::function<bool(QByteArrayView)> &put);

struct DocumentRead {
    std::optional<DecodedDocument> document; // empty when the file could not be read
    QString error;                           // why, when it could not
};
// Reads only regular files, so a FIFO or a device never blocks or floods the window.
DocumentRead readDocument(const QString &path);

// Writes the file whole or not at all; the reason when it could not.
std::optional<QString> writeDocument(const QString &path, QStringView text);

} // namespace zelvorin
