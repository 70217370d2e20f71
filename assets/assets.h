#pragma once

#include <QString>

namespace zelvorin {

// Resource paths of the built-in pictures.
QString appIconPath();
QString iconFramePath(int n);  // n = 1..4, 32 x 32
QString backgroundPath(int n); // n = 1..3, JPEG
QString aboutButtonPath();     // 32 x 32
QString exitButtonPath();      // 22 x 22
QString mousePointerPath();    // 32 x 32, hot spot at the tip, top left
QString lockIconPath();        // 32 x 32, the encryption window's icon

} // namespace zelvorin
