#pragma once

#include <QFont>
#include <functional>

class QFontMetrics;

namespace zelvorin {

// The font made smaller, a step at a time, until `fits` finds that the text
// it measures fits its place: the system's font may be larger than the
// controls were made for. A font given in points steps half a point and stops
// at 6 points; one given in pixels steps a pixel and stops at 8 pixels, the
// same size at 96 dots per inch.
QFont fittingFont(QFont font, const std::function<bool(const QFont &)> &fits);
QFont fittingFont(QFont font, const std::function<bool(const QFontMetrics &)> &fits);

} // namespace zelvorin
