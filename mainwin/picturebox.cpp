/*
 * Draws the label's pixmap stretched over the whole box with smooth scaling, consulting no enabled
 * state, so a disabled window's picture looks unchanged.
 */
#include "picturebox.h"

#include <QPainter>

namespace zelvorin {

PictureBox::PictureBox(QWidget *parent) : QLabel(parent)
{
    setScaledContents(true);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    const QPixmap picture = pixmap();
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), picture);
}

} // namespace zelvorin
