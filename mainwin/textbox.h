#pragma once

#include "mainwin/advanceindex.h"
#include "mainwin/linetext.h"

#include <QBasicTimer>
#include <QPoint>
#include <QTextLayout>
#include <QWidget>
#include <functional>
#include <memory>

class QMenu;
class QStyleOptionFrame;

namespace zelvorin {

// A single-line box without a length limit, for texts of millions of
// characters: it holds its text once and lays out only the part in view, so
// typing, moving the caret, repainting and scrolling cost the same however
// long the text is. The editing itself (caret, selection, undo) lives in
// LineText and the horizontal places in AdvanceIndex; this class turns keys,
// the mouse, the input method, the clipboard and drag and drop into their
// commands and draws the result. It edits as the desktop's line edit does
// and offers the same operations under the same names.
//
// An optional key filter judges every typed character (key presses and text
// committed by an input method alike, never pasted or dropped text): it gives
// the character to enter or an empty text to discard it. Announces when it
// receives the focus.
class TextBox : public QWidget {
    Q_OBJECT

public:
    using KeyFilter = std::function<QString(char16_t typed)>;

    explicit TextBox(QWidget *parent = nullptr);
    ~TextBox() override;

    void setKeyFilter(KeyFilter filter);

    QString text() const { return m_line.text(); }
    void setText(const QString &text);
    // Replaces the units from start to end (cut to the text's end) as an
    // assistive tool asks, like the desktop's line edit: the caret goes to the
    // text's end. The new text goes through the key filter as typed text
    // would; a text the filter refuses whole, or a start outside the text or
    // after the end, changes nothing. The change is one undo step.
    void replaceText(int start, int end, const QString &text);
    int cursorPosition() const { return m_line.cursor(); }
    void setCursorPosition(int position);
    void setSelection(int start, int length);
    bool hasSelectedText() const { return m_line.hasSelectedText(); }
    QString selectedText() const { return m_line.selectedText(); }
    int selectionStart() const { return m_line.selectionStart(); }
    int selectionEnd() const { return m_line.selectionEnd(); }
    int selectionLength() const;
    bool isUndoAvailable() const { return m_line.isUndoAvailable(); }
    bool isRedoAvailable() const { return m_line.isRedoAvailable(); }
    bool dragEnabled() const { return m_dragEnabled; }
    void setDragEnabled(bool enabled) { m_dragEnabled = enabled; }

    // How far the text is scrolled to the left, in pixels.
    int horizontalScroll() const { return m_hscroll; }
    // The caret's rectangle in this widget's coordinates.
    QRect cursorRect() const;
    // The text position nearest to x in this widget's coordinates.
    int positionAt(int x) const;
    // Where the character at a position is shown, in this widget's coordinates.
    QRect characterRect(int position) const;

    QMenu *createStandardContextMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

public slots:
    void insert(const QString &text);
    void backspace();
    void del();
    void clear();
    void selectAll();
    void deselect();
    void cut();
    void copy() const;
    void paste();
    void undo();
    void redo();

signals:
    void gotFocus();
    void textChanged(const QString &text);
    void textEdited(const QString &text);
    void cursorPositionChanged(int oldPosition, int newPosition);
    void selectionChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    // The laid-out part of the text in view: units [from, to) with the
    // pre-edit at the caret when the caret is among them, placed at x.
    struct View {
        int from = -1;
        int to = -1;
        quint64 revision = 0;
        QString preedit;
        double x = 0;
        bool preeditInside = false;
        std::unique_ptr<QTextLayout> layout;
    };

    // Runs a change of the model and announces what it changed.
    template <typename Change> void change(Change &&apply, bool edited = true);
    void processKey(QKeyEvent *event);
    QString filtered(const QString &typed) const;
    void setPrimarySelection() const;
    void startDrag();

    QStyleOptionFrame panelOption() const;
    QRect lineRect() const;
    double textWidth() const;
    // The x of a position in the whole line, the pre-edit counted after the caret.
    double xOf(int position) const;
    double caretX() const;
    void updateScroll();
    const View &view() const;
    int viewIndex(const View &view, int position) const;
    int snapBack(int position) const;
    int snapForward(int position) const;
    void remeasure();
    void restartBlinking();

    LineText m_line;
    AdvanceIndex m_advances;
    KeyFilter m_filter;
    quint64 m_revision = 0;
    int m_hscroll = 0;
    bool m_dragEnabled = false;
    bool m_caretShown = true;
    int m_dropPosition = -1; // where a drag hovering over the box would drop, or -1
    QBasicTimer m_blinkTimer;
    QBasicTimer m_dragTimer;
    QBasicTimer m_tripleClickTimer;
    QPoint m_dragStart;
    QPoint m_tripleClickAt;
    QList<QTextLayout::FormatRange> m_preeditFormats;
    mutable View m_view;
};

} // namespace zelvorin
