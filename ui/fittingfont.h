#pragma once

#include <QFont>
#include <functional>

class QFontMetrics;

namespace zelvorin {

// The font made smaller, half a point at a time and not below 6 points, until
// `fits` finds that the text it measures fits its place: the system's font
// may be larger than the boxes were made for.
QFont fittingFont(QFont font, const std::function<bool(const QFontMetrics &)> &fits);

} // namespace zelvorin
