#include "linetext.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <utility>

namespace zelvorin {
namespace {

bool isWhiteSpace(const QString &text, int position)
{
    return shownUnit(text.at(position)).isSpace();
}

// Punctuation that ends a word for word-wise caret moves.
bool isWordSeparator(const QString &text, int position)
{
    switch (text.at(position).unicode()) {
    case u'.':
    case u',':
    case u'?':
    case u'!':
    case u'@':
    case u'#':
    case u'$':
    case u':':
    case u';':
    case u'-':
    case u'<':
    case u'>':
    case u'[':
    case u']':
    case u'(':
    case u')':
    case u'{':
    case u'}':
    case u'=':
    case u'/':
    case u'+':
    case u'%':
    case u'&':
    case u'^':
    case u'*':
    case u'\'':
    case u'"':
    case u'`':
    case u'~':
    case u'|':
    case u'\\':
        return true;
    default:
        return false;
    }
}

// Whether a grapheme cluster surely begins at a unit, whatever stands
// before it: a letter, digit, space or punctuation that no rule joins to
// what precedes it, after a unit that joins nothing to what follows.
bool clusterSurelyStarts(const QString &text, int position)
{
    if (position == 0)
        return true;
    const QChar unit = text.at(position);
    const char16_t previous = text.at(position - 1).unicode();
    // Hangul syllables and jamo join one another, and so do the characters
    // that prefix a cluster (Arabic number signs and the like) and a joiner.
    const auto joins = [](char16_t code) {
        return (code >= 0x1100 && code <= 0x11FF) || (code >= 0xA960 && code <= 0xA97F) ||
               (code >= 0xAC00 && code <= 0xD7FF) || (code >= 0x0600 && code <= 0x0605) || code == 0x06DD ||
               code == 0x070F || code == 0x0890 || code == 0x0891 || code == 0x08E2 || code == 0x0D4E ||
               code == 0x200D || code == 0x0E33 || code == 0x0EB3;
    };
    // A consonant after a virama belongs to the syllable before it, as the
    // platform's text layout segments Indic and other Brahmic scripts.
    if (unit.isSurrogate() || joins(unit.unicode()) || joins(previous) || previous == u'\r' ||
        QChar::combiningClass(previous) == 9)
        return false;
    switch (unit.category()) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Separator_Space:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Connector:
        return true;
    case QChar::Punctuation_Other:
        // Some punctuation beyond it is pictographic and may end a joined emoji.
        return unit.unicode() < 0x2000;
    default:
        return false;
    }
}

// Whether the platform's text layout segments a unit's script in syllables
// of its own: the Brahmic scripts it shapes, and Thai.
bool segmentsSyllables(QChar unit)
{
    const char16_t code = unit.unicode();
    if ((code < 0x0900 || code >= 0x1D00) && (code < 0xA800 || code >= 0xAB00))
        return false;
    const QChar::Script script = unit.script();
    return (script >= QChar::Script_Devanagari && script <= QChar::Script_Thai) || script == QChar::Script_Tibetan ||
           script == QChar::Script_Myanmar || script == QChar::Script_Khmer;
}

// Where to read the text from to find the grapheme boundaries up to a
// position (and the one just after it, forwards): a unit where a cluster
// surely begins, and one the platform reads in the same script run as the
// whole text does. Digits, spaces, punctuation and symbols belong to the run
// of the script before them, but to that of the script after them at the
// start of what is read; in the run of a script segmented in syllables the
// platform lets the caret stop after each of them, even before a mark or
// inside an emoji, where elsewhere it does not. So in a text holding such a
// script one of them is a start only if none of them from there up to the
// position is followed by a unit that may join it.
template <typename Syllabic> int readingStart(const QString &text, int position, bool forward, Syllabic &&syllabic)
{
    const int size = int(text.size());
    int from = forward ? position : position - 1;
    // Whether the units after `from` read as they do in the whole text, up
    // to the one after the position forwards (the boundaries before it backwards).
    bool restReads = !forward || from + 1 >= size || clusterSurelyStarts(text, from + 1);
    bool asked = false;
    for (; from > 0; --from) {
        if (clusterSurelyStarts(text, from)) {
            if (text.at(from).script() > QChar::Script_Common || restReads)
                break;
            if (!asked) {
                asked = true;
                if (!syllabic())
                    break;
            }
        }
        restReads = false;
    }
    return from;
}

// The grapheme boundary after (or before) a position. The text is read from
// a unit where a cluster surely begins, however far back that is, so joined
// emoji, flag runs, combining marks and syllables of any length count as the
// whole text's layout counts them; forwards it reads on while the boundary
// found is at the end of what was read.
template <typename Syllabic> int graphemeBoundary(const QString &text, int position, bool forward, Syllabic &&syllabic)
{
    const int size = int(text.size());
    const int from = readingStart(text, position, forward, syllabic);
    for (int reach = 64;; reach *= 4) {
        const int to = std::min(size, position + reach);
        QString stretch = text.mid(from, to - from);
        for (QChar &unit : stretch)
            unit = shownUnit(unit);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, stretch);
        finder.setPosition(position - from);
        const qsizetype found = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
        // A boundary just before the end of what was read may cut a pair.
        if (!forward || found + 1 < stretch.size() || to == size)
            return from + int(found);
    }
}

