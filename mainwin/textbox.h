#pragma once

#include "mainwin/advanceindex.h"
#include "mainwin/linetext.h"

#include <QBasicTimer>
#include <QPoint>
#include <QTextLayout>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QMenu;
class QStyleOptionFrame;

namespace zelvorin {

// A single-line box without a length limit, for texts of millions of
// characters: it holds its text once and lays out only the part in view, so
// typing, moving the caret, repainting and scrolling cost the same however
// long the text is. Caret, selection and hit tests all come from that
// shaped layout; the summed advances of AdvanceIndex only choose the part to
// lay out and estimate what lies beyond it. A text holding right-to-left
// characters and no longer than 65,536 units is laid out whole, in its own
// direction. The editing itself (caret, selection, undo) lives in LineText;
// this class turns keys, the mouse, the input method, the clipboard and drag
// and drop into their commands and draws the result. It edits as the
// desktop's line edit does and offers the same operations under the same
// names.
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
    int horizontalScroll() const;
    // The caret's rectangle in this widget's coordinates.
    QRect cursorRect() const;
    // The position of the character drawn at x in this widget's coordinates;
    // the nearest end of the text beyond its ends.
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
    // The laid-out part of the text: units [from, to) with the pre-edit at
    // the caret when the caret is among them. Places on the line are pixels
    // on one axis with the scroll; the layout's x 0 stands at `origin`.
    struct View {
        int from = -1; // -1: none yet, or left far behind by an edit
        int to = -1;
        // The units before this are as laid out: edits since came after them.
        int kept = -1;
        quint64 revision = 0;
        QString preedit;
        double origin = 0;
        bool preeditInside = false;
        bool wholeLine = false;
        bool rightToLeft = false; // a whole line laid out right to left
        // Runs of combining marks left out of the layout, (position, units)
        // in order: their places are the one after them.
        std::vector<std::pair<int, int>> elided;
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
    // Whether the whole text is laid out at once, in its own direction.
    bool wholeLine() const;
    Qt::LayoutDirection shownDirection() const;
    // The summed advances from one position to another.
    double estimate(int from, int to) const;
    void layOut(int from, int to, double origin, bool whole) const;
    const View &view() const;
    // Where a place of the text stands in the view's layout, and back.
    int viewIndex(const View &view, int position) const;
    int viewPosition(const View &view, int index) const;
    double viewX(int index) const;
    double caretX() const;
    // Where the text's left and right ends stand: laid out, or estimated beyond the view.
    double lineLeft() const;
    double lineRight() const;
    void followEdit(int position, const QString &removed, int added);
    // Lays out the part around the caret when the caret left the laid-out part.
    void placeCaretView();
    // Lays out afresh when the view nears an end of the laid-out part.
    void coverView(double left, double right);
    // Where a part to lay out from `from` begins: just after the tab before
    // it when the part holds tabs, so that its stops are the whole line's.
    int afterTab(int from, int to) const;
    void updateScroll();
    int layoutPosition(int x, QTextLine::CursorPosition mode) const;
    // Where a character of the laid-out part is drawn, on the line.
    struct Span {
        double left = 0;
        double right = 0;
        bool rightToLeft = false;
    };
    Span characterSpan(const View &view, int position) const;
    // The laid-out character drawn at x on the line, sought near where the
    // layout's hit test answers; -1 when none is there.
    int characterAt(double x, int found) const;
    // Where a click puts the caret: before the character under the pointer
    // over its left half, after it over its right half, as it is drawn.
    int cursorAt(int x) const;
    // Where the caret may stop next as the whole line's layout has it, or -1
    // where the line is not laid out whole.
    int layoutStop(int position, bool forward) const;
    // The caret stop at or before (after) a position, or deep inside a long
    // cluster the nearest edge of a character with its marks.
    int snapBack(int position) const;
    int snapForward(int position) const;
    int characterEdge(int position, bool forward) const;
    void remeasure();
    void restartBlinking();

    LineText m_line;
    AdvanceIndex m_advances;
    KeyFilter m_filter;
    quint64 m_revision = 0;
    mutable quint64 m_wholeLineRevision = ~quint64(0);
    mutable bool m_wholeLine = false;
    mutable Qt::LayoutDirection m_direction = Qt::LeftToRight; // of a text laid out whole
    double m_hscroll = 0;                                      // where the view's left edge stands on the line
    double m_tabOrigin = 0;                                    // where the line's tab stops are counted from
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
