#include "textbox.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <climits>

namespace zelvorin {

TextBox::TextBox(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(INT_MAX);
    setDragEnabled(true);
    setAcceptDrops(true);
    setCursor(Qt::IBeamCursor);
}

void TextBox::setKeyFilter(KeyFilter filter)
{
    m_filter = std::move(filter);
}

void TextBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    emit gotFocus();
}

QString TextBox::filtered(const QString &typed) const
{
    QString result;
    for (const QChar unit : typed)
        result += m_filter(unit.unicode());
    return result;
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    // Delete is an editing key, not a typed character, though X11 gives it the text DEL.
    if (!m_filter || event->text().isEmpty() || event->key() == Qt::Key_Delete) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString text = filtered(event->text());
    if (text == event->text()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (text.isEmpty()) {
        event->accept();
        return;
    }
    QKeyEvent replaced(event->type(), Qt::Key_unknown, event->modifiers(), text, event->isAutoRepeat(),
                       static_cast<ushort>(event->count()));
    QLineEdit::keyPressEvent(&replaced);
}

void TextBox::inputMethodEvent(QInputMethodEvent *event)
{
    if (!m_filter || event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent replaced(event->preeditString(), event->attributes());
    replaced.setCommitString(filtered(event->commitString()), event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&replaced);
}

} // namespace zelvorin
