#pragma once

#include <QLabel>

namespace zelvorin {

// A label that reports a click: a left button pressed and released over it.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace zelvorin
