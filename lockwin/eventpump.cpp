#include "lockwin/eventpump.h"

#include <QCoreApplication>

namespace zelvorin {

EventPump::EventPump(int intervalMs) : m_intervalMs(intervalMs)
{
    m_sincePump.start();
}

bool EventPump::due()
{
    return ++m_calls % 256 == 0 && m_sincePump.elapsed() >= m_intervalMs;
}

void EventPump::pump()
{
    QCoreApplication::processEvents();
    m_sincePump.restart();
}

} // namespace zelvorin
