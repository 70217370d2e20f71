#include "programend.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace zelvorin {
namespace {

std::function<void()> &hook()
{
    static std::function<void()> instance;
    return instance;
}

} // namespace

void endProgram()
{
    if (hook()) {
        hook()();
        return;
    }
    // exit() rather than quit(): quit() would first close every window and
    // run their close handling. Queued, so that it also works before exec().
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void setProgramEndHook(std::function<void()> hook_)
{
    hook() = std::move(hook_);
}

} // namespace zelvorin
