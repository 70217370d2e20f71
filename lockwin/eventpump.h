#pragma once

#include <QElapsedTimer>

namespace zelvorin {

// The cipher yields after every code unit; pumping the event queue each time
// would cost more than the cipher itself on a large document. A yield pumps
// only when `intervalMs` have passed since the last pump, which still
// repaints the progress window many times a second. Even the clock is read
// only on every 256th call, since a clock reading costs about as much as a
// cipher step.
class EventPump {
public:
    explicit EventPump(int intervalMs = 10);

    // Whether a yield now should pump: the interval has passed. Inline, as
    // it runs once per code unit of the cipher.
    bool due() { return ++m_calls % 256 == 0 && m_sincePump.elapsed() >= m_intervalMs; }
    // Pumps now, whatever the interval.
    void pump();

private:
    int m_intervalMs;
    unsigned m_calls = 0;
    QElapsedTimer m_sincePump;
};

} // namespace zelvorin
