#include "lockwin/documentfile.h"

#include "common/codepage.h"
#include "common/wholefile.h"
#include "lockwin/rtftext.h"

#include <QStringDecoder>
#include <algorithm>
#include <limits>

namespace zelvorin {
namespace {

// The editor counts positions in int, so no longer text could be shown.
constexpr qint64 largestDocumentFile = std::numeric_limits<int>::max();

// The code page 936 bytes of the text, or nothing when a character would not come back.
std::optional<QByteArray> encodeCp936(const QString &text)
{
    QByteArray bytes = textToAnsi(text);
    if (ansiToText(bytes) != text)
        return std::nullopt;
    return bytes;
}

// In valid UTF-8 a byte from E0 on begins a character of three or four bytes.
bool hasLongUtf8Lead(const QByteArray &bytes)
{
    return std::any_of(bytes.cbegin(), bytes.cend(), [](char byte) { return quint8(byte) >= 0xE0; });
}

} // namespace

QString decodeDocument(const QByteArray &bytes)
{
    if (isRtf(bytes))
        return rtfText(bytes);
    if (const auto encoding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*encoding);
        return decoder(bytes);
    }
    if (hasLongUtf8Lead(bytes)) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = utf8(bytes);
        if (!utf8.hasError())
            return text;
    }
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
    WholeFileRead file = readWholeFile(path, largestDocumentFile);
    if (!file.bytes)
        return {std::nullopt, file.error};
    return {decodeDocument(*file.bytes), QString()};
}

std::optional<QString> writeDocument(const QString &path, const QString &text)
{
    return writeWholeFile(path, encodeDocument(text));
}

} // namespace zelvorin
