#include "lockwin/documentfile.h"

#include "common/codepage.h"
#include "common/wholefile.h"
#include "lockwin/rtftext.h"

#include <QStringDecoder>
#include <QStringEncoder>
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

// In valid UTF-8 a byte from E0 on begins a character of three or four bytes.
bool isLongUtf8Lead(quint8 byte)
{
    return byte >= 0xE0;
}

bool hasLongUtf8Lead(const QByteArray &bytes)
{
    return std::any_of(bytes.cbegin(), bytes.cend(), [](char byte) { return isLongUtf8Lead(quint8(byte)); });
}

// Follows bytes one at a time to tell whether the reading below would take
// them for UTF-8: valid UTF-8 as Qt's decoder judges it (the standard's
// table: no overlong form, no surrogate, nothing past U+10FFFF, no character
// cut off at the end) with a byte of a long lead among them.
class Utf8Judge {
public:
    void take(quint8 byte)
    {
        m_longLead = m_longLead || isLongUtf8Lead(byte);
        if (!m_valid)
            return;
        if (m_pending > 0) {
            m_valid = byte >= m_low && byte <= m_high;
            --m_pending;
            m_low = 0x80;
            m_high = 0xBF;
            return;
        }
        if (byte < 0x80)
            return;
        m_valid = byte >= 0xC2 && byte <= 0xF4;
        m_pending = byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
        m_low = byte == 0xE0 ? 0xA0 : byte == 0xF0 ? 0x90 : 0x80;
        m_high = byte == 0xED ? 0x9F : byte == 0xF4 ? 0x8F : 0xBF;
    }
    bool takenForUtf8() const { return m_valid && m_pending == 0 && m_longLead; }

private:
    int m_pending = 0;   // continuation bytes still due
    quint8 m_low = 0x80; // the range the next of them must lie in
    quint8 m_high = 0xBF;
    bool m_valid = true;
    bool m_longLead = false;
};

// Whether the text's bytes in code page 936 read back as the text. Every
// code unit must come back from its code (no single byte the code page gives
// is a lead byte, so each unit's bytes read back alone), and the bytes must
// not be taken for another encoding: U+F8F5 is the single byte FF, so
// U+F8F5 U+FA0C (兀) begins like a UTF-16 mark (FF FE 40), "锘靠" is a UTF-8 mark and
// more (EF BB BF BF), and "锟斤拷" is valid UTF-8 (EF BF BD EF BF BD). The
// bytes are followed from the code table as they would be written, and never made.
bool readsBackFromCodePage936(QStringView text)
{
    const std::array<qint16, 65536> &codes = ansiCodes();
    Utf8Judge utf8;
    std::array<char, 4> start{}; // as many as a byte-order mark takes
    qsizetype started = 0;
    const auto take = [&](quint8 byte) {
        if (started < qsizetype(start.size()))
            start[started++] = char(byte);
        utf8.take(byte);
    };
    for (const QChar unit : text) {
        const auto code = quint16(codes[unit.unicode()]);
        const AnsiChar &back = ansiCharUnits(code);
        if (back.length != 1 || back.units[0] != unit.unicode())
            return false;
        if (code > 0xFF)
            take(quint8(code >> 8));
        take(quint8(code & 0xFF));
    }
    return !QStringConverter::encodingForData(QByteArrayView(start.data(), started)) && !utf8.takenForUtf8();
}

// Whether the text would open as rich text when written in code page 936 or
// UTF-8, which both keep ASCII as it is. The test passes over leading white
// space, so the few characters after it decide.
bool readsAsRtf(QStringView text)
{
    const auto start =
        std::find_if(text.begin(), text.end(), [](QChar unit) { return unit.unicode() >= 0x80 || !unit.isSpace(); });
    const QStringView rest = text.sliced(start - text.begin());
    return isRtf(rest.first(std::min<qsizetype>(rest.size(), 5)).toUtf8());
}

// A lone half of a surrogate pair is no character: it is written as U+FFFD,
// which is also what reading one shows.
QString withoutLoneSurrogates(QStringView piece)
{
    QString units = piece.toString();
    for (qsizetype i = 0; i < units.size(); ++i) {
        if (units[i].isHighSurrogate() && i + 1 < units.size() && units[i + 1].isLowSurrogate())
            ++i;
        else if (units[i].isSurrogate())
            units[i] = QChar::ReplacementCharacter;
    }
    return units;
}

// The text in UTF-8 or UTF-16 with a byte-order mark, piece by piece.
void putUnicode(QStringView text, QStringConverter::Encoding encoding, const std::function<bool(QByteArrayView)> &put)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    forEachPiece(text, [&](QStringView piece) { return put(QByteArray(encoder(withoutLoneSurrogates(piece)))); });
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

// UTF-8 through Qt's decoder, stateless so that a character cut off at the
// end shows instead of vanishing; UTF-16 and UTF-32 through ICU, which shows
// a lone half of a surrogate pair as U+FFFD where Qt's decoders keep it or,
// in UTF-32, pair it with the next unit.
QString markedText(const QByteArray &bytes, QStringConverter::Encoding encoding)
{
    if (encoding != QStringConverter::Utf8)
        return readReplacing(bytes, markedEncoding(encoding)).text;
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder(bytes);
}

} // namespace

DecodedDocument decodeDocument(const QByteArray &bytes)
{
    if (isRtf(bytes)) {
        RtfDocument rtf = rtfText(bytes);
        return {std::move(rtf.text), rtf.firstUnreadByte};
    }
    if (const auto encoding = QStringConverter::encodingForData(bytes)) {
        QString text = markedText(bytes, *encoding);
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
    const qsizetype unreadBy936 = text.count(QChar::ReplacementCharacter);
    if (unreadBy936 == 0)
        return {std::move(text), std::nullopt};
    Reading gb18030 = readReplacing(bytes, "gb18030");
    if (gb18030.unreadable == 0)
        return {std::move(gb18030.text), std::nullopt};
    // Neither reads every byte: the one that shows fewer U+FFFD shows more of the file.
    if (gb18030.unreadable < unreadBy936)
        return {std::move(gb18030.text), firstUnreadableByte(bytes, "gb18030")};
    return {std::move(text), firstUnreadableByte(bytes, "windows-936-2000")};
}

void encodeDocument(QStringView text, const std::function<bool(QByteArrayView)> &put)
{
    if (readsAsRtf(text))
        putUnicode(text, QStringConverter::Utf16LE, put);
    else if (readsBackFromCodePage936(text))
        forEachPiece(text, [&put](QStringView piece) { return put(textToAnsi(piece)); });
    else
        putUnicode(text, QStringConverter::Utf8, put);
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
