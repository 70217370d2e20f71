#pragma once

namespace zelvorin {

// Shows the busy pointer over the whole application while it lives, and the
// pointer as it was once it ends, on every way out. Keep it around work that
// shows nothing and runs no events: a message box inside it would show the
// busy pointer too.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};

} // namespace zelvorin
