#include "lockwin/documentfile.h"
#include "lockwin/rtftext.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any bytes, damaged or cut short, as an RTF file: reading must end, never
// give more than two code units for a byte of the file (a code page may give
// two units for one byte; the control words give fewer than their own
// length), and name an unreadable byte only within the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const zelvorin::RtfDocument document = zelvorin::rtfText(bytes);
    if (document.text.size() > 2 * bytes.size())
        std::abort();
    if (document.firstUnreadByte && (*document.firstUnreadByte < 0 || *document.firstUnreadByte >= bytes.size()))
        std::abort();
    // The same bytes as the body of a file that opens as rich text.
    const QByteArray file = "{\\rtf1\\ansi " + bytes.toByteArray();
    if (!zelvorin::isRtf(file) || zelvorin::decodeDocument(file).text.size() > 2 * file.size())
        std::abort();
    return 0;
}
