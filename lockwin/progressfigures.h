#pragma once

#include <QString>

namespace zelvorin {

// What the progress window shows for position x of a pass over Max code units.

// The whole percentage done; a value halfway between two goes to the even one.
int progressPercent(float x, float Max);

// The remaining time in days: the elapsed time scaled by what remains over what is done.
double remainingDays(double elapsedDays, float x, float Max);

// A whole number as single precision shows it: plain digits up to 9999999,
// above that seven significant digits with an exponent ("1.234568E+07").
QString singleText(float value);

// The current date and time (UTC) as a date-time value: days since
// 1899-12-30, the time of day as the fraction.
double currentDays();

} // namespace zelvorin
