#pragma once

#include <QPlainTextEdit>
#include <vector>

namespace zelvorin {

// The plain-text editor of the encryption window. Where DocumentView has
// split a long line into several blocks, the block boundaries are no line
// breaks: Enter and pasted line breaks start real lines, Backspace and Delete
// at such a boundary remove the character beyond it, and copying leaves the
// boundaries out.
//
// When an edit joins blocks, the editor keeps the mark of the first block,
// or of the second when the first is empty at that moment (a selection that
// starts at a block's start, Delete in an empty block), which would add or
// drop a line break. So every user edit notes the marks before it, and the
// block where the edit began gets back the mark its start had.
class DocumentEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit DocumentEdit(QWidget *parent = nullptr);

    // Moves the selected text to an editor position, as dragging it there
    // does, in one undo step.
    void moveSelectionTo(int position);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Notes the marks before a user edit and mends the joined block after it.
    class EditGuard {
    public:
        explicit EditGuard(DocumentEdit *editor);
        ~EditGuard();

    private:
        DocumentEdit *m_editor;
    };

    void handleKey(QKeyEvent *event);
    // The selected text with one line break between lines.
    QString selectedLines() const;
    void noteMarks();
    void mendMarks();

    // Inserts a text in place of the selection, its line breaks as real lines
    // and its long lines in blocks.
    void insertLines(const QString &text);

    int m_editDepth = 0;
    // Where each block started and whether it continued a line, before the edit.
    std::vector<int> m_blockStarts;
    std::vector<bool> m_blockMarks;
    // The first position the edit changed.
    int m_changedFrom = -1;
};

} // namespace zelvorin
