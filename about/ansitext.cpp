#include "ansitext.h"

#include "common/codepage.h"

#include <QFile>

namespace zelvorin {
namespace {

bool isLeadByte(quint8 byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

} // namespace

QString ansiToText(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        quint16 value = quint8(bytes[i]);
        if (isLeadByte(value) && i + 1 < bytes.size())
            value = quint16(value << 8 | quint8(bytes[++i]));
        const AnsiChar &c = ansiCharUnits(value);
        text.append(reinterpret_cast<const QChar *>(c.units), c.length);
    }
    return text;
}

QByteArray textToAnsi(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar unit : text) {
        const auto code = quint16(ansiCode(unit.unicode()));
        if (code > 0xFF)
            bytes.append(char(code >> 8));
        bytes.append(char(code & 0xFF));
    }
    return bytes;
}

QString readAnsiFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return ansiToText(file.readAll());
}

} // namespace zelvorin
