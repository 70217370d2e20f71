/*
 * Reads and sets a widget's back and fore colours through the palette roles its kind draws with,
 * and converts colours to and from packed numbers. rolesOf picks the roles: the Base pair for
 * widgets drawn on the base colour, the Button pair for buttons, and the Window pair for anything
 * else. Numbers keep red in the low byte, green in the next and blue in the third.
 * keepColorsWhenDisabled copies the active palette group over the disabled one.
 */
#include "colors.h"

#include <QAbstractButton>
#include <QWidget>

namespace zelvorin {
namespace {

struct Roles {
    QPalette::ColorRole back;
    QPalette::ColorRole fore;
};

Roles rolesOf(const QWidget *widget)
{
    // Text boxes, the platform's and our own, draw on the base colour.
    if (widget->backgroundRole() == QPalette::Base)
        return {QPalette::Base, QPalette::Text};
    if (qobject_cast<const QAbstractButton *>(widget))
        return {QPalette::Button, QPalette::ButtonText};
    return {QPalette::Window, QPalette::WindowText};
}

void setRoleColor(QWidget *widget, QPalette::ColorRole role, const QColor &color)
{
    // Works on a copy of the current palette, so the other roles keep their colours.
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

} // namespace

QColor colorFromNumber(qint32 number)
{
    // Bits above the low 24 are ignored. For example, 0x123456 gives red 0x56, green 0x34 and blue
    // 0x12.
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

qint32 numberFromColor(const QColor &color)
{
    // This is the inverse of colorFromNumber: red 0x56, green 0x34 and blue 0x12 pack back to
    // 0x123456.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

bool isColorNumber(qint64 number)
{
    return number >= 0 && number <= 0xFFFFFF;
}

QColor backColor(const QWidget *widget)
{
    return widget->palette().color(rolesOf(widget).back);
}

QColor foreColor(const QWidget *widget)
{
    return widget->palette().color(rolesOf(widget).fore);
}

void setBackColor(QWidget *widget, const QColor &color)
{
    setRoleColor(widget, rolesOf(widget).back, color);
}

void setForeColor(QWidget *widget, const QColor &color)
{
    setRoleColor(widget, rolesOf(widget).fore, color);
}

void keepColorsWhenDisabled(QWidget *window)
{
    QPalette palette = window->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colorRole = static_cast<QPalette::ColorRole>(role);
        // Every role's disabled brush becomes its active brush, so the window and the children
        // that inherit its palette look the same when disabled.
        palette.setBrush(QPalette::Disabled, colorRole, palette.brush(QPalette::Active, colorRole));
    }
    window->setPalette(palette);
}

} // namespace zelvorin
