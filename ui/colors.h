#pragma once

#include <QColor>
#include <QtGlobal>

class QWidget;

namespace zelvorin {

// Colours are stored as 0x00BBGGRR numbers (red in the lowest byte), the form
// the settings file keeps them in.
QColor colorFromNumber(qint32 number);
qint32 numberFromColor(const QColor &color);

// Whether a stored number is a colour the boxes accept: an RGB value 0..0xFFFFFF.
bool isColorNumber(qint64 number);

// The back and text colours of a text box or the back colour of a button.
QColor backColor(const QWidget *widget);
QColor foreColor(const QWidget *widget);
void setBackColor(QWidget *widget, const QColor &color);
void setForeColor(QWidget *widget, const QColor &color);

// A window disabled while a dialog of it is open keeps its look and only stops
// taking input: its controls draw their disabled state in their usual colours.
void keepColorsWhenDisabled(QWidget *window);

} // namespace zelvorin
