#include "lockwin/encryptedlook.h"

#include <cmath>

namespace zelvorin {

std::vector<qsizetype> encryptedLookPositions(qsizetype length)
{
    std::vector<qsizetype> positions;
    const double step = double(length) / 10.0;
    // The sum drifts from a multiple of step, and the drift decides which
    // position a sample that lies halfway rounds to (halves go to even).
    for (double c = 1.0; c <= double(length); c += step)
        positions.push_back(qsizetype(std::nearbyint(c)));
    return positions;
}

bool countsAsEncryptedLook(char16_t unit)
{
    return (unit > u'0' && unit < u'9') || (unit > u'A' && unit < u'F');
}

bool looksEncrypted(qint16 count)
{
    return 2 * count >= 10;
}

} // namespace zelvorin
