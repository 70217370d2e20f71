#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <array>
#include <memory>
#include <optional>

struct UConverter;

namespace zelvorin {

// The system's ANSI code page is code page 936 here. Both directions are
// answered from tables built once, on first use, from the code page's own
// converter; every call is a plain look-up and safe from any thread.

// The ANSI code of one UTF-16 code unit: 0..255 for a single byte, the lead
// byte times 256 plus the trail byte read as a signed 16-bit value for a
// double-byte character, and 63 ("?") for a unit the code page lacks, lone
// surrogate halves included.
qint16 ansiCode(char16_t unit);

// The codes of all 65,536 units at once, for loops over long texts.
const std::array<qint16, 65536> &ansiCodes();

// The character(s) that the code page gives for the one byte `value` (when
// value <= 0xFF) or the two bytes value >> 8, value & 0xFF. A byte that makes
// no character gives U+FFFD; two bytes that are not one character give two.
struct AnsiChar {
    char16_t units[2];
    int length; // 1 or 2
};
const AnsiChar &ansiCharUnits(quint16 value);

QString ansiChar(quint16 value);

// Whole texts in the code page. A lead byte (0x81..0xFE) takes the next byte
// with it; what the code page makes of a pair or of a lone lead byte at the
// end is the code page's own answer. A unit the code page lacks becomes "?".
QString ansiToText(QByteArrayView bytes);
QByteArray textToAnsi(QStringView text);

// Other readings of a file's bytes, by the converters' own names: "UTF-8",
// "UTF-16" and "UTF-32" (the byte-order mark names the byte order),
// "windows-936-2000" for code page 936, "gb18030".

// The offset of the first byte that the encoding cannot read as (part of) a
// character, a character cut off at the end included; nothing when every
// byte reads.
std::optional<qsizetype> firstUnreadableByte(QByteArrayView bytes, const char *encoding);

// The text of bytes in one of these encodings, each byte sequence that makes
// no character giving one U+FFFD; a byte-order mark is not part of the text.
// "gb18030" is the superset of code page 936 that adds a four-byte sequence
// for every character it lacks.
struct Reading {
    QString text;
    qsizetype unreadable = 0; // how many byte sequences made no character
};
Reading readReplacing(QByteArrayView bytes, const char *encoding);

// One of the platform's other code pages, by its number (a rich-text font
// may name any of them), opened once and read as often as needed: the
// Windows, DOS (437, 850...) and Mac (10000...) code pages. The Mac code pages
// that ICU has no converter for are read through their nearest relative:
// Japanese (10001) as Shift-JIS, Traditional Chinese (10002) as Big5, Korean
// (10003) as EUC-KR, Simplified Chinese (10008) as GB2312, Arabic (10004) as
// ISO 8859-6, Hebrew (10005) as 1255 and Thai (10021) as 874. Their letters
// agree; the few single-byte signs the Mac adds (0x80, 0xA0, 0xFD..0xFF in
// the East Asian ones) and the Mac's punctuation do not.
class WindowsCodePage {
public:
    explicit WindowsCodePage(int number);
    ~WindowsCodePage();
    WindowsCodePage(WindowsCodePage &&) noexcept;
    WindowsCodePage &operator=(WindowsCodePage &&) noexcept;

    // Whether this system can read the code page at all.
    bool isKnown() const { return m_converter != nullptr; }
    // The text of bytes read whole and on their own: a double-byte character
    // is one when both of its bytes are there, a lead byte at the end is
    // none. A byte sequence that makes no character gives U+FFFD, as in code
    // page 936. Nothing when the code page is not known.
    QString read(QByteArrayView bytes);
    // Whether the byte begins a character of two bytes.
    bool isLeadByte(char byte) const { return m_leadBytes[quint8(byte)]; }

private:
    struct Closer {
        void operator()(UConverter *converter) const;
    };
    std::unique_ptr<UConverter, Closer> m_converter;
    std::array<bool, 256> m_leadBytes{};
};

} // namespace zelvorin
