#include "picturebox.h"

#include <QPainter>

namespace zelvorin {

PictureBox::PictureBox(QWidget *parent) : QLabel(parent)
{
    setScaledContents(true);
}

// The stretched picture is kept, so that the many small repaints over it (a
// caret blinking in a box) do not scale the whole picture again.
void PictureBox::paintEvent(QPaintEvent *)
{
    const QPixmap picture = pixmap();
    if (picture.isNull())
        return;
    if (m_stretched.size() != size() || m_source != picture.cacheKey()) {
        m_stretched = picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_source = picture.cacheKey();
    }
    QPainter(this).drawPixmap(0, 0, m_stretched);
}

} // namespace zelvorin