qsizetype unitBytes(const QString &units)
{
    return units.size() * qsizetype(sizeof(QChar));
}

// What one history entry holds, its text counted whether or not it shares it.
template <typename Entry> qsizetype entryBytes(const Entry &entry)
{
    return qsizetype(sizeof(Entry)) + unitBytes(entry.units);
}

} // namespace

// The caret stops and words follow what the box shows.
QChar shownUnit(QChar unit)
{
    const char16_t code = unit.unicode();
    if ((code < 0x20 && code != u'\t') || unit == QChar::LineSeparator || unit == QChar::ParagraphSeparator)
        return QChar(u' ');
    return unit;
}

bool splitsSurrogatePair(QStringView text, int position)
{
    return position > 0 && position < text.size() && text.at(position).isLowSurrogate() &&
           text.at(position - 1).isHighSurrogate();
}

void LineText::setEditListener(EditListener listener)
{
    m_listener = std::move(listener);
}

QString LineText::selectedText() const
{
    return hasSelectedText() ? m_text.mid(m_selStart, m_selEnd - m_selStart) : QString();
}

void LineText::replace(int position, const QString &removed, const QString &added)
{
    if (m_syllabicUnits >= 0)
        m_syllabicUnits += std::count_if(added.cbegin(), added.cend(), segmentsSyllables) -
                           std::count_if(removed.cbegin(), removed.cend(), segmentsSyllables);
    if (!removed.isEmpty())
        m_text.remove(position, removed.size());
    if (!added.isEmpty())
        m_text.insert(position, added);
    if (m_listener && (!removed.isEmpty() || !added.isEmpty()))
        m_listener(position, removed, int(added.size()));
}

void LineText::setText(const QString &text)
{
    internalDeselect();
    dropPreedit();
    const QString old = std::exchange(m_text, text);
    m_syllabicUnits = -1;
    m_history.clear();
    m_history.shrink_to_fit();
    m_historyBytes = 0;
    m_undoState = 0;
    m_separator = false;
    m_cursor = length();
    if (m_listener)
        m_listener(0, old, length());
}

void LineText::internalDeselect()
{
    m_selStart = m_selEnd = 0;
}

