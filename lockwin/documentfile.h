#pragma once

#include <QByteArray>
#include <QString>

namespace zelvorin {

// The bytes of a text file as text: a byte-order mark names the encoding;
// without one, valid UTF-8 is read as UTF-8 and anything else as code page 936.
QString decodeDocument(const QByteArray &bytes);

// The text in code page 936 when every character survives it, otherwise as
// UTF-8 with a byte-order mark, so that nothing typed is lost.
QByteArray encodeDocument(const QString &text);

struct DocumentRead {
    bool ok = false;
    QString text;
    QString error; // why the file could not be read
};
DocumentRead readDocument(const QString &path);

// Writes the file whole or not at all; returns the reason on failure, else empty.
QString writeDocument(const QString &path, const QString &text);

} // namespace zelvorin
