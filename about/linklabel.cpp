/*
 * After the base handling, clicked is emitted only for a left-button release inside the label's
 * rectangle.
 */
#include "linklabel.h"

#include <QMouseEvent>

namespace zelvorin {

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace zelvorin
