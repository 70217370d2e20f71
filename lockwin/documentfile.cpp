#include "lockwin/documentfile.h"

#include "common/codepage.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <optional>

namespace zelvorin {
namespace {

bool isLeadByte(quint8 byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

QString decodeCp936(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const quint8 byte = quint8(bytes[i]);
        if (byte < 0x80) {
            text.append(QChar(byte));
            continue;
        }
        quint16 value = byte;
        if (isLeadByte(byte) && i + 1 < size)
            value = quint16(byte << 8 | quint8(bytes[++i]));
        const AnsiChar &c = ansiCharUnits(value);
        text.append(reinterpret_cast<const QChar *>(c.units), c.length);
    }
    return text;
}

// The code page 936 bytes of the text, or nothing when a character would not come back.
std::optional<QByteArray> encodeCp936(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar unit : text) {
        const qint16 code = ansiCode(unit.unicode());
        const AnsiChar &back = ansiCharUnits(quint16(code));
        if (back.length != 1 || back.units[0] != unit.unicode())
            return std::nullopt;
        if (code < 0 || code > 0xFF)
            bytes.append(char(quint16(code) >> 8));
        bytes.append(char(code & 0xFF));
    }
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
    return decodeCp936(bytes);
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