void LineText::addCommand(Command command)
{
    for (auto entry = m_history.begin() + m_undoState; entry != m_history.end(); ++entry)
        m_historyBytes -= entryBytes(*entry);
    m_history.erase(m_history.begin() + m_undoState, m_history.end());
    if (m_separator && m_undoState > 0 && m_history.back().kind != Kind::Separator) {
        // Redo stops at the separator and leaves the caret where it records.
        // The desktop's line edit records its caret as it stands once the
        // first unit of the new step is done: after a typed or pasted unit,
        // on the last unit taken by Backspace.
        int caret = m_cursor;
        if (command.kind == Kind::Insert)
            caret = command.position + 1;
        else if (command.kind == Kind::Remove)
            caret = command.position + int(command.units.size()) - 1;
        m_history.push_back({Kind::Separator, caret, QString(), m_selStart, m_selEnd});
        m_historyBytes += entryBytes(m_history.back());
    }
    m_separator = false;

    // Runs of one kind merge: undo and redo never stop inside such a run.
    if (!m_history.empty()) {
        Command &last = m_history.back();
        const int lastEnd = last.position + int(last.units.size());
        const bool sameKind = last.kind == command.kind && last.selStart == command.selStart &&
                              last.selEnd == command.selEnd && !command.units.isEmpty();
        // Typing and Delete grow a run at its end, removals (Backspace, a
        // removed selection) at its start.
        const bool removal = command.kind == Kind::Remove || command.kind == Kind::RemoveSelection ||
                             command.kind == Kind::DeleteSelection;
        const bool appends = sameKind && ((command.kind == Kind::Insert && lastEnd == command.position) ||
                                          (command.kind == Kind::Delete && last.position == command.position));
        const bool prepends = sameKind && removal && command.position + command.units.size() == last.position;
        if (appends || prepends) {
            m_historyBytes += unitBytes(command.units);
            if (appends) {
                last.units += command.units;
            } else {
                last.units.prepend(command.units);
                last.position = command.position;
            }
            m_undoState = int(m_history.size());
            return;
        }
    }
    m_historyBytes += entryBytes(command);
    m_history.push_back(std::move(command));
    m_undoState = int(m_history.size());
}

bool LineText::startsStep(int index) const
{
    // The entries of a removed selection stay with the step around them.
    const auto ofSelection = [](Kind kind) {
        return kind == Kind::SetSelection || kind == Kind::RemoveSelection || kind == Kind::DeleteSelection;
    };
    const Kind kind = m_history[index].kind;
    const Kind before = m_history[index - 1].kind;
    return kind != Kind::Separator && kind != before && !ofSelection(before) &&
           (!ofSelection(kind) || before == Kind::Separator);
}

void LineText::keepWithinBudget()
{
    const qsizetype budget = std::max(HistoryFloor, HistoryFactor * unitBytes(m_text));
    while (m_historyBytes > budget) {
        int end = 1;
        while (end < m_undoState && !startsStep(end))
            ++end;
        if (end >= m_undoState)
            return;
        for (int index = 0; index < end; ++index)
            m_historyBytes -= entryBytes(m_history[index]);
        m_history.erase(m_history.begin(), m_history.begin() + end);
        m_undoState -= end;
    }
}

void LineText::internalInsert(const QString &text)
{
    if (hasSelectedText())
        addCommand({Kind::SetSelection, m_cursor, QString(), m_selStart, m_selEnd});
    if (text.isEmpty())
        return;
    addCommand({Kind::Insert, m_cursor, text, -1, -1});
    replace(m_cursor, QString(), text);
    m_cursor += int(text.size());
}

// Takes `count` units after the caret (Delete) or before it (Backspace, which
// moves the caret back over them).
void LineText::internalDeleteAt(int count, bool wasBackspace)
{
    const int from = wasBackspace ? m_cursor - count : m_cursor;
    if (count <= 0 || from < 0 || from + count > length())
        return;
    if (hasSelectedText())
        addCommand({Kind::SetSelection, m_cursor, QString(), m_selStart, m_selEnd});
    const QString units = m_text.mid(from, count);
    addCommand({wasBackspace ? Kind::Remove : Kind::Delete, from, units, -1, -1});
    replace(from, units, QString());
    m_cursor = from;
}

