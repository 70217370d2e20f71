#include "lockwin/documentfile.h"

#include "common/codepage.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <optional>

namespace zelvorin {
namespace {

// The code page 936 bytes of the text, or nothing when a character would not come back.
std::optional<QByteArray> encodeCp936(const QString &text)
{
    QByteArray bytes = textToAnsi(text);
    if (ansiToText(bytes) != text)
        return std::nullopt;
    return bytes;
}

} // namespace

QString decodeDocument(const QByteArray &bytes)
{
    if (const auto encoding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*encoding);
        return decoder(bytes);
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return ansiToText(bytes);
}

QByteArray encodeDocument(const QString &text)
{
    if (std::optional<QByteArray> bytes = encodeCp936(text))
        return *bytes;
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

DocumentRead readDocument(const QString &path)
{
    QFile file(path);
    DocumentRead read;
    if (!file.open(QIODevice::ReadOnly)) {
        read.error = file.errorString();
        return read;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        read.error = file.errorString();
        return read;
    }
    read.ok = true;
    read.text = decodeDocument(bytes);
    return read;
}

QString writeDocument(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.write(encodeDocument(text));
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace zelvorin
