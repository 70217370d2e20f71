#pragma once

#include <QString>

namespace zelvorin {

// Resource paths of the About box's pictures and of the three fixed texts
// (code page 936, CR LF).
inline QString aboutPicturePath()
{
    return QStringLiteral(":/about/about.png"); // 128 x 128
}
inline QString linkPointerPath()
{
    return QStringLiteral(":/about/link.png"); // 32 x 32, hot spot at the fingertip
}
inline QString helpIconPath()
{
    return QStringLiteral(":/about/help.png");
}
inline QString helpTextPath()
{
    return QStringLiteral(":/about/help.txt");
}
inline QString versionTextPath()
{
    return QStringLiteral(":/about/version.txt");
}
inline QString thanksTextPath()
{
    return QStringLiteral(":/about/thanks.txt");
}

} // namespace zelvorin