void LineText::removeSelectedText()
{
    if (!(m_selStart < m_selEnd && m_selEnd <= length()))
        return;
    separate();
    addCommand({Kind::SetSelection, m_cursor, QString(), m_selStart, m_selEnd});
    if (m_selStart <= m_cursor && m_cursor < m_selEnd) {
        // Two runs, so that undo puts the caret back inside the selection.
        addCommand({Kind::DeleteSelection, m_selStart, m_text.mid(m_selStart, m_cursor + 1 - m_selStart), -1, 1});
        if (m_selEnd > m_cursor + 1)
            addCommand({Kind::DeleteSelection, m_selStart, m_text.mid(m_cursor + 1, m_selEnd - m_cursor - 1), -1, -1});
    } else {
        addCommand({Kind::RemoveSelection, m_selStart, m_text.mid(m_selStart, m_selEnd - m_selStart), -1, -1});
    }
    replace(m_selStart, m_text.mid(m_selStart, m_selEnd - m_selStart), QString());
    if (m_cursor > m_selStart)
        m_cursor -= std::min(m_cursor, m_selEnd) - m_selStart;
    internalDeselect();
}

void LineText::insert(const QString &text)
{
    removeSelectedText();
    internalInsert(text);
    keepWithinBudget();
}

void LineText::paste(const QString &text)
{
    if (text.isEmpty() && !hasSelectedText())
        return;
    separate();
    insert(text);
    separate();
}

void LineText::backspace()
{
    if (hasSelectedText()) {
        removeSelection();
        return;
    }
    if (m_cursor == 0)
        return;
    // A surrogate pair goes as a whole; a grapheme cluster one unit at a time.
    const bool pair =
        m_cursor > 1 && m_text.at(m_cursor - 1).isLowSurrogate() && m_text.at(m_cursor - 2).isHighSurrogate();
    internalDeleteAt(pair ? 2 : 1, true);
    keepWithinBudget();
}

void LineText::del()
{
    if (hasSelectedText()) {
        removeSelection();
        return;
    }
    internalDeleteAt(nextCursorPosition(m_cursor) - m_cursor, false);
    keepWithinBudget();
}

void LineText::removeSelection()
{
    removeSelectedText();
    keepWithinBudget();
}

void LineText::moveSelectedText(int position)
{
    if (!hasSelectedText() || (position >= m_selStart && position <= m_selEnd))
        return;
    const QString moved = selectedText();
    const int target = position > m_selEnd ? position - int(moved.size()) : position;
    removeSelectedText();
    // No caret move in between, so that undo takes both halves back at once.
    m_cursor = target;
    internalInsert(moved);
    m_selStart = target;
    m_selEnd = m_cursor;
    keepWithinBudget();
}

void LineText::deleteSelected()
{
    if (!hasSelectedText())
        return;
    removeSelection();
    separate();
}

void LineText::clear()
{
    m_selStart = 0;
    m_selEnd = length();
    removeSelection();
    separate();
}

void LineText::undo()
{
    internalUndo();
}

void LineText::redo()
{
    internalRedo();
}

void LineText::restoreSelection(const Command &command)
{
    m_selStart = command.selStart;
    m_selEnd = command.selEnd;
    m_cursor = command.position;
}

void LineText::internalUndo()
{
    if (!isUndoAvailable())
        return;
    internalDeselect();
    while (m_undoState > 0) {
        const Command &command = m_history[--m_undoState];
        const int size = int(command.units.size());
        switch (command.kind) {
        case Kind::Separator:
            continue;
        case Kind::Insert:
            replace(command.position, command.units, QString());
            m_cursor = command.position;
            break;
        case Kind::SetSelection:
            restoreSelection(command);
            break;
        case Kind::Remove:
        case Kind::RemoveSelection:
            replace(command.position, QString(), command.units);
            m_cursor = command.position + size;
            break;
        case Kind::Delete:
            replace(command.position, QString(), command.units);
            m_cursor = command.position;
            break;
        case Kind::DeleteSelection:
            replace(command.position, QString(), command.units);
            m_cursor = command.position + size - 1;
            break;
        }
        if (m_undoState > 0 && startsStep(m_undoState))
            break;
    }
}

