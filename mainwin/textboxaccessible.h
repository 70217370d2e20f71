#pragma once

namespace zelvorin {

// Lets assistive technology read a TextBox as an editable text: its text,
// caret and selection, and where each character is shown. Installing more
// than once does nothing more.
void installTextBoxAccessibility();

} // namespace zelvorin
