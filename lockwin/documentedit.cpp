#include "lockwin/documentedit.h"

#include "lockwin/documentview.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

namespace zelvorin {

DocumentEdit::DocumentEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    // Encrypted text is one word of millions of digits; it must wrap anywhere.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void DocumentEdit::keyPressEvent(QKeyEvent *event)
{
    QTextCursor cursor = textCursor();
    if (isReadOnly() || cursor.hasSelection() || event->modifiers() & ~Qt::KeypadModifier) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const QTextBlock block = cursor.block();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        insertLines(QStringLiteral("\n"));
        return;
    case Qt::Key_Backspace:
        if (cursor.atBlockStart() && continuesLine(block) && block.previous().length() > 1) {
            cursor.movePosition(QTextCursor::PreviousCharacter);
            cursor.deletePreviousChar();
            setTextCursor(cursor);
            return;
        }
        break;
    case Qt::Key_Delete:
        if (cursor.atBlockEnd() && continuesLine(block.next()) && block.next().length() > 1) {
            cursor.movePosition(QTextCursor::NextCharacter);
            cursor.deleteChar();
            setTextCursor(cursor);
            return;
        }
        break;
    default:
        break;
    }
    QPlainTextEdit::keyPressEvent(event);
}

QMimeData *DocumentEdit::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    const DocumentView view(document());
    const qsizetype start = view.index(cursor.selectionStart());
    auto *data = new QMimeData;
    data->setText(toEditorText(view.text().mid(start, view.index(cursor.selectionEnd()) - start)));
    return data;
}

void DocumentEdit::insertFromMimeData(const QMimeData *source)
{
    if (!isReadOnly() && source->hasText())
        insertLines(source->text());
}

void DocumentEdit::insertLines(const QString &text)
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    bool continued = false;
    const QStringList lines = toEditorText(text).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A new block would take over the format of the one it splits, continuation mark included.
        if (i > 0)
            cursor.insertBlock(QTextBlockFormat());
        const QString &line = lines[i];
        for (qsizetype piece = 0; piece < line.size(); piece += lineBlockLength) {
            if (piece > 0) {
                cursor.insertBlock(continuationFormat());
                continued = true;
            }
            cursor.insertText(line.mid(piece, lineBlockLength));
        }
    }
    if (continued)
        noteContinuedLines(document());
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace zelvorin