void LineText::internalRedo()
{
    if (!isRedoAvailable())
        return;
    internalDeselect();
    while (m_undoState < int(m_history.size())) {
        const Command &command = m_history[m_undoState++];
        const int size = int(command.units.size());
        switch (command.kind) {
        case Kind::Insert:
            replace(command.position, QString(), command.units);
            m_cursor = command.position + size;
            break;
        case Kind::Separator:
        case Kind::SetSelection:
            restoreSelection(command);
            break;
        case Kind::Remove:
        case Kind::Delete:
        case Kind::RemoveSelection:
        case Kind::DeleteSelection:
            replace(command.position, command.units, QString());
            m_selStart = command.selStart;
            m_selEnd = command.selEnd;
            m_cursor = command.position;
            break;
        }
        if (m_undoState < int(m_history.size()) && startsStep(m_undoState))
            break;
    }
    // A redone deletion of a selection leaves no selection behind, and a
    // selection restored from before an input method's replacement ends at
    // the text's end at the latest.
    if (m_selStart < 0)
        internalDeselect();
    m_selEnd = std::min(m_selEnd, length());
    // A caret recorded for a longer text stays within this one, and one
    // recorded inside a surrogate pair goes past the pair.
    m_cursor = std::min(m_cursor, length());
    if (splitsSurrogatePair(m_text, m_cursor))
        ++m_cursor;
}

void LineText::moveCursor(int position, bool mark)
{
    dropPreedit();
    if (position != m_cursor)
        separate();
    if (mark) {
        int anchor = m_cursor;
        if (m_selEnd > m_selStart && m_cursor == m_selStart)
            anchor = m_selEnd;
        else if (m_selEnd > m_selStart && m_cursor == m_selEnd)
            anchor = m_selStart;
        m_selStart = std::min(anchor, position);
        m_selEnd = std::max(anchor, position);
    } else {
        internalDeselect();
    }
    m_cursor = position;
}

void LineText::setCursorPosition(int position)
{
    if (position <= length())
        moveCursor(std::max(0, position), false);
}

void LineText::setSelection(int start, int length)
{
    dropPreedit();
    if (start < 0 || start > this->length())
        return;
    if (length > 0) {
        m_selStart = start;
        m_selEnd = int(std::min<qint64>(qint64(start) + length, this->length()));
        m_cursor = m_selEnd;
    } else if (length < 0) {
        m_selStart = int(std::max<qint64>(qint64(start) + length, 0));
        m_selEnd = start;
        m_cursor = m_selStart;
    } else {
        internalDeselect();
        m_cursor = start;
    }
}

void LineText::selectAll()
{
    m_selStart = m_selEnd = m_cursor = 0;
    moveCursor(length(), true);
}

void LineText::deselect()
{
    internalDeselect();
}

void LineText::selectWordAt(int position)
{
    const int next = std::min(position + 1, length());
    const int start = previousWordPosition(next);
    moveCursor(start, false);
    int end = nextWordPosition(start);
    while (end > position && m_text.at(end - 1).isSpace())
        --end;
    moveCursor(end, true);
}

void LineText::inputMethod(const InputMethodInput &input)
{
    const bool gettingInput = !input.commit.isEmpty() || input.preedit != m_preedit || input.replacementLength > 0;
    if (gettingInput)
        removeSelectedText();

    int caret = m_cursor;
    if (input.replacementStart <= 0)
        caret += int(input.commit.size()) - std::min(-input.replacementStart, input.replacementLength);
    m_cursor = std::max(0, m_cursor + input.replacementStart);
    if (input.replacementLength > 0) {
        m_selStart = m_cursor;
        m_selEnd = m_selStart + input.replacementLength;
        removeSelectedText();
    }
    if (!input.commit.isEmpty())
        internalInsert(input.commit);
    else
        m_cursor = std::clamp(caret, 0, length());

    for (const auto &[start, length] : input.selections) {
        m_cursor = std::clamp(start + length, 0, this->length());
        if (length != 0) {
            m_selStart = std::clamp(start, 0, this->length());
            m_selEnd = m_cursor;
            if (m_selEnd < m_selStart)
                std::swap(m_selStart, m_selEnd);
        } else {
            internalDeselect();
        }
    }
    m_preedit = input.preedit;
    m_preeditCursor = input.preeditCursor.value_or(int(input.preedit.size()));
    m_caretHidden = input.preeditCursor && !input.preeditCursorShown;
    keepWithinBudget();
}

