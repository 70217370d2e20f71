#pragma once

namespace zelvorin {

// The icon of a message box; Question goes with the Yes/No questions.
enum class MessageIcon { None, Information, Error, Question, Warning };

} // namespace zelvorin
