#pragma once

#include <QString>

namespace zelvorin {

// The program's title and version numbers, as the windows show them.
inline const QString &appTitle()
{
    static const QString title = QStringLiteral("Zelvorin");
    return title;
}

inline constexpr int appMajor = 2;
inline constexpr int appMinor = 3;
inline constexpr int appRevision = 2;

} // namespace zelvorin
