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

// One step of an icon animation: the frame that `tag` names, with the tag
// moved on to the next of the four frames.
inline QPixmap nextFrame(const ImageList &frames, QString &tag)
{
    const int n = tag.toInt();
    tag = QString::number(n + 1);
    if (tag == QLatin1String("5"))
        tag = QStringLiteral("1");
    return frames.picture(n);
}

} // namespace zelvorin
