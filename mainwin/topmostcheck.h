#pragma once

#include <QCheckBox>

namespace zelvorin {

// A check box drawn as a push button: sunken while ticked, hatched while
// greyed. Only code sets the greyed state; a click from greyed clears it and
// the box goes back to two states.
class TopmostCheck : public QCheckBox {
    Q_OBJECT

public:
    explicit TopmostCheck(QWidget *parent = nullptr);

    // The state as a number: 0 clear, 1 ticked, 2 greyed.
    int value() const;
    void setValue(int state);

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override;
};

} // namespace zelvorin
