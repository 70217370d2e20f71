/*
 * Maps the check box's three states to the numbers 0, 1 and 2 and back, lets a user click step
 * only between clear and ticked, and paints the box as a command button panel. The panel is sunken
 * whenever the box is not clear, and it is hatched over when greyed. While the box has focus, a
 * focus frame is drawn 3 pixels in from the edge.
 */
#include "topmostcheck.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace zelvorin {

TopmostCheck::TopmostCheck(QWidget *parent) : QCheckBox(parent) {}

int TopmostCheck::value() const
{
    switch (checkState()) {
    case Qt::Unchecked:
        return 0;
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        break;
    }
    // Greyed is the only state that falls out of the switch, so it gives 2.
    return 2;
}

void TopmostCheck::setValue(int state)
{
    // Any number other than 0 or 1 greys the box, so setValue(5) reads back as 2.
    setCheckState(state == 0 ? Qt::Unchecked : state == 1 ? Qt::Checked : Qt::PartiallyChecked);
}

void TopmostCheck::nextCheckState()
{
    setTristate(false);
    // From greyed, checkState() is not Unchecked, so one click clears the box; with tristate off,
    // later clicks only toggle.
    setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
}

void TopmostCheck::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    // Ticked and greyed are both drawn pressed in; the hatching below is what tells greyed apart.
    if (checkState() != Qt::Unchecked)
        option.state |= QStyle::State_Sunken | QStyle::State_On;
    else
        option.state |= QStyle::State_Raised;
    if (isDown())
        option.state |= QStyle::State_Sunken;
    painter.drawPrimitive(QStyle::PE_PanelButtonCommand, option);
    if (checkState() == Qt::PartiallyChecked)
        painter.fillRect(rect().adjusted(2, 2, -2, -2), QBrush(palette().color(QPalette::Mid), Qt::Dense4Pattern));
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace zelvorin
