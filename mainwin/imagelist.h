#pragma once

#include <QList>
#include <QPixmap>
#include <QString>

namespace zelvorin {

// A numbered set of pictures with a Tag, as the main window's background and
// icon-frame lists keep them. Pictures are counted from 1.
struct ImageList {
    QList<QPixmap> pictures;
    QString Tag;

    // A null pixmap when n names no picture.
    QPixmap picture(int n) const { return n >= 1 && n <= pictures.size() ? pictures.at(n - 1) : QPixmap(); }
};

} // namespace zelvorin
