#include "topmost.h"

#include <QWidget>
#include <QWindow>

namespace zelvorin {
namespace {

TopmostSeam *g_seam = nullptr;

} // namespace

void setTopmost(QWidget *window, bool on)
{
    if (g_seam) {
        g_seam->setTopmost(window, on);
        return;
    }
    // Changing the widget's flags on a shown window would hide it and make a
    // new native window; the native window's own flag switches live.
    if (QWindow *handle = window->windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, on);
    else
        window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
}

void setTopmostSeam(TopmostSeam *seam)
{
    g_seam = seam;
}

} // namespace zelvorin
