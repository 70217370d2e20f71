#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace zelvorin {

// How a text box shows a unit: control characters (but tab) and line and
// paragraph separators as spaces.
QChar shownUnit(QChar unit);

// Whether a position stands between the two halves of a surrogate pair,
// where no caret may stop.
bool splitsSurrogatePair(QStringView text, int position);

// The text, caret, selection, input-method pre-edit and undo history of a
// single-line text box, with its editing commands; no widget and no font.
//
// The commands, the caret moves and the undo steps behave as the desktop's
// line edit does, so a box built on this model edits like any other: typing
// runs, deletions and a replaced selection each come back in one undo step,
// and redo walks the same steps forward. The history keeps runs of code
// units rather than one entry per unit, so undoing a long paste costs one
// move of the text after it. Caret moves by character go by grapheme
// cluster and by word as the platform's text layout counts words; both look
// only at the text near the caret, except a word move, which reads on to the
// next word however far away it is.
//
// The history stays within a budget tied to the text, so that pasting over a
// long text again and again cannot grow it without end: at most
// HistoryFactor times the text's own bytes, never less than HistoryFloor,
// the oldest steps dropped first. The newest step stays even when it alone is
// larger, so the last edit can always be taken back.
class LineText {
public:
    // What an edit changed, told after the change: the units `removed` from
    // `position` gave way to `added` new ones.
    using EditListener = std::function<void(int position, const QString &removed, int added)>;

    // An input-method event's text part: the commit string replaces
    // `replacementLength` units from `replacementStart` (relative to the
    // caret); the pre-edit is shown at the caret; a selection attribute
    // (start, length) places the caret and selection afterwards.
    struct InputMethodInput {
        QString commit;
        int replacementStart = 0;
        int replacementLength = 0;
        QString preedit;
        std::vector<std::pair<int, int>> selections;
        std::optional<int> preeditCursor; // from a cursor attribute
        bool preeditCursorShown = true;
    };

    void setEditListener(EditListener listener);

    const QString &text() const { return m_text; }
    int length() const { return int(m_text.size()); }
    int cursor() const { return m_cursor; }
    bool hasSelectedText() const { return !m_text.isEmpty() && m_selEnd > m_selStart; }
    // The first selected position, or -1 without a selection.
    int selectionStart() const { return hasSelectedText() ? m_selStart : -1; }
    int selectionEnd() const { return hasSelectedText() ? m_selEnd : -1; }
    QString selectedText() const;
    bool allSelected() const { return !m_text.isEmpty() && m_selStart == 0 && m_selEnd == length(); }
    bool isUndoAvailable() const { return m_undoState > 0; }
    bool isRedoAvailable() const { return m_undoState < int(m_history.size()); }
    // What the undo history holds, in bytes: its texts and its entries.
    qsizetype historyBytes() const { return m_historyBytes; }

    // Three: with the text's own 2 bytes a unit, text and history together
    // stay under 10 bytes a unit, the most a box may take, however the
    // history fills; a paste over the whole text by one as long (a step that
    // holds both) still fits.
    static constexpr qsizetype HistoryFactor = 3;
    static constexpr qsizetype HistoryFloor = 1 << 20;

    // The pre-edit text shown at the caret, and the caret's place in it.
    const QString &preedit() const { return m_preedit; }
    int preeditCursor() const { return m_preeditCursor; }
    bool caretHidden() const { return m_caretHidden; }

    // Replaces the text, puts the caret at its end, forgets the history.
    void setText(const QString &text);
    void insert(const QString &text);
    void backspace();
    void del();
    void removeSelection();
    // Moves the selected text to a position outside it, as one undo step.
    void moveSelectedText(int position);
    // Removes the selected text as its own undo step.
    void deleteSelected();
    // Selects everything and removes it, as one undo step.
    void clear();
    void undo();
    void redo();

    void moveCursor(int position, bool mark);
    void setCursorPosition(int position);
    // A negative length selects backwards from start, leaving the caret at
    // the selection's start. A start outside the text is refused.
    void setSelection(int start, int length);
    void selectAll();
    void deselect();
    void selectWordAt(int position);
    // Removes the selection, then inserts the text as one undo step of its own.
    void paste(const QString &text);
    // The commit string of an input-method event goes in as typed text; the
    // pre-edit is only shown.
    void inputMethod(const InputMethodInput &input);
    void dropPreedit();

    void cursorForward(bool mark, int steps);
    void cursorWordForward(bool mark);
    void cursorWordBackward(bool mark);
    void home(bool mark) { moveCursor(0, mark); }
    void end(bool mark) { moveCursor(length(), mark); }

    // Where the caret may stop next from a position, forwards or backwards,
    // as a layout of the whole text has it; -1 where no such layout is at
    // hand. A text's bidirectional runs can move a stop of Brahmic script
    // before a joiner at a run's end, which only its whole layout shows.
    using CursorStops = std::function<int(int position, bool forward)>;
    void setCursorStops(CursorStops stops);

    // Caret stops: grapheme cluster boundaries (syllables in Brahmic
    // scripts, as the platform's text layout counts them, never inside a
    // surrogate pair), and word starts as the platform's text layout finds
    // them (runs of word characters, runs of punctuation, each with the
    // spaces after it).
    int nextCursorPosition(int position) const;
    int previousCursorPosition(int position) const;
    // Whether a grapheme cluster surely begins within `reach` units on
    // either side of a position (the text's ends count): the stops around it
    // are then found without reading further.
    bool clusterBoundsNear(int position, int reach) const;
    int nextWordPosition(int position) const;
    int previousWordPosition(int position) const;

private:
    enum class Kind { Separator, Insert, Remove, Delete, RemoveSelection, DeleteSelection, SetSelection };

    // One undo entry: a run of single-unit commands of one kind. Insert runs
    // went in from `position` forwards; Delete runs were all taken at
    // `position`; the other removals were taken backwards, ending at
    // `position`. `units` holds the run's text as it stood in the text.
    struct Command {
        Kind kind;
        int position;
        QString units;
        int selStart;
        int selEnd;
    };

    void separate() { m_separator = true; }
    void addCommand(Command command);
    // Whether undo stops before the entry at `index`, which is > 0: the
    // entries from there on belong to a later step than the one before it.
    bool startsStep(int index) const;
    // Drops the oldest whole steps while the history exceeds its budget;
    // called once an edit is complete, so the budget follows the text it left.
    void keepWithinBudget();
    void internalInsert(const QString &text);
    void internalDeleteAt(int count, bool wasBackspace);
    void removeSelectedText();
    void internalDeselect();
    // The caret and selection a separator or selection entry recorded.
    void restoreSelection(const Command &command);
    void internalUndo();
    void internalRedo();
    void replace(int position, const QString &removed, const QString &added);
    int cursorStop(int position, bool forward) const;
    // Whether the text holds a script the platform segments in syllables of its own.
    bool holdsSyllabic() const;

    QString m_text;
    int m_cursor = 0;
    int m_selStart = 0;
    int m_selEnd = 0;
    std::deque<Command> m_history;
    qsizetype m_historyBytes = 0;
    int m_undoState = 0;
    bool m_separator = false;
    QString m_preedit;
    int m_preeditCursor = 0;
    bool m_caretHidden = false;
    EditListener m_listener;
    CursorStops m_cursorStops;
    mutable qsizetype m_syllabicUnits = -1; // -1: not counted since the text was set
};

} // namespace zelvorin
