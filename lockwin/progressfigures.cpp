#include "lockwin/progressfigures.h"

#include <QDateTime>
#include <cmath>

namespace zelvorin {

int progressPercent(float x, float Max)
{
    return int(std::nearbyint(double(x) / double(Max) * 100.0));
}

double remainingDays(double elapsedDays, float x, float Max)
{
    const float remaining = float(double(Max) - double(x));
    return elapsedDays * double(remaining) / double(x);
}

QString singleText(float value)
{
    if (std::fabs(value) <= 9999999.0f)
        return QString::number(qint64(value));
    QString text = QString::asprintf("%.6E", double(value));
    const qsizetype exponent = text.indexOf(u'E');
    qsizetype end = exponent;
    while (text[end - 1] == u'0')
        --end;
    if (text[end - 1] == u'.')
        --end;
    return text.left(end) + text.mid(exponent);
}

double currentDays()
{
    // Only differences of these values are ever shown, so the day count goes
    // by UTC: the local time would cost a time-zone look-up on every call.
    constexpr double unixEpochDays = 25569.0; // 1970-01-01 counted from 1899-12-30
    return unixEpochDays + double(QDateTime::currentMSecsSinceEpoch()) / 86400000.0;
}

} // namespace zelvorin
