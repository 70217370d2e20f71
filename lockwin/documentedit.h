#pragma once

#include <QPlainTextEdit>

namespace zelvorin {

// The plain-text editor of the encryption window. Where DocumentView has
// split a long line into several blocks, the block boundaries are no line
// breaks: Enter and pasted line breaks start real lines, Backspace and Delete
// at such a boundary remove the character beyond it, and copying leaves the
// boundaries out.
class DocumentEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit DocumentEdit(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Inserts a text in place of the selection, its line breaks as real lines
    // and its long lines in blocks.
    void insertLines(const QString &text);
};

} // namespace zelvorin
