#include "textboxaccessible.h"

#include "mainwin/textbox.h"

#include <QAccessibleWidget>
#include <algorithm>
#include <utility>

namespace zelvorin {
namespace {

// A stretch of the box's text, searched for characters, words and sentences
// as the platform's text interface searches a whole text.
class Stretch : public QAccessibleTextInterface {
public:
    explicit Stretch(QString text) : m_text(std::move(text)) {}

    QString text(int startOffset, int endOffset) const override
    {
        return m_text.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(m_text.size()); }

    // A search reads nothing else.
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return QString();
    }

private:
    QString m_text;
};

using Search = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int *, int *) const;

class TextBoxAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
public:
    explicit TextBoxAccessible(TextBox *box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return box()->text();
        return QAccessibleWidget::text(kind);
    }

    // A new value is a new text as the box's own typing would enter it.
    void setText(QAccessible::Text kind, const QString &text) override
    {
        if (kind == QAccessible::Value)
            box()->replaceText(0, int(box()->text().size()), text);
        else
            QAccessibleWidget::setText(kind, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.selectableText = true;
        return state;
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && box()->hasSelectedText()) {
            *startOffset = box()->selectionStart();
            *endOffset = box()->selectionEnd();
        }
    }

    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }

    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }

    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            box()->deselect();
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            box()->setSelection(startOffset, endOffset - startOffset);
    }

    int cursorPosition() const override { return box()->cursorPosition(); }

    void setCursorPosition(int position) override { box()->setCursorPosition(position); }

    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset)
            return QString();
        return box()->text().mid(startOffset, endOffset - startOffset);
    }

    int characterCount() const override { return int(box()->text().size()); }

    QRect characterRect(int offset) const override
    {
        const QRect rect = box()->characterRect(offset);
        return QRect(box()->mapToGlobal(rect.topLeft()), rect.size());
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = box()->mapFromGlobal(point);
        return box()->rect().contains(local) ? box()->positionAt(local.x()) : -1;
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        box()->setCursorPosition(endIndex);
        box()->setCursorPosition(startIndex);
    }

    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return QString();
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                             int *endOffset) const override
    {
        return find(&QAccessibleTextInterface::textBeforeOffset, offset, type, startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                            int *endOffset) const override
    {
        return find(&QAccessibleTextInterface::textAfterOffset, offset, type, startOffset, endOffset);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                         int *endOffset) const override
    {
        return find(&QAccessibleTextInterface::textAtOffset, offset, type, startOffset, endOffset);
    }

    void deleteText(int startOffset, int endOffset) override { box()->replaceText(startOffset, endOffset, QString()); }

    void insertText(int offset, const QString &text) override { box()->replaceText(offset, offset, text); }

    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        box()->replaceText(startOffset, endOffset, text);
    }

private:
    TextBox *box() const { return static_cast<TextBox *>(widget()); }

    // The character, word or sentence before, at or after an offset (-2 the
    // caret, -1 the end), searched in a stretch of text around it that widens
    // until what it finds lies clear of the stretch's cut ends: a screen
    // reader asks at every caret move, and a search over a text of millions
    // of characters would take a fifth of a second each time. An item reaching
    // further than WidestReach from the offset (a code string is one sentence)
    // is given as far as the widest stretch goes, in a millisecond. There is no
    // word or sentence at the end of the text: the platform's search for one
    // there mostly never ends.
    QString find(Search search, int offset, QAccessible::TextBoundaryType type, int *startOffset, int *endOffset) const
    {
        const QString text = box()->text();
        const int size = int(text.size());
        if (offset == -2)
            offset = box()->cursorPosition();
        else if (offset == -1)
            offset = size;
        const bool searched = type == QAccessible::CharBoundary || type == QAccessible::WordBoundary ||
                              type == QAccessible::SentenceBoundary;
        if (!searched || size == 0 || offset < 0 || offset > size)
            return (Stretch(text).*search)(offset, type, startOffset, endOffset);
        if (offset == size && type != QAccessible::CharBoundary && search == &QAccessibleTextInterface::textAtOffset) {
            *startOffset = *endOffset = size;
            return QString();
        }
        // Word and sentence rules look a few characters past a break.
        constexpr int Margin = 64;
        constexpr int WidestReach = 16384;
        for (int reach = 1024;; reach *= 4) {
            const int from = std::max(0, offset - reach);
            const int to = std::min(size, offset + reach);
            const Stretch stretch(text.mid(from, to - from));
            const QString found = (stretch.*search)(offset - from, type, startOffset, endOffset);
            const bool whole = from == 0 && to == size;
            const bool clear = *startOffset >= 0 && (from == 0 || *startOffset >= Margin) &&
                               (to == size || *endOffset <= to - from - Margin);
            if (whole || clear || reach >= WidestReach) {
                if (*startOffset >= 0) {
                    *startOffset += from;
                    *endOffset += from;
                }
                return found;
            }
        }
    }
};

QAccessibleInterface *textBoxInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String(TextBox::staticMetaObject.className()) && object && object->isWidgetType())
        return new TextBoxAccessible(static_cast<TextBox *>(object));
    return nullptr;
}

} // namespace

void installTextBoxAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(textBoxInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace zelvorin
