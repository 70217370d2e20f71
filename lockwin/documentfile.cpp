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

// Pieces of a text small enough to cost nothing beside it, and never cut
// between the two halves of a surrogate pair. Stops when `take` gives false.
void forEachPiece(QStringView text, const std::function<bool(QStringView)> &take)
{
    constexpr qsizetype pieceLength = 1 << 16;
    for (qsizetype from = 0; from < text.size();) {
        qsizetype length = std::min(pieceLength, text.size() - from);
        if (from + length < text.size() && text[from + length - 1].isHighSurrogate())
            ++length;
        if (!take(text.sliced(from, length)))
            return;
        from += length;
    }
}

// Whether every character comes back from code page 936 as it went. No
// single byte the code page gives is a lead byte, so the bytes of each code
// unit read back alone, and each unit can be checked by itself.
bool survivesCodePage936(QStringView text)
{
    const std::array<qint16, 65536> &codes = ansiCodes();
    return std::all_of(text.begin(), text.end(), [&codes](QChar unit) {
        const AnsiChar &back = ansiCharUnits(quint16(codes[unit.unicode()]));
        return back.length == 1 && back.units[0] == unit.unicode();
    });
}

// The converter's name for the encoding that a byte-order mark names.
const char *markedEncoding(QStringConverter::Encoding encoding)
{
    switch (encoding) {
    case QStringConverter::Utf16:
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
        return "UTF-16";
    case QStringConverter::Utf32:
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        return "UTF-32";
    default:
        return "UTF-8";
    }
}

// In valid UTF-8 a byte from E0 on begins a character of three or four bytes.
bool hasLongUtf8Lead(const QByteArray &bytes)
{
    return std::any_of(bytes.cbegin(), bytes.cend(), [](char byte) { return quint8(byte) >= 0xE0; });
}

} // namespace

DecodedDocument decodeDocument(const QByteArray &bytes)
{
    if (isRtf(bytes)) {
        RtfDocument rtf = rtfText(bytes);
        return {std::move(rtf.text), rtf.firstUnreadByte};
    }
    if (const auto encoding = QStringConverter::encodingForData(bytes)) {
        // Stateless, so that a character cut off at the end shows instead of vanishing.
        QStringDecoder decoder(*encoding, QStringConverter::Flag::Stateless);
        QString text = decoder(bytes);
        return {std::move(text), firstUnreadableByte(bytes, markedEncoding(*encoding))};
    }
    if (hasLongUtf8Lead(bytes)) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = utf8(bytes);
        if (!utf8.hasError())
            return {std::move(text), std::nullopt};
    }
    QString text = ansiToText(bytes);
    // Code page 936 has no character U+FFFD: it stands only for bytes that the code page cannot read.
    if (!text.contains(QChar::ReplacementCharacter))
        return {std::move(text), std::nullopt};
    if (std::optional<QString> gb18030 = gb18030ToText(bytes))
        return {std::move(*gb18030), std::nullopt};
    return {std::move(text), firstUnreadableByte(bytes, "windows-936-2000")};
}

void encodeDocument(QStringView text, const std::function<bool(QByteArrayView)> &put)
{
    if (survivesCodePage936(text)) {
        forEachPiece(text, [&put](QStringView piece) { return put(textToAnsi(piece)); });
        return;
    }
    if (put(QByteArrayView("\xEF\xBB\xBF", 3)))
        forEachPiece(text, [&put](QStringView piece) { return put(piece.toUtf8()); });
}

DocumentRead readDocument(const QString &path)
{
    WholeFileRead file = readWholeFile(path, largestDocumentFile);
    if (!file.bytes)
        return {std::nullopt, file.error};
    return {decodeDocument(*file.bytes), QString()};
}

std::optional<QString> writeDocument(const QString &path, QStringView text)
{
    WholeFileWriter file(path);
    encodeDocument(text, [&file](QByteArrayView piece) { return file.write(piece); });
    return file.commit();
}

} // namespace zelvorin