void LineText::dropPreedit()
{
    m_preedit.clear();
    m_preeditCursor = 0;
    m_caretHidden = false;
}

void LineText::cursorForward(bool mark, int steps)
{
    int position = m_cursor;
    for (; steps > 0; --steps)
        position = nextCursorPosition(position);
    for (; steps < 0; ++steps)
        position = previousCursorPosition(position);
    moveCursor(position, mark);
}

void LineText::cursorWordForward(bool mark)
{
    moveCursor(nextWordPosition(m_cursor), mark);
}

void LineText::cursorWordBackward(bool mark)
{
    moveCursor(previousWordPosition(m_cursor), mark);
}

bool LineText::holdsSyllabic() const
{
    if (m_syllabicUnits < 0)
        m_syllabicUnits = qsizetype(std::count_if(m_text.cbegin(), m_text.cend(), segmentsSyllables));
    return m_syllabicUnits > 0;
}

void LineText::setCursorStops(CursorStops stops)
{
    m_cursorStops = std::move(stops);
}

int LineText::cursorStop(int position, bool forward) const
{
    // After a Brahmic or Thai syllable the platform's layout may stop inside
    // an emoji's surrogate pair, where typing would tear the pair apart.
    do {
        const int known = m_cursorStops ? m_cursorStops(position, forward) : -1;
        position = known >= 0 ? known : graphemeBoundary(m_text, position, forward, [this] { return holdsSyllabic(); });
    } while (splitsSurrogatePair(m_text, position));
    return position;
}

int LineText::nextCursorPosition(int position) const
{
    if (position < 0 || position >= length())
        return position;
    return cursorStop(position, true);
}

int LineText::previousCursorPosition(int position) const
{
    if (position <= 0 || position > length())
        return position;
    return cursorStop(position, false);
}

bool LineText::clusterBoundsNear(int position, int reach) const
{
    const auto startsWithin = [this](int from, int to) {
        for (int at = std::max(from, 0); at < std::min(to, length()); ++at) {
            if (clusterSurelyStarts(m_text, at))
                return true;
        }
        return false;
    };
    return (position <= reach || startsWithin(position - reach, position + 1)) &&
           (position + reach >= length() || startsWithin(position + 1, position + reach + 1));
}

int LineText::nextWordPosition(int position) const
{
    const int size = length();
    if (position < 0 || position >= size)
        return position;
    if (isWordSeparator(m_text, position)) {
        ++position;
        while (position < size && isWordSeparator(m_text, position))
            ++position;
    } else {
        while (position < size && !isWhiteSpace(m_text, position) && !isWordSeparator(m_text, position))
            ++position;
    }
    while (position < size && isWhiteSpace(m_text, position))
        ++position;
    return position;
}

int LineText::previousWordPosition(int position) const
{
    if (position <= 0 || position > length())
        return position;
    while (position > 0 && isWhiteSpace(m_text, position - 1))
        --position;
    if (position > 0 && isWordSeparator(m_text, position - 1)) {
        --position;
        while (position > 0 && isWordSeparator(m_text, position - 1))
            --position;
    } else {
        while (position > 0 && !isWhiteSpace(m_text, position - 1) && !isWordSeparator(m_text, position - 1))
            --position;
    }
    return position;
}

} // namespace zelvorin
