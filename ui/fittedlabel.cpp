/*
 * Draws a word-wrapped label's text itself, fitted into the height left above the sibling controls
 * given to keepAbove. Those controls are held by guarded pointers, so one that is destroyed no
 * longer limits the text.
 */
#include "ui/fittedlabel.h"

#include "ui/fittedtext.h"

#include <QPainter>
#include <algorithm>

namespace zelvorin {

FittedLabel::FittedLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void FittedLabel::keepAbove(std::vector<const QWidget *> controls)
{
    m_below.assign(controls.begin(), controls.end());
    update();
}

int FittedLabel::room() const
{
    // Label at y 40 with height 100 and a control at y 90 gives room 50; a control above the label
    // gives 0.
    int bottom = y() + height();
    for (const QPointer<const QWidget> &control : m_below) {
        if (control)
            bottom = std::min(bottom, control->y());
    }
    return std::max(bottom - y(), 0);
}

void FittedLabel::paintEvent(QPaintEvent *)
{
    const QRect place = contentsRect();
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // The height is the smaller of the room and the contents rect's bottom, measured from the
    // contents rect's top.
    drawFittedText(painter, place.topLeft(),
                   fitText(text(), font(), place.width(), std::min(room(), place.bottom() + 1) - place.top()));
}

} // namespace zelvorin
