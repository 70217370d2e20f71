#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace zelvorin {

// The bytes of a file as the document's text. An RTF file (it begins with
// "{\rtf") gives the words it shows. Otherwise a byte-order mark names the
// encoding; without one the bytes are UTF-8 only when they are valid UTF-8
// and hold a character of three or four bytes, as every UTF-8 text with
// Chinese does, and code page 936 in every other case: two-byte Chinese in
// code page 936 is often valid UTF-8 too ("系统" is CF B5 CD B3).
QString decodeDocument(const QByteArray &bytes);

// The text in code page 936 when every character survives it, otherwise as
// UTF-8 with a byte-order mark, so that nothing typed is lost.
QByteArray encodeDocument(const QString &text);

struct DocumentRead {
    std::optional<QString> text; // empty when the file could not be read
    QString error;               // why, when it could not
};
// Reads only regular files, so a FIFO or a device never blocks or floods the window.
DocumentRead readDocument(const QString &path);

// Writes the file whole or not at all; the reason when it could not.
std::optional<QString> writeDocument(const QString &path, const QString &text);

} // namespace zelvorin
