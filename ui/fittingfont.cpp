#include "ui/fittingfont.h"

#include <QFontMetrics>

namespace zelvorin {

QFont fittingFont(QFont font, const std::function<bool(const QFontMetrics &)> &fits)
{
    while (font.pointSizeF() > 6 && !fits(QFontMetrics(font)))
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

} // namespace zelvorin
