#include "codepage.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <utility>

namespace zelvorin {
namespace {

// Every unit the code page cannot carry becomes "?", the ignorable code
// points too: ICU's own callbacks would drop those silently.
void substituteQuestionMark(const void *, UConverterFromUnicodeArgs *args, const UChar *, int32_t, UChar32,
                            UConverterCallbackReason reason, UErrorCode *err)
{
    if (reason > UCNV_IRREGULAR)
        return;
    *err = U_ZERO_ERROR;
    ucnv_cbFromUWriteBytes(args, "?", 1, 0, err);
}

struct ConverterCloser {
    void operator()(UConverter *c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter openCodePage()
{
    UErrorCode err = U_ZERO_ERROR;
    Converter cnv(ucnv_open("windows-936-2000", &err));
    if (U_FAILURE(err))
        throw std::runtime_error("code page 936 converter is not available");
    ucnv_setFallback(cnv.get(), false);
    ucnv_setFromUCallBack(cnv.get(), substituteQuestionMark, nullptr, nullptr, nullptr, &err);
    if (U_FAILURE(err))
        throw std::runtime_error("code page 936 converter rejected its callback");
    return cnv;
}

struct Tables {
    std::array<qint16, 65536> code{};
    std::array<AnsiChar, 65536> chars{};

    Tables()
    {
        Converter cnv = openCodePage();
        for (int u = 0; u < 65536; ++u)
            code[u] = encode(cnv.get(), char16_t(u));
        for (int v = 0; v < 65536; ++v)
            chars[v] = decode(cnv.get(), quint16(v));
    }

    static qint16 encode(UConverter *cnv, char16_t unit)
    {
        if (unit >= 0xD800 && unit <= 0xDFFF)
            return '?';
        char bytes[8];
        UErrorCode err = U_ZERO_ERROR;
        ucnv_resetFromUnicode(cnv);
        const UChar src = unit;
        const int32_t n = ucnv_fromUChars(cnv, bytes, sizeof bytes, &src, 1, &err);
        if (U_FAILURE(err) || n < 1 || n > 2)
            return '?';
        const auto b0 = quint8(bytes[0]);
        if (n == 1)
            return qint16(b0);
        return qint16(quint16(b0 << 8 | quint8(bytes[1])));
    }

    static AnsiChar decode(UConverter *cnv, quint16 value)
    {
        char bytes[2];
        int32_t n = 0;
        if (value > 0xFF)
            bytes[n++] = char(value >> 8);
        bytes[n++] = char(value & 0xFF);
        UChar out[8];
        UErrorCode err = U_ZERO_ERROR;
        ucnv_resetToUnicode(cnv);
        const int32_t len = ucnv_toUChars(cnv, out, 8, bytes, n, &err);
        AnsiChar c{{0xFFFD, 0}, 1};
        if (U_SUCCESS(err) && len >= 1 && len <= 2) {
            c.length = len;
            c.units[0] = out[0];
            c.units[1] = len == 2 ? out[1] : 0;
        }
        return c;
    }
};

const Tables &tables()
{
    static const std::unique_ptr<const Tables> t = std::make_unique<const Tables>();
    return *t;
}

// Runs the converter over `bytes` from `*source` on, handing the text on a
// piece at a time, until their end or until the converter stops; gives its status.
UErrorCode toUnicode(UConverter *converter, QByteArrayView bytes, const char **source,
                     const std::function<void(const UChar *, qsizetype)> &take)
{
    UChar buffer[16384];
    UErrorCode err = U_ZERO_ERROR;
    do {
        UChar *target = buffer;
        err = U_ZERO_ERROR;
        ucnv_toUnicode(converter, &target, buffer + std::size(buffer), source, bytes.data() + bytes.size(), nullptr,
                       true, &err);
        take(buffer, target - buffer);
    } while (err == U_BUFFER_OVERFLOW_ERROR);
    return err;
}

// A converter by its own name, for a reading of a whole file.
Converter openConverter(const char *encoding)
{
    UErrorCode err = U_ZERO_ERROR;
    Converter cnv(ucnv_open(encoding, &err));
    if (U_FAILURE(err))
        throw std::runtime_error("a converter is not available");
    return cnv;
}

// A `take` for the readings below that appends the text to `text`.
auto appendingTo(QString &text)
{
    return
        [&text](const UChar *units, qsizetype length) { text.append(reinterpret_cast<const QChar *>(units), length); };
}

// A byte sequence that makes no character gives U+FFFD, never ICU's
// substitute control character U+001A nor nothing at all. A count given as
// the context counts those sequences.
void substituteReplacementCharacter(const void *count, UConverterToUnicodeArgs *args, const char *, int32_t,
                                    UConverterCallbackReason reason, UErrorCode *err)
{
    if (reason > UCNV_IRREGULAR)
        return;
    if (count)
        ++*static_cast<qsizetype *>(const_cast<void *>(count));
    *err = U_ZERO_ERROR;
    const UChar replacement = 0xFFFD;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, err);
}

} // namespace

qint16 ansiCode(char16_t unit)
{
    return tables().code[unit];
}

const std::array<qint16, 65536> &ansiCodes()
{
    return tables().code;
}

const AnsiChar &ansiCharUnits(quint16 value)
{
    return tables().chars[value];
}

QString ansiChar(quint16 value)
{
    const AnsiChar &c = ansiCharUnits(value);
    return QString(reinterpret_cast<const QChar *>(c.units), c.length);
}

QString ansiToText(QByteArrayView bytes)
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
        if (byte >= 0x81 && byte <= 0xFE && i + 1 < size)
            value = quint16(byte << 8 | quint8(bytes[++i]));
        const AnsiChar &c = ansiCharUnits(value);
        text.append(reinterpret_cast<const QChar *>(c.units), c.length);
    }
    return text;
}

