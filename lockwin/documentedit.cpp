#include "lockwin/documentedit.h"

#include "lockwin/documentview.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <algorithm>

namespace zelvorin {

DocumentEdit::DocumentEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    // Encrypted text is one word of millions of digits; it must wrap anywhere.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A scroll bar that came and went with the text would change the width
    // lines wrap at, and every such change gives each of the document's
    // blocks a layout of its own: hundreds of megabytes for a large document.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int) {
        if (m_editDepth > 0 && (m_changedFrom < 0 || position < m_changedFrom))
            m_changedFrom = position;
    });
}

DocumentEdit::EditGuard::EditGuard(DocumentEdit *editor) : m_editor(editor)
{
    if (m_editor->m_editDepth++ == 0)
        m_editor->noteMarks();
}

DocumentEdit::EditGuard::~EditGuard()
{
    if (--m_editor->m_editDepth == 0)
        m_editor->mendMarks();
}

void DocumentEdit::noteMarks()
{
    m_changedFrom = -1;
    m_blockStarts.clear();
    m_blockMarks.clear();
    if (!hasContinuedLines(document()))
        return;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        m_blockStarts.push_back(block.position());
        m_blockMarks.push_back(continuesLine(block));
    }
}

// Nothing before the first changed position moved, so the block holding it
// starts where it started before and must keep the mark it had.
void DocumentEdit::mendMarks()
{
    if (m_changedFrom < 0 || m_blockStarts.empty())
        return;
    const auto after = std::upper_bound(m_blockStarts.begin(), m_blockStarts.end(), m_changedFrom);
    const bool mark = m_blockMarks[std::size_t(after - m_blockStarts.begin() - 1)];
    const QTextBlock block = document()->findBlock(m_changedFrom);
    if (!block.isValid() || continuesLine(block) == mark)
        return;
    QTextCursor cursor(block);
    cursor.joinPreviousEditBlock();
    cursor.setBlockFormat(mark ? continuationFormat() : QTextBlockFormat());
    cursor.endEditBlock();
}

void DocumentEdit::keyPressEvent(QKeyEvent *event)
{
    // Undo and redo bring back the marks with the text, as they were.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const EditGuard guard(this);
    handleKey(event);
}

void DocumentEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const EditGuard guard(this);
    QPlainTextEdit::inputMethodEvent(event);
}

void DocumentEdit::dropEvent(QDropEvent *event)
{
    if (event->source() != viewport() || event->dropAction() != Qt::MoveAction) {
        const EditGuard guard(this);
        QPlainTextEdit::dropEvent(event);
        return;
    }
    // Ends the drag's scrolling and drop caret, as the base class does on a drop.
    QDragLeaveEvent leave;
    QPlainTextEdit::dragLeaveEvent(&leave);
    moveSelectionTo(cursorForPosition(event->position().toPoint()).position());
    event->acceptProposedAction();
}

// The base class removes and inserts in one edit, of which only the first
// changed place could be mended; as two edits each gets its own mending.
void DocumentEdit::moveSelectionTo(int position)
{
    QTextCursor selection = textCursor();
    if (isReadOnly() || !selection.hasSelection())
        return;
    const QString text = selectedLines();
    QTextCursor target(document());
    target.setPosition(position);
    {
        const EditGuard guard(this);
        selection.removeSelectedText();
    }
    const EditGuard guard(this);
    target.joinPreviousEditBlock();
    setTextCursor(target);
    insertLines(text);
    target.endEditBlock();
}

// The menu's cut, paste and delete run while it is open.
void DocumentEdit::contextMenuEvent(QContextMenuEvent *event)
{
    const EditGuard guard(this);
    QPlainTextEdit::contextMenuEvent(event);
}

void DocumentEdit::handleKey(QKeyEvent *event)
{
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // Shift+Enter too starts a real line: a plain-text document has no other break.
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       !(event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier));
    if (enter) {
        insertLines(QStringLiteral("\n"));
        return;
    }
    QTextCursor cursor = textCursor();
    const bool backspace = event->key() == Qt::Key_Backspace && cursor.atBlockStart();
    const bool del = event->key() == Qt::Key_Delete && cursor.atBlockEnd();
    if (cursor.hasSelection() || event->modifiers() & ~Qt::KeypadModifier || !(backspace || del) ||
        !hasContinuedLines(document())) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // At a block's edge the unit beyond it may lie past empty blocks or be
    // a line break; it is found in the text itself.
    const DocumentView view(document());
    const qsizetype index = view.index(cursor.position());
    const qsizetype unit = backspace ? index - 1 : index;
    if (unit < 0 || unit >= view.length())
        return;
    const char16_t breakUnit = backspace ? u'\n' : u'\r';
    if (view.unitAt(unit) == breakUnit) {
        const int lineBreak = view.editorPosition(backspace ? unit - 1 : unit);
        cursor.setPosition(lineBreak);
        cursor.setPosition(lineBreak + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    } else if (backspace) {
        cursor.setPosition(view.editorPosition(unit) + 1);
        cursor.deletePreviousChar();
    } else {
        cursor.setPosition(view.editorPosition(unit));
        cursor.deleteChar();
    }
    setTextCursor(cursor);
}

QString DocumentEdit::selectedLines() const
{
    const QTextCursor cursor = textCursor();
    const DocumentView view(document());
    const qsizetype start = view.index(cursor.selectionStart());
    return toEditorText(view.text().mid(start, view.index(cursor.selectionEnd()) - start));
}

QMimeData *DocumentEdit::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    data->setText(selectedLines());
    return data;
}

void DocumentEdit::insertFromMimeData(const QMimeData *source)
{
    const EditGuard guard(this);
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
        for (qsizetype piece = 0; piece < line.size();) {
            if (piece > 0) {
                cursor.insertBlock(continuationFormat());
                continued = true;
            }
            qsizetype length = std::min(lineBlockLength, line.size() - piece);
            if (piece + length < line.size() && line[piece + length].isLowSurrogate())
                ++length;
            cursor.insertText(line.mid(piece, length));
            piece += length;
        }
    }
    if (continued)
        noteContinuedLines(document());
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace zelvorin
