#pragma once

#include <functional>

namespace zelvorin {

// Ends the program at once: the event loop stops (or never starts, when this
// happens before it runs) and no window's close handling runs.
void endProgram();

// Replaces ending the program, for tests; an empty function brings it back.
void setProgramEndHook(std::function<void()> hook);

} // namespace zelvorin