QByteArray textToAnsi(QStringView text)
{
    const auto &codes = tables().code;
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar unit : text) {
        const auto code = quint16(codes[unit.unicode()]);
        if (code > 0xFF)
            bytes.append(char(code >> 8));
        bytes.append(char(code & 0xFF));
    }
    return bytes;
}

std::optional<qsizetype> firstUnreadableByte(QByteArrayView bytes, const char *encoding)
{
    const Converter cnv = openConverter(encoding);
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setToUCallBack(cnv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    const char *source = bytes.data();
    if (U_SUCCESS(toUnicode(cnv.get(), bytes, &source, [](const UChar *, qsizetype) {})))
        return std::nullopt;
    // The converter has taken the bytes it could not read; they end where it stopped.
    char unread[32]; // as many as a converter keeps
    int8_t length = sizeof unread;
    UErrorCode ignored = U_ZERO_ERROR;
    ucnv_getInvalidChars(cnv.get(), unread, &length, &ignored);
    return (source - bytes.data()) - length;
}

Reading readReplacing(QByteArrayView bytes, const char *encoding)
{
    const Converter cnv = openConverter(encoding);
    Reading reading;
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setToUCallBack(cnv.get(), substituteReplacementCharacter, &reading.unreadable, nullptr, nullptr, &err);
    // A code unit for each character of the encoding's fewest bytes; only surrogate pairs need more.
    reading.text.reserve(bytes.size() / ucnv_getMinCharSize(cnv.get()) + 1);
    const char *source = bytes.data();
    toUnicode(cnv.get(), bytes, &source, appendingTo(reading.text));
    return reading;
}

void WindowsCodePage::Closer::operator()(UConverter *converter) const
{
    ucnv_close(converter);
}

namespace {

// The converter of a code page by its number; null when ICU has neither it
// nor a near enough relative of it.
UConverter *openNumberedCodePage(int number)
{
    static constexpr std::pair<int, const char *> nearestRelatives[] = {
        {10001, "Shift_JIS"},    {10002, "Big5"},   {10003, "EUC-KR"},      {10004, "ISO-8859-6"},
        {10005, "windows-1255"}, {10008, "GB2312"}, {10021, "windows-874"},
    };
    // ICU knows the Windows code pages, and the DOS and Mac ones it has, by the name "windows-N".
    UErrorCode err = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(("windows-" + std::to_string(number)).c_str(), &err);
    if (U_SUCCESS(err))
        return converter;
    for (const auto &[relative, name] : nearestRelatives) {
        if (relative != number)
            continue;
        err = U_ZERO_ERROR;
        converter = ucnv_open(name, &err);
        return U_SUCCESS(err) ? converter : nullptr;
    }
    return nullptr;
}

// A byte that begins a character of two bytes gives no text on its own
// until the converter is told that nothing follows.
bool beginsLongerCharacter(UConverter *converter, char byte)
{
    ucnv_resetToUnicode(converter);
    UChar out[4];
    UChar *target = out;
    const char *source = &byte;
    UErrorCode err = U_ZERO_ERROR;
    ucnv_toUnicode(converter, &target, out + std::size(out), &source, &byte + 1, nullptr, false, &err);
    ucnv_resetToUnicode(converter);
    return U_SUCCESS(err) && target == out;
}

} // namespace

WindowsCodePage::WindowsCodePage(int number)
{
    if (number <= 0)
        return;
    m_converter.reset(openNumberedCodePage(number));
    if (!m_converter)
        return;
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setToUCallBack(m_converter.get(), substituteReplacementCharacter, nullptr, nullptr, nullptr, &err);
    if (U_FAILURE(err)) {
        m_converter.reset();
        return;
    }
    if (ucnv_getMaxCharSize(m_converter.get()) > 1)
        for (int byte = 0x80; byte <= 0xFF; ++byte)
            m_leadBytes[byte] = beginsLongerCharacter(m_converter.get(), char(byte));
}

WindowsCodePage::~WindowsCodePage() = default;
WindowsCodePage::WindowsCodePage(WindowsCodePage &&) noexcept = default;
WindowsCodePage &WindowsCodePage::operator=(WindowsCodePage &&) noexcept = default;

QString WindowsCodePage::read(QByteArrayView bytes)
{
    QString text;
    if (!m_converter)
        return text;
    text.reserve(bytes.size());
    ucnv_resetToUnicode(m_converter.get());
    const char *source = bytes.data();
    toUnicode(m_converter.get(), bytes, &source, appendingTo(text));
    return text;
}

} // namespace zelvorin
