/*
 * Builds resource paths under :/images; the numbered ones format n unchecked, so a number outside
 * the listed range still yields a path.
 */
#include "assets.h"

namespace zelvorin {

QString appIconPath()
{
    return QStringLiteral(":/images/appicon.png");
}

QString iconFramePath(int n)
{
    return QStringLiteral(":/images/icon%1.png").arg(n);
}

QString backgroundPath(int n)
{
    return QStringLiteral(":/images/back%1.jpg").arg(n);
}

QString aboutButtonPath()
{
    return QStringLiteral(":/images/about.png");
}

QString exitButtonPath()
{
    return QStringLiteral(":/images/exit.png");
}

QString mousePointerPath()
{
    return QStringLiteral(":/images/pointer.png");
}

QString lockIconPath()
{
    return QStringLiteral(":/images/lock.png");
}

} // namespace zelvorin
