#include "keyfilter.h"

namespace zelvorin {

qint16 filterKey(CodeKeys kind, qint16 KeyAscii, std::optional<qint16> separator)
{
    const bool hexadecimal = kind == CodeKeys::Hexadecimal;
    if (KeyAscii >= 0 && KeyAscii <= 32)
        return KeyAscii;
    if (KeyAscii == '%' || KeyAscii == ',')
        return KeyAscii;
    if (!hexadecimal && KeyAscii == '-')
        return KeyAscii;
    // Before the digit and letter rows, so a letter separator keeps its case.
    if (separator && KeyAscii == *separator)
        return KeyAscii;
    if (KeyAscii >= '0' && KeyAscii <= '9')
        return KeyAscii;
    if (hexadecimal && KeyAscii >= 'A' && KeyAscii <= 'F')
        return KeyAscii;
    if (hexadecimal && KeyAscii >= 'a' && KeyAscii <= 'f')
        return static_cast<qint16>(KeyAscii - 32);
    return 0;
}

} // namespace zelvorin
