#pragma once

#include <QtGlobal>
#include <optional>

namespace zelvorin {

// Which characters a code box lets through as the user types.
enum class CodeKeys {
    Hexadecimal, // hexadecimal ANSI and Unicode codes: digits and A..F (a..f become upper case)
    Decimal,     // decimal ANSI codes: digits and the minus sign
};

// Judges one typed character by its ANSI code. Gives the code to enter (the
// same one, or an upper-case letter for a lower-case one), or 0 to discard it.
// Controls, space, "%", "," and the box's own separator always pass; without a
// separator (empty record field) only the fixed characters pass.
qint16 filterKey(CodeKeys kind, qint16 KeyAscii, std::optional<qint16> separator);

} // namespace zelvorin
