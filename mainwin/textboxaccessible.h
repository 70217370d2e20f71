#pragma once

namespace zelvorin {

// Lets assistive technology read and edit a TextBox as an editable text: its
// text, caret and selection, where each character is shown, and text
// inserted, deleted or replaced and a new value set, each going through the
// box's key filter as typed text would. Installing more than once does
// nothing more.
void installTextBoxAccessibility();

} // namespace zelvorin
