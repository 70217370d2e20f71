/*
 * Pushes a wait cursor onto the application's override stack for the object's lifetime.
 */
#include "lockwin/busypointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace zelvorin {

BusyPointer::BusyPointer()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyPointer::~BusyPointer()
{
    // Pops only the constructor's override, so nested busy pointers unwind in order.
    QGuiApplication::restoreOverrideCursor();
}

} // namespace zelvorin
