#pragma once

#include "convert/progressbar.h"

#include <QString>
#include <QtGlobal>

namespace zelvorin {

// Characters to code strings. Each works one UTF-16 code unit at a time and
// writes `Sign` in front of every code (of every byte, when a double-byte
// code is split); nothing follows the last code.

// Hexadecimal ANSI codes. `Style` 0 writes each code whole, 1 splits a
// double-byte code into its two bytes, any other value gives the empty text.
QString Txt2CodeH(const QString &Smsg, const QString &Sign, qint16 Style, ProgressBar &bar);

// Decimal ANSI codes, negative for double-byte characters.
QString Txt2CodeD(const QString &Smsg, const QString &Sign, ProgressBar &bar);

// Hexadecimal UTF-16 code units; a unit whose signed magnitude is below 127
// gets "00" in front of its digits.
QString Asc2Uni(const QString &Smsg, const QString &Sign, ProgressBar &bar);

// `Smsg` with every code unit equal to `BeRePlace` replaced by `RePlace`.
QString Convert(const QString &Smsg, const QString &RePlace, const QString &BeRePlace, ProgressBar &bar);

} // namespace zelvorin
