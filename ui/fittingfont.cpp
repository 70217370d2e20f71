/*
 * Shrinks a font step by step until the caller's test accepts it or the smallest size is reached.
 * The overload that tests metrics wraps its test so that both overloads share one loop.
 */
#include "ui/fittingfont.h"

#include <QFontMetrics>

namespace zelvorin {
namespace {

// One step smaller; false at the smallest size.
bool stepDown(QFont &font)
{
    if (font.pixelSize() > 0) {
        if (font.pixelSize() <= 8)
            return false;
        font.setPixelSize(font.pixelSize() - 1);
        return true;
    }
    if (font.pointSizeF() <= 6)
        return false;
    // A font at 9.5 points reaches 6 after seven steps.
    font.setPointSizeF(font.pointSizeF() - 0.5);
    return true;
}

} // namespace

QFont fittingFont(QFont font, const std::function<bool(const QFont &)> &fits)
{
    // The test runs before each step, so a font that already fits comes back unchanged, and the
    // last size tried comes back even if it still fails.
    while (!fits(font) && stepDown(font)) {
    }
    return font;
}

QFont fittingFont(QFont font, const std::function<bool(const QFontMetrics &)> &fits)
{
    return fittingFont(std::move(font), [&](const QFont &candidate) { return fits(QFontMetrics(candidate)); });
}

} // namespace zelvorin
