#pragma once

#include <QLabel>
#include <QPixmap>

namespace zelvorin {

// A picture stretched to the box's size that is drawn the same whether or not
// its window is enabled: a window disabled while a dialog is open keeps its
// background as it was and only stops taking input.
class PictureBox : public QLabel {
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_stretched;
    qint64 m_source = 0;
};

} // namespace zelvorin
