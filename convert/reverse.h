#pragma once

#include "convert/progressbar.h"

#include <QString>

namespace zelvorin {

// Code strings back to characters. Codes are separated by any run of spaces,
// "%", "," and `Sign`. An illegal character is reported, selected, and makes
// the result empty; a code too long for its kind is reported and skipped.

// The code box that a conversion selects in when it reports a position.
enum class CodeBox { NumH, NumD, Uni };

// What the conversions need of the window besides its progress bar.
class ConvertHost : public ProgressBar {
public:
    // A modal message with the error icon and an OK button.
    virtual void showError(const QString &text, const QString &title) = 0;
    // Focus the box and select `length` characters after `start` characters.
    virtual void focusAndSelect(CodeBox box, int start, int length) = 0;
};

// Hexadecimal ANSI codes; two two-digit codes from 80 on make one
// double-byte character.
QString NumH2Asc(const QString &Smsg, const QString &Sign, ConvertHost &host);

// Decimal ANSI codes, -32000..65535; a code that is no number ends the
// conversion with the characters decoded before it.
QString NumD2Asc(const QString &Smsg, const QString &Sign, ConvertHost &host);

// Hexadecimal UTF-16 code units.
QString Uni2Asc(const QString &Smsg, const QString &Sign, ConvertHost &host);

} // namespace zelvorin
