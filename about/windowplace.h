#pragma once

#include <QRect>
#include <Qt>

class QPlainTextEdit;
class QWidget;

namespace zelvorin {

// Places and sizes given in twips, as pixels.
QRect twipsRect(int left, int top, int width, int height);

// A window whose border cannot be dragged, with a close box but neither a
// minimize nor a maximize button, and whose client area has the given size.
void setFixedFrame(QWidget *window, Qt::WindowType type, int clientWidthTwips, int clientHeightTwips);

// Keeps a window out of the taskbar by tying it to the window it belongs to.
void setOwner(QWidget *window, QWidget *owner);

void centreOnScreen(QWidget *window);

// A locked box shows its text and lets the user select and copy it, with the
// mouse or the keyboard, but not change it.
void lockTextBox(QPlainTextEdit *box);

} // namespace zelvorin
