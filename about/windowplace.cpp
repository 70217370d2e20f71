/*
 * Converts twip layouts to pixels and gives windows a fixed frame, an owner, a central place and
 * locked text boxes.
 */
#include "windowplace.h"

#include "ui/twips.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace zelvorin {

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

void setFixedFrame(QWidget *window, Qt::WindowType type, int clientWidthTwips, int clientHeightTwips)
{
    window->setWindowFlags(type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The fixed size is what stops the border from being dragged.
    window->setFixedSize(twipsToPixels(clientWidthTwips), twipsToPixels(clientHeightTwips));
}

void setOwner(QWidget *window, QWidget *owner)
{
    // Not a QObject parent: disabling the owner would disable the window too.
    window->winId();
    owner->winId();
    window->windowHandle()->setTransientParent(owner->windowHandle());
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen the window stays where it is.
    if (!screen)
        return;
    QRect place(QPoint(), window->size());
    // Centred in the available area, which leaves out taskbars and panels.
    place.moveCenter(screen->availableGeometry().center());
    window->move(place.topLeft());
}

void lockTextBox(QPlainTextEdit *box)
{
    box->setReadOnly(true);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

} // namespace zelvorin
