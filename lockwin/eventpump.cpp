/*
 * Each pump processes pending events and restarts the clock that due() measures from.
 */
#include "lockwin/eventpump.h"

#include <QCoreApplication>

namespace zelvorin {

EventPump::EventPump(int intervalMs) : m_intervalMs(intervalMs)
{
    m_sincePump.start();
}

void EventPump::pump()
{
    QCoreApplication::processEvents();
    m_sincePump.restart();
}

} // namespace zelvorin
