#pragma once

#include <QLabel>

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
};

} // namespace zelvorin
