#include "textbox.h"

#include "mainwin/textboxaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextCharFormat>
#include <cmath>

namespace zelvorin {
namespace {

// The margins the desktop's line edit keeps around its text, in pixels.
constexpr int HorizontalMargin = 2;
constexpr int VerticalMargin = 1;
// The longest text laid out whole so that right-to-left runs stand where
// the desktop's line edit puts them; a longer one is laid out part by part,
// left to right.
constexpr int WholeLineLimit = 65536;
// The platform's text layout puts a tab stop every 80 pixels unless told otherwise.
constexpr double TabDistance = 80;
// An edit adding more units than this leaves what was in view far behind.
constexpr int LongEdit = 4096;
// A laid-out part may begin or end inside a cluster reaching further than
// this from where the part is wanted to end: the cluster's glyphs are shaped
// as in the whole line but for the few next to the cut, which stand out of
// view. Shaping a cluster of tens of thousands of units costs seconds.
constexpr int LongCluster = 256;
// A run of combining marks is laid out with this many of its marks: by then
// they stack on their letter far beyond the line's height, or darken the
// pixels they are drawn over no further, so the rest change nothing drawn.
constexpr int MarksShown = 256;

// The X11 key bindings have Ctrl+K for deleting to the end of the line and
// move the caret to a selection's end with Right; the Windows ones do neither.
bool windowsKeys()
{
    static const bool windows = QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).isEmpty();
    return windows;
}

// What a key press may type, as the desktop's line edit judges it.
bool isAcceptableInput(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar first = text.at(0);
    if (first.category() == QChar::Other_Format)
        return true;
    if (event->modifiers() == Qt::ControlModifier || event->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    if (first.isPrint() || first.category() == QChar::Other_PrivateUse)
        return true;
    return first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

// Whether a unit is a mark drawn on the character before it, taking no room.
bool isZeroWidthMark(QChar unit)
{
    if (unit.unicode() < 0x0300)
        return false;
    const QChar::Category category = unit.category();
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
}

// The units of a view's left-out runs before a position, those of a run
// the position stands in counted up to it.
int elidedBefore(const std::vector<std::pair<int, int>> &elided, int position)
{
    int units = 0;
    for (const auto &[at, length] : elided) {
        if (position <= at)
            break;
        units += qMin(position, at + length) - at;
    }
    return units;
}

QString shownText(const QString &text)
{
    QString shown = text;
    for (QChar &unit : shown)
        unit = shownUnit(unit);
    return shown;
}

QString withShortcut(const QString &caption, QKeySequence::StandardKey key)
{
    if (!QGuiApplication::styleHints()->showShortcutsInContextMenus())
        return caption;
    const QKeySequence sequence(key);
    return sequence.isEmpty() ? caption : caption + u'\t' + sequence.toString(QKeySequence::NativeText);
}

char32_t codeAt(QStringView text, int index)
{
    const QChar unit = text.at(index);
    if (unit.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(unit, text.at(index + 1));
    return unit.unicode();
}

// Whether a text holds a character written right to left, which only a
// layout of the whole text places right.
bool holdsRightToLeft(QStringView text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).unicode() < 0x0590)
            continue;
        switch (QChar::direction(codeAt(text, i))) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace

TextBox::TextBox(QWidget *parent) : QWidget(parent)
{
    installTextBoxAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression);
    setAttribute(Qt::WA_MacShowFocusRect);
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setCursor(Qt::IBeamCursor);
    setAcceptDrops(true);
    m_dragEnabled = true;
    m_line.setEditListener([this](int position, const QString &removed, int added) {
        ++m_revision;
        m_advances.edit(m_line.text(), position, int(removed.size()), added);
        followEdit(position, removed, added);
        if (QAccessible::isActive()) {
            if (!removed.isEmpty()) {
                QAccessibleTextRemoveEvent event(this, position, removed);
                QAccessible::updateAccessibility(&event);
            }
            if (added > 0) {
                QAccessibleTextInsertEvent event(this, position, m_line.text().mid(position, added));
                QAccessible::updateAccessibility(&event);
            }
        }
    });
    m_line.setCursorStops([this](int position, bool forward) { return layoutStop(position, forward); });
    remeasure();
    updateScroll();
}

TextBox::~TextBox() = default;

void TextBox::setKeyFilter(KeyFilter filter)
{
    m_filter = std::move(filter);
}

template <typename Change> void TextBox::change(Change &&apply, bool edited)
{
    const quint64 revision = m_revision;
    const int cursor = m_line.cursor();
    const int selectionStart = m_line.selectionStart();
    const int selectionEnd = m_line.selectionEnd();
    apply();
    if (m_revision != revision) {
        if (edited)
            emit textEdited(m_line.text());
        emit textChanged(m_line.text());
    }
    const bool selectionMoved = selectionStart != m_line.selectionStart() || selectionEnd != m_line.selectionEnd();
    if (selectionMoved)
        emit selectionChanged();
    if (cursor != m_line.cursor())
        emit cursorPositionChanged(cursor, m_line.cursor());
    if (QAccessible::isActive() && (selectionMoved || cursor != m_line.cursor())) {
        if (m_line.hasSelectedText()) {
            QAccessibleTextSelectionEvent event(this, m_line.selectionStart(), m_line.selectionEnd());
            event.setCursorPosition(m_line.cursor());
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextCursorEvent event(this, m_line.cursor());
            QAccessible::updateAccessibility(&event);
        }
    }
    restartBlinking();
    updateScroll();
    update();
    updateMicroFocus();
}

void TextBox::setText(const QString &text)
{
    if (!m_line.preedit().isEmpty())
        QGuiApplication::inputMethod()->reset();
    // Only a listener cares whether the text stayed as it was, and comparing
    // two long texts costs a pass over both.
    const bool same = isSignalConnected(QMetaMethod::fromSignal(&TextBox::textChanged)) && text == m_line.text();
    const quint64 revision = m_revision;
    change(
        [&] {
            m_line.setText(text);
            if (same)
                m_revision = revision;
        },
        false);
}

void TextBox::replaceText(int start, int end, const QString &text)
{
    const QString entered = m_filter ? filtered(text) : text;
    if (start < 0 || start > m_line.length() || end < start || (entered.isEmpty() && !text.isEmpty()))
        return;
    if (!m_line.preedit().isEmpty())
        QGuiApplication::inputMethod()->reset();
    const int length = qMin(end, m_line.length()) - start;
    change(
        [&] {
            // Text replaced by the same text is no change and no undo step.
            if (QStringView(m_line.text()).mid(start, length) != entered) {
                m_line.setSelection(start, length);
                m_line.paste(entered);
            }
            m_line.end(false);
        },
        false);
}

void TextBox::setCursorPosition(int position)
{
    change([&] { m_line.setCursorPosition(position); });
}

void TextBox::setSelection(int start, int length)
{
    if (!m_line.preedit().isEmpty())
        QGuiApplication::inputMethod()->commit();
    change([&] { m_line.setSelection(start, length); });
}

int TextBox::selectionLength() const
{
    return m_line.hasSelectedText() ? m_line.selectionEnd() - m_line.selectionStart() : -1;
}

void TextBox::insert(const QString &text)
{
    change([&] { m_line.insert(text); });
}

void TextBox::backspace()
{
    change([&] { m_line.backspace(); });
}

void TextBox::del()
{
    change([&] { m_line.del(); });
}

void TextBox::clear()
{
    QGuiApplication::inputMethod()->reset();
    change([&] { m_line.clear(); }, false);
}

void TextBox::selectAll()
{
    change([&] { m_line.selectAll(); });
}

void TextBox::deselect()
{
    change([&] { m_line.deselect(); });
}

void TextBox::cut()
{
    if (!m_line.hasSelectedText())
        return;
    copy();
    del();
}

void TextBox::copy() const
{
    const QString selected = m_line.selectedText();
    if (!selected.isEmpty())
        QGuiApplication::clipboard()->setText(selected);
}

void TextBox::paste()
{
    const QString clip = QGuiApplication::clipboard()->text();
    change([&] { m_line.paste(clip); });
}

void TextBox::undo()
{
    if (!m_line.preedit().isEmpty())
        QGuiApplication::inputMethod()->reset();
    change([&] { m_line.undo(); });
}

void TextBox::redo()
{
    if (!m_line.preedit().isEmpty())
        QGuiApplication::inputMethod()->reset();
    change([&] { m_line.redo(); });
}

void TextBox::setPrimarySelection() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && m_line.hasSelectedText())
        clipboard->setText(m_line.selectedText(), QClipboard::Selection);
}

QMenu *TextBox::createStandardContextMenu()
{
    // The captions are the platform line edit's own, in its translations.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    const auto add = [&](const QString &caption, bool enabled, const QString &icon, auto slot) {
        QAction *action = menu->addAction(caption);
        action->setEnabled(enabled);
        if (QIcon::hasThemeIcon(icon))
            action->setIcon(QIcon::fromTheme(icon));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(withShortcut(QLineEdit::tr("&Undo"), QKeySequence::Undo), m_line.isUndoAvailable(), QStringLiteral("edit-undo"),
        &TextBox::undo);
    add(withShortcut(QLineEdit::tr("&Redo"), QKeySequence::Redo), m_line.isRedoAvailable(), QStringLiteral("edit-redo"),
        &TextBox::redo);
    menu->addSeparator();
    add(withShortcut(QLineEdit::tr("Cu&t"), QKeySequence::Cut), m_line.hasSelectedText(), QStringLiteral("edit-cut"),
        &TextBox::cut);
    add(withShortcut(QLineEdit::tr("&Copy"), QKeySequence::Copy), m_line.hasSelectedText(), QStringLiteral("edit-copy"),
        &TextBox::copy);
    add(withShortcut(QLineEdit::tr("&Paste"), QKeySequence::Paste), !QGuiApplication::clipboard()->text().isEmpty(),
        QStringLiteral("edit-paste"), &TextBox::paste);
    add(QLineEdit::tr("Delete"), m_line.hasSelectedText(), QStringLiteral("edit-delete"),
        [this] { change([&] { m_line.deleteSelected(); }); });
    menu->addSeparator();
    add(withShortcut(QLineEdit::tr("Select All"), QKeySequence::SelectAll),
        !m_line.text().isEmpty() && !m_line.allSelected(), QStringLiteral("edit-select-all"), &TextBox::selectAll);
    return menu;
}

// ---- geometry ------------------------------------------------------------------

QStyleOptionFrame TextBox::panelOption() const
{
    QStyleOptionFrame panel;
    panel.initFrom(this);
    panel.rect = contentsRect();
    panel.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, this);
    panel.state |= QStyle::State_Sunken;
    return panel;
}

QRect TextBox::lineRect() const
{
    const QStyleOptionFrame panel = panelOption();
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    const int height = fontMetrics().height();
    const int top = contents.y() + (contents.height() - height + 1) / 2;
    return QRect(contents.x() + HorizontalMargin, top, contents.width() - 2 * HorizontalMargin, height);
}

bool TextBox::wholeLine() const
{
    if (m_wholeLineRevision != m_revision) {
        m_wholeLineRevision = m_revision;
        m_wholeLine = m_line.length() <= WholeLineLimit && holdsRightToLeft(m_line.text());
        // As the desktop's line edit: from the first strong character.
        m_direction = m_wholeLine && m_line.text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    }
    return m_wholeLine;
}

Qt::LayoutDirection TextBox::shownDirection() const
{
    wholeLine();
    return m_direction;
}

double TextBox::estimate(int from, int to) const
{
    return m_advances.x(m_line.text(), to) - m_advances.x(m_line.text(), from);
}

void TextBox::layOut(int from, int to, double origin, bool whole) const
{
    const int cursor = m_line.cursor();
    const QString &preedit = m_line.preedit();
    m_view.from = from;
    m_view.to = to;
    m_view.kept = to;
    m_view.origin = origin;
    m_view.wholeLine = whole;
    m_view.rightToLeft = whole && shownDirection() == Qt::RightToLeft;
    m_view.revision = m_revision;
    m_view.preedit = preedit;
    m_view.preeditInside = !preedit.isEmpty() && cursor >= from && cursor <= to;
    // Long runs of combining marks are left out but for their first marks,
    // on either side of the caret.
    const QString &text = m_line.text();
    m_view.elided.clear();
    for (int i = from; i < to;) {
        if (!isZeroWidthMark(text.at(i))) {
            ++i;
            continue;
        }
        int end = i + 1;
        while (end < to && end != cursor && isZeroWidthMark(text.at(end)))
            ++end;
        if (end - i > MarksShown)
            m_view.elided.emplace_back(i + MarksShown, end - i - MarksShown);
        i = end;
    }
    QString shown;
    int kept = from;
    for (const auto &[at, length] : m_view.elided) {
        shown += QStringView(text).mid(kept, at - kept);
        kept = at + length;
    }
    shown += QStringView(text).mid(kept, to - kept);
    shown = shownText(shown);
    const int caretIndex = cursor - from - elidedBefore(m_view.elided, cursor);
    if (m_view.preeditInside)
        shown.insert(caretIndex, preedit);
    m_view.layout = std::make_unique<QTextLayout>(shown, font());
    QTextOption option;
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    // A line laid out whole takes its direction from what it shows, a
    // composition at its start included, as the desktop's line edit lays it out.
    option.setTextDirection(whole ? Qt::LayoutDirectionAuto : Qt::LeftToRight);
    // Tab stops stand every tab distance from the line's start, wherever the
    // laid-out part begins.
    const double phase = std::fmod(origin - m_tabOrigin, TabDistance);
    const qsizetype tabs = shown.count(u'\t');
    if (tabs > 0 && std::abs(phase) > 1e-6) {
        QList<qreal> stops;
        const double reach = m_advances.advanceOf(shown) + double(tabs + 1) * TabDistance;
        for (double x = (phase < 0 ? 0 : TabDistance) - phase; x < reach; x += TabDistance)
            stops << x;
        option.setTabArray(stops);
    }
    m_view.layout->setTextOption(option);
    if (m_view.preeditInside) {
        QList<QTextLayout::FormatRange> formats = m_preeditFormats;
        for (QTextLayout::FormatRange &range : formats)
            range.start += caretIndex;
        m_view.layout->setFormats(formats);
    }
    m_view.layout->beginLayout();
    m_view.layout->createLine();
    m_view.layout->endLayout();
}

const TextBox::View &TextBox::view() const
{
    if (!m_view.layout || m_view.revision != m_revision || m_view.preedit != m_line.preedit())
        layOut(m_view.from, m_view.to, m_view.origin, m_view.wholeLine);
    return m_view;
}

int TextBox::viewIndex(const View &view, int position) const
{
    // A cluster may begin before the part or end after it: its places out
    // of the part stand at the part's nearer end.
    position = qBound(view.from, position, view.to);
    const int index = position - view.from - elidedBefore(view.elided, position);
    return view.preeditInside && position > m_line.cursor() ? index + int(view.preedit.size()) : index;
}

int TextBox::viewPosition(const View &view, int index) const
{
    const int cursor = m_line.cursor();
    const int caret = cursor - view.from - elidedBefore(view.elided, cursor);
    if (view.preeditInside && index > caret)
        index = qMax(caret, index - int(view.preedit.size()));
    // Where a run was left out, the place after it.
    int position = view.from + index;
    for (const auto &[at, length] : view.elided) {
        if (position < at)
            break;
        position += length;
    }
    return qBound(0, position, m_line.length());
}

double TextBox::viewX(int index) const
{
    const View &shown = view();
    return shown.origin + shown.layout->lineAt(0).cursorToX(index);
}

double TextBox::caretX() const
{
    const View &shown = view();
    const int preeditCursor = shown.preeditInside ? m_line.preeditCursor() : 0;
    return viewX(viewIndex(shown, m_line.cursor()) + preeditCursor);
}

double TextBox::lineLeft() const
{
    const View &shown = view();
    return shown.from > 0 ? shown.origin - estimate(0, shown.from) : shown.origin;
}

double TextBox::lineRight() const
{
    const View &shown = view();
    const double right = shown.origin + shown.layout->lineAt(0).naturalTextWidth();
    return shown.to < m_line.length() ? right + estimate(shown.to, m_line.length()) : right;
}

void TextBox::followEdit(int position, const QString &removed, int added)
{
    View &shown = m_view;
    const int delta = added - int(removed.size());
    shown.kept = qMin(shown.kept, position);
    if (shown.from < 0 || shown.wholeLine)
        return;
    // A long paste or a new text leaves the caret far from what was in view.
    if (added > LongEdit) {
        shown.from = -1;
    } else if (position >= shown.from) {
        if (position <= shown.to)
            shown.to = qMax(position, shown.to - int(removed.size())) + added;
    } else if (position + removed.size() <= shown.from) {
        shown.origin += m_advances.advanceOf(m_line.text().mid(position, added)) - m_advances.advanceOf(removed);
        shown.from += delta;
        shown.to += delta;
    } else {
        shown.from = -1;
    }
}

void TextBox::placeCaretView()
{
    const int length = m_line.length();
    if (wholeLine()) {
        if (!m_view.wholeLine || m_view.from != 0 || m_view.to != length) {
            // The desktop's line edit keeps its scroll across an edit, and so
            // the text before the edit where it stood. Coming from a part
            // laid out on its own, the character before the edit stays where
            // it was shown; it is written left to right, as everything in the
            // part was. Otherwise (an edit at the part's start, or a line now
            // laid out right to left) the scroll goes by the summed advances.
            const bool fromPart = m_view.from >= 0 && !m_view.wholeLine;
            const int anchor = m_view.kept > 0 ? m_line.previousCursorPosition(m_view.kept) : -1;
            const bool partKept = fromPart && m_view.layout && !m_view.preeditInside && anchor >= m_view.from &&
                                  m_view.kept <= m_view.to && shownDirection() == Qt::LeftToRight;
            const double shownAt =
                partKept ? m_view.origin + m_view.layout->lineAt(0).cursorToX(viewIndex(m_view, anchor)) - m_hscroll
                         : 0;
            if (fromPart && !partKept)
                m_hscroll -= m_view.origin - m_advances.x(m_line.text(), m_view.from);
            m_tabOrigin = 0;
            layOut(0, length, 0, true);
            if (partKept)
                m_hscroll = viewX(viewIndex(m_view, anchor)) - shownAt;
        }
        return;
    }
    const int cursor = m_line.cursor();
    if (m_view.from >= 0 && !m_view.wholeLine && cursor >= m_view.from && cursor <= m_view.to)
        return;
    // Far from the laid-out part: a new one around the caret, placed by the
    // summed advances, and the scroll kept in their terms.
    const QString &text = m_line.text();
    if (m_view.from >= 0)
        m_hscroll -= m_view.origin - m_advances.x(text, m_view.from);
    const double at = m_advances.x(text, cursor);
    const int reach = 2 * lineRect().width();
    const int near = qMin(cursor, snapBack(m_advances.position(text, at - reach)));
    const int to = qMax(cursor, snapForward(m_advances.position(text, at + reach)));
    const int from = afterTab(near, to);
    // Coming from the whole line laid out, where the edits left it as it
    // was: the part starts where the whole line had it, so that nothing in
    // view moves and tab stops stay the whole line's.
    if (m_view.wholeLine && m_view.layout && !m_view.preeditInside && !m_view.rightToLeft && from < m_view.kept) {
        const double origin = m_view.origin + m_view.layout->lineAt(0).cursorToX(viewIndex(m_view, from));
        m_tabOrigin = m_view.origin;
        layOut(from, to, origin, false);
        return;
    }
    m_tabOrigin = from == near ? 0 : m_advances.x(text, from);
    layOut(from, to, m_advances.x(text, from), false);
}

void TextBox::coverView(double left, double right)
{
    const double width = right - left;
    const int length = m_line.length();
    const QString &text = m_line.text();
    // Estimates of where the wanted edges stand may fall short: a few rounds at most.
    for (int round = 0; round < 3 && !m_view.wholeLine; ++round) {
        const View &shown = view();
        const QTextLine line = shown.layout->lineAt(0);
        const double start = shown.origin;
        const double end = shown.origin + line.naturalTextWidth();
        const bool coversLeft = shown.from == 0 || start <= left - width / 2;
        const bool coversRight = shown.to == length || end >= right + width / 2;
        if (coversLeft && coversRight && end - start <= 8 * width)
            return;
        const double wantLeft = left - 2 * width;
        const double wantRight = right + 2 * width;
        const auto positionOf = [&](double x) {
            if (x >= start && x <= end)
                return viewPosition(shown, line.xToCursor(x - start));
            const int edge = x < start ? shown.from : shown.to;
            const double edgeX = x < start ? start : end;
            return m_advances.position(text, m_advances.x(text, edge) + x - edgeX);
        };
        const int cursor = m_line.cursor();
        const int from = qMin(cursor, snapBack(positionOf(wantLeft)));
        const int to = qMax(cursor, snapForward(positionOf(wantRight)));
        // A place laid out both before and after keeps its x, so the text in view stays still.
        const int anchor = qMax(from, shown.from);
        if (anchor > qMin(to, shown.to))
            return;
        const double anchorX = viewX(viewIndex(shown, anchor));
        const int begin = afterTab(from, to);
        double origin = anchorX - estimate(begin, anchor);
        // The line's start and the end of a tab stand on a stop: laid out
        // from there, the part has every stop and character where the whole
        // line has them, only the stop it starts on is to be found.
        const bool onStop = begin == 0 || text.at(begin - 1) == u'\t';
        if (onStop)
            origin = m_tabOrigin + std::round((origin - m_tabOrigin) / TabDistance) * TabDistance;
        layOut(begin, to, origin, false);
        m_view.origin += anchorX - viewX(viewIndex(m_view, anchor));
    }
}

int TextBox::afterTab(int from, int to) const
{
    const QString &text = m_line.text();
    if (from == 0 || !QStringView(text).mid(from, to - from).contains(u'\t'))
        return from;
    const qsizetype tab = text.lastIndexOf(u'\t', from - 1);
    return tab >= 0 && from - tab <= LongEdit ? int(tab) + 1 : from;
}

void TextBox::updateScroll()
{
    placeCaretView();
    const int width = lineRect().width();
    const double left = lineLeft();
    const int caret = qRound(caretX() - left);
    const int used = qRound(lineRight() - left) + 1;
    int scroll = qRound(m_hscroll - left);
    if (used <= width) {
        // The whole text in view: aligned by its direction.
        scroll = shownDirection() == Qt::RightToLeft ? used - width + 1 : 0;
    } else if (caret - scroll >= width) {
        scroll = caret - width + 1;
    } else if (caret - scroll < 0 && (scroll < used || view().to < m_line.length())) {
        // Where the text's end is not laid out its place is only estimated:
        // a view past that estimate still shows text, as after the whole
        // line laid out gave way to a part.
        scroll = caret;
    } else if (used - scroll < width) {
        scroll = used - width + 1;
    } else {
        scroll = qMax(0, scroll);
    }
    m_hscroll = left + scroll;
    coverView(m_hscroll, m_hscroll + width);
}

int TextBox::horizontalScroll() const
{
    return qRound(m_hscroll - lineLeft());
}

int TextBox::layoutStop(int position, bool forward) const
{
    // A line laid out whole is the desktop's line edit's own layout; a part
    // laid out alone, or a line being edited, has stops of its own near its
    // ends.
    const View &shown = m_view;
    if (!wholeLine() || !shown.wholeLine || !shown.layout || shown.revision != m_revision ||
        shown.to != m_line.length() || shown.preeditInside || !shown.elided.empty())
        return -1;
    return forward ? shown.layout->nextCursorPosition(position) : shown.layout->previousCursorPosition(position);
}

int TextBox::snapBack(int position) const
{
    if (position <= 0 || position >= m_line.length())
        return qBound(0, position, m_line.length());
    if (!m_line.clusterBoundsNear(position, LongCluster))
        return characterEdge(position, false);
    return m_line.previousCursorPosition(m_line.nextCursorPosition(position));
}

int TextBox::snapForward(int position) const
{
    if (position <= 0 || position >= m_line.length())
        return qBound(0, position, m_line.length());
    if (!m_line.clusterBoundsNear(position, LongCluster))
        return characterEdge(position, true);
    return m_line.nextCursorPosition(m_line.previousCursorPosition(position));
}

int TextBox::characterEdge(int position, bool forward) const
{
    // Marks are drawn with their letter, so a part holds a run of them whole.
    const QString &text = m_line.text();
    const auto inside = [&](int at) {
        return splitsSurrogatePair(text, at) || (at > 0 && at < text.size() && isZeroWidthMark(text.at(at)));
    };
    while (inside(position))
        position += forward ? 1 : -1;
    return position;
}

QRect TextBox::cursorRect() const
{
    const QRect line = lineRect();
    const int x = line.x() + qRound(caretX() - m_hscroll);
    const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    return QRect(x - 5, line.y(), width + 9, line.height() + 1);
}

TextBox::Span TextBox::characterSpan(const View &view, int position) const
{
    // The glyphs of the character's units, wherever their runs put them.
    const int index = viewIndex(view, position);
    const int length = viewIndex(view, m_line.nextCursorPosition(position)) - index;
    const QTextLine line = view.layout->lineAt(0);
    QRectF glyphs;
    bool rightToLeft = false;
    for (const QGlyphRun &run : line.glyphRuns(index, length)) {
        glyphs |= run.boundingRect();
        rightToLeft = run.isRightToLeft();
    }
    // A tab's glyph is not as wide as the space it takes to its stop.
    if (glyphs.isEmpty() || m_line.text().at(position) == u'\t') {
        const double start = line.cursorToX(index);
        const double end = line.cursorToX(index + length);
        glyphs = QRectF(QPointF(start, 0), QPointF(end, 1));
        rightToLeft = end < start;
    }
    return {view.origin + qMin(glyphs.left(), glyphs.right()), view.origin + qMax(glyphs.left(), glyphs.right()),
            rightToLeft};
}

QRect TextBox::characterRect(int position) const
{
    const QRect line = lineRect();
    const View &shown = view();
    Span span;
    if (position >= shown.from && position < shown.to) {
        span = characterSpan(shown, position);
    } else {
        // Out of what is laid out, and so out of view: the summed advances will do.
        const double shift = shown.origin - m_advances.x(m_line.text(), shown.from);
        span.left = shift + m_advances.x(m_line.text(), position);
        span.right = position < m_line.length() ? shift + m_advances.x(m_line.text(), position + 1) : span.left;
    }
    const int x = qRound(span.left - m_hscroll);
    return QRect(line.x() + x, line.y(), qRound(span.right - m_hscroll) - x, line.height());
}

int TextBox::layoutPosition(int x, QTextLine::CursorPosition mode) const
{
    const View &shown = view();
    const QTextLine line = shown.layout->lineAt(0);
    const double layoutX = x - lineRect().x() + m_hscroll - shown.origin;
    if ((layoutX < 0 && shown.from > 0) || (layoutX > line.naturalTextWidth() && shown.to < m_line.length())) {
        const int edge = layoutX < 0 ? shown.from : shown.to;
        const double beyond = layoutX < 0 ? layoutX : layoutX - line.naturalTextWidth();
        return m_advances.position(m_line.text(), m_advances.x(m_line.text(), edge) + beyond);
    }
    return viewPosition(shown, line.xToCursor(layoutX, mode));
}

int TextBox::characterAt(double x, int found) const
{
    // The layout's answer is mostly beside the character, but not always:
    // over an emoji with a modifier it may name the line's end, and in a
    // right-to-left run the character's neighbour. The characters around
    // its answer are tried outwards, nearest first.
    constexpr int Tries = 32;
    const View &shown = view();
    if (found < shown.from || found > shown.to)
        return -1;
    int before = found;
    int after = found;
    for (int round = 0; round < Tries && (before > shown.from || after < shown.to); ++round) {
        if (before > shown.from) {
            before = m_line.previousCursorPosition(before);
            const Span span = characterSpan(shown, before);
            if (x >= span.left && x < span.right)
                return before;
        }
        if (after < shown.to) {
            const Span span = characterSpan(shown, after);
            if (x >= span.left && x < span.right)
                return after;
            after = m_line.nextCursorPosition(after);
        }
    }
    return -1;
}

int TextBox::positionAt(int x) const
{
    const double lineX = x - lineRect().x() + m_hscroll;
    const int found = snapBack(layoutPosition(x, QTextLine::CursorOnCharacter));
    const int character = characterAt(lineX + 0.5, found);
    return character >= 0 ? character : found;
}

int TextBox::cursorAt(int x) const
{
    const double lineX = x - lineRect().x() + m_hscroll + 0.5;
    const int found = layoutPosition(x, QTextLine::CursorBetweenCharacters);
    const int character = characterAt(lineX, found);
    if (character < 0)
        return found;
    // The end of the character whose caret stands at the edge nearer the
    // pointer. Where runs of both directions meet, the caret of an end may
    // stand at the far side of the neighbouring run; then the end the
    // character's direction puts at that edge.
    const View &shown = view();
    const Span span = characterSpan(shown, character);
    const bool leftHalf = lineX < (span.left + span.right) / 2;
    const double edge = leftHalf ? span.left : span.right;
    const int next = m_line.nextCursorPosition(character);
    if (std::abs(viewX(viewIndex(shown, character)) - edge) < 1)
        return character;
    if (std::abs(viewX(viewIndex(shown, next)) - edge) < 1)
        return next;
    return leftHalf != span.rightToLeft ? character : next;
}

QSize TextBox::sizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics(font());
    const int height = qMax(metrics.height(), 14) + 2 * VerticalMargin;
    const int width = metrics.horizontalAdvance(u'x') * 17 + 2 * HorizontalMargin;
    const QStyleOptionFrame panel = panelOption();
    return style()->sizeFromContents(QStyle::CT_LineEdit, &panel, QSize(width, height), this);
}

QSize TextBox::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    return QSize(fontMetrics().maxWidth() + 2 * HorizontalMargin, hint.height());
}

void TextBox::remeasure()
{
    const QFontMetricsF metrics(font());
    m_advances.setMeasure([metrics](char32_t code) -> double {
        const QChar::Category category = QChar::category(code);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing)
            return 0.0;
        // A tab reaches the next stop: half a stop's distance on average.
        if (code == u'\t')
            return TabDistance / 2;
        const char32_t shown = code < 0x10000 ? shownUnit(QChar(char16_t(code))).unicode() : code;
        const QString character = QString::fromUcs4(&shown, 1);
        return metrics.horizontalAdvance(character);
    });
    m_advances.rebuild(m_line.text());
    m_view.layout.reset();
    m_view.from = -1;
}

void TextBox::restartBlinking()
{
    m_caretShown = true;
    m_blinkTimer.stop();
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash >= 2)
        m_blinkTimer.start(flash / 2, this);
}

// ---- events --------------------------------------------------------------------

bool TextBox::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence::StandardKey taken[] = {QKeySequence::Copy,
                                                   QKeySequence::Paste,
                                                   QKeySequence::Cut,
                                                   QKeySequence::Undo,
                                                   QKeySequence::Redo,
                                                   QKeySequence::SelectAll,
                                                   QKeySequence::MoveToNextWord,
                                                   QKeySequence::MoveToPreviousWord,
                                                   QKeySequence::MoveToStartOfLine,
                                                   QKeySequence::MoveToEndOfLine,
                                                   QKeySequence::SelectNextWord,
                                                   QKeySequence::SelectPreviousWord,
                                                   QKeySequence::SelectStartOfLine,
                                                   QKeySequence::SelectEndOfLine,
                                                   QKeySequence::DeleteCompleteLine};
        for (const QKeySequence::StandardKey standard : taken) {
            if (key->matches(standard)) {
                key->accept();
                return true;
            }
        }
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        if ((modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier || modifiers == Qt::KeypadModifier) &&
            (key->key() < Qt::Key_Escape || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace ||
             key->key() == Qt::Key_Home || key->key() == Qt::Key_End || key->key() == Qt::Key_Left ||
             key->key() == Qt::Key_Right)) {
            key->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void TextBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QStyleOptionFrame panel = panelOption();
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect line = lineRect();
    // Glyphs and the selection at the view's edges reach into the margins,
    // as in the desktop's line edit.
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    painter.setClipRect(contents);
    updateScroll();
    const View &shown = view();
    const QTextLine layoutLine = shown.layout->lineAt(0);
    const QPointF origin(line.x() - m_hscroll + shown.origin,
                         line.y() + fontMetrics().ascent() - qRound(layoutLine.ascent()));

    QList<QTextLayout::FormatRange> selections;
    if (m_line.hasSelectedText()) {
        const int start = qMax(m_line.selectionStart(), shown.from);
        const int end = qMin(m_line.selectionEnd(), shown.to);
        if (start < end) {
            QTextLayout::FormatRange range;
            range.start = viewIndex(shown, start);
            range.length = viewIndex(shown, end) - range.start;
            range.format.setBackground(palette().brush(QPalette::Highlight));
            range.format.setForeground(palette().brush(QPalette::HighlightedText));
            selections << range;
        }
    }
    painter.setPen(palette().color(QPalette::Text));
    shown.layout->draw(&painter, origin, selections, contents);

    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    const int cursor = m_line.cursor();
    if (m_dropPosition >= shown.from && m_dropPosition <= shown.to) {
        shown.layout->drawCursor(&painter, origin, viewIndex(shown, m_dropPosition), caretWidth);
    } else if (hasFocus() && m_caretShown && !m_line.caretHidden() && cursor >= shown.from && cursor <= shown.to) {
        const int index = viewIndex(shown, cursor) + (shown.preeditInside ? m_line.preeditCursor() : 0);
        shown.layout->drawCursor(&painter, origin, index, caretWidth);
    }
}

void TextBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateScroll();
}

void TextBox::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        remeasure();
        updateScroll();
        update();
    }
}

void TextBox::focusInEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) &&
        !m_line.hasSelectedText())
        selectAll();
    restartBlinking();
    update();
    QWidget::focusInEvent(event);
    emit gotFocus();
}

void TextBox::focusOutEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        deselect();
    m_blinkTimer.stop();
    update();
    QWidget::focusOutEvent(event);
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
        processKey(event);
        return;
    }
    const QString text = filtered(event->text());
    if (text == event->text()) {
        processKey(event);
        return;
    }
    if (text.isEmpty()) {
        event->accept();
        return;
    }
    QKeyEvent replaced(event->type(), Qt::Key_unknown, event->modifiers(), text, event->isAutoRepeat(),
                       static_cast<ushort>(event->count()));
    processKey(&replaced);
    event->setAccepted(replaced.isAccepted());
}

void TextBox::processKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        event->ignore();
        return;
    }
    const auto apply = [this](auto command) { change(command); };
    // Arrows move on screen: in a right-to-left line, Right goes towards its start.
    const int forward = shownDirection() == Qt::LeftToRight ? 1 : -1;
    bool unknown = false;
    if (event->matches(QKeySequence::Undo)) {
        undo();
    } else if (event->matches(QKeySequence::Redo)) {
        redo();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::Paste)) {
        const bool primary = QGuiApplication::clipboard()->supportsSelection() &&
                             event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                             event->key() == Qt::Key_Insert;
        const QString clip =
            QGuiApplication::clipboard()->text(primary ? QClipboard::Selection : QClipboard::Clipboard);
        apply([&] { m_line.paste(clip); });
    } else if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
        setSelection(m_line.cursor(), m_line.length());
        copy();
        del();
    } else if (event->matches(QKeySequence::MoveToStartOfLine) || event->matches(QKeySequence::MoveToStartOfBlock)) {
        apply([&] { m_line.home(false); });
    } else if (event->matches(QKeySequence::MoveToEndOfLine) || event->matches(QKeySequence::MoveToEndOfBlock)) {
        apply([&] { m_line.end(false); });
    } else if (event->matches(QKeySequence::SelectStartOfLine) || event->matches(QKeySequence::SelectStartOfBlock)) {
        apply([&] { m_line.home(true); });
    } else if (event->matches(QKeySequence::SelectEndOfLine) || event->matches(QKeySequence::SelectEndOfBlock)) {
        apply([&] { m_line.end(true); });
    } else if (event->matches(QKeySequence::MoveToNextChar)) {
        if (m_line.hasSelectedText() && !windowsKeys())
            apply([&] { m_line.moveCursor(m_line.selectionEnd(), false); });
        else
            apply([&] { m_line.cursorForward(false, forward); });
    } else if (event->matches(QKeySequence::SelectNextChar)) {
        apply([&] { m_line.cursorForward(true, forward); });
    } else if (event->matches(QKeySequence::MoveToPreviousChar)) {
        if (m_line.hasSelectedText() && !windowsKeys())
            apply([&] { m_line.moveCursor(m_line.selectionStart(), false); });
        else
            apply([&] { m_line.cursorForward(false, -forward); });
    } else if (event->matches(QKeySequence::SelectPreviousChar)) {
        apply([&] { m_line.cursorForward(true, -forward); });
    } else if (event->matches(QKeySequence::MoveToNextWord)) {
        apply([&] { forward > 0 ? m_line.cursorWordForward(false) : m_line.cursorWordBackward(false); });
    } else if (event->matches(QKeySequence::MoveToPreviousWord)) {
        apply([&] { forward > 0 ? m_line.cursorWordBackward(false) : m_line.cursorWordForward(false); });
    } else if (event->matches(QKeySequence::SelectNextWord)) {
        apply([&] { forward > 0 ? m_line.cursorWordForward(true) : m_line.cursorWordBackward(true); });
    } else if (event->matches(QKeySequence::SelectPreviousWord)) {
        apply([&] { forward > 0 ? m_line.cursorWordBackward(true) : m_line.cursorWordForward(true); });
    } else if (event->matches(QKeySequence::Delete)) {
        del();
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        apply([&] {
            m_line.cursorWordForward(true);
            m_line.del();
        });
    } else if (event->matches(QKeySequence::DeleteStartOfWord) ||
               (event->modifiers() & Qt::ControlModifier && event->key() == Qt::Key_Backspace)) {
        apply([&] {
            m_line.cursorWordBackward(true);
            if (m_line.hasSelectedText())
                m_line.del();
        });
    } else if (event->matches(QKeySequence::DeleteCompleteLine)) {
        setSelection(0, m_line.length());
        copy();
        del();
    } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & Qt::ControlModifier)) {
        backspace();
    } else {
        unknown = true;
    }

    if (unknown && isAcceptableInput(event)) {
        insert(event->text());
        event->accept();
        return;
    }
    if (unknown) {
        event->ignore();
        return;
    }
    setPrimarySelection();
    event->accept();
}

void TextBox::inputMethodEvent(QInputMethodEvent *event)
{
    LineText::InputMethodInput input;
    input.commit =
        m_filter && !event->commitString().isEmpty() ? filtered(event->commitString()) : event->commitString();
    input.replacementStart = event->replacementStart();
    input.replacementLength = event->replacementLength();
    input.preedit = event->preeditString();
    m_preeditFormats.clear();
    // The view is reused while its text and pre-edit stay the same; a new
    // highlighting or caret under the same pre-edit must be laid out afresh.
    m_view.layout.reset();
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        switch (attribute.type) {
        case QInputMethodEvent::Selection:
            input.selections.emplace_back(attribute.start, attribute.length);
            break;
        case QInputMethodEvent::Cursor:
            input.preeditCursor = attribute.start;
            input.preeditCursorShown = attribute.length != 0;
            break;
        case QInputMethodEvent::TextFormat: {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid())
                m_preeditFormats.append({attribute.start, attribute.length, format});
            break;
        }
        default:
            break;
        }
    }
    change([&] { m_line.inputMethod(input); });
    event->accept();
}

QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Text around the caret only: the input method needs no more, and a
    // text of millions of characters would be copied at every query.
    constexpr int Around = 1024;
    const QString &text = m_line.text();
    const int cursor = m_line.cursor();
    const int from = qMax(0, cursor - Around);
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
        return cursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return cursor - from;
    case Qt::ImAnchorPosition: {
        int anchor = cursor;
        if (m_line.hasSelectedText())
            anchor = cursor == m_line.selectionStart() ? m_line.selectionEnd() : m_line.selectionStart();
        return qBound(0, anchor - from, 2 * Around);
    }
    case Qt::ImSurroundingText:
        return text.mid(from, 2 * Around);
    case Qt::ImCurrentSelection:
        return m_line.selectedText().left(2 * Around);
    case Qt::ImMaximumTextLength:
        return QVariant();
    case Qt::ImAbsolutePosition:
        return cursor;
    case Qt::ImTextBeforeCursor:
        return text.mid(from, cursor - from);
    case Qt::ImTextAfterCursor:
        return text.mid(cursor, Around);
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void TextBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    const QPoint at = event->position().toPoint();
    if (m_tripleClickTimer.isActive() && (at - m_tripleClickAt).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    if (!m_line.preedit().isEmpty())
        QGuiApplication::inputMethod()->commit();
    const bool mark = event->modifiers() & Qt::ShiftModifier;
    const int position = cursorAt(at.x());
    const bool inSelection =
        m_line.hasSelectedText() && position >= m_line.selectionStart() && position <= m_line.selectionEnd();
    if (!mark && m_dragEnabled && event->button() == Qt::LeftButton && inSelection) {
        if (!m_dragTimer.isActive())
            m_dragTimer.start(QApplication::startDragTime(), this);
        m_dragStart = at;
    } else {
        change([&] { m_line.moveCursor(position, mark); });
    }
}

void TextBox::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    if (m_dragTimer.isActive()) {
        if ((at - m_dragStart).manhattanLength() > QApplication::startDragDistance())
            startDrag();
        return;
    }
    change([&] { m_line.moveCursor(cursorAt(at.x()), true); });
}

void TextBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragTimer.isActive()) {
        m_dragTimer.stop();
        change([&] { m_line.moveCursor(cursorAt(event->position().toPoint().x()), false); });
        return;
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        return;
    if (event->button() == Qt::LeftButton) {
        setPrimarySelection();
    } else if (event->button() == Qt::MiddleButton) {
        const QString primary = clipboard->text(QClipboard::Selection);
        change([&] {
            m_line.deselect();
            m_line.insert(primary);
        });
    }
}

void TextBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (!m_line.preedit().isEmpty())
        QGuiApplication::inputMethod()->commit();
    change([&] { m_line.selectWordAt(cursorAt(at.x())); });
    m_tripleClickTimer.start(QApplication::doubleClickInterval(), this);
    m_tripleClickAt = at;
}

void TextBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TextBox::startDrag()
{
    m_dragTimer.stop();
    auto *data = new QMimeData;
    data->setText(m_line.selectedText());
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction);
    if (action == Qt::MoveAction && drag->target() != this)
        change([&] { m_line.removeSelection(); });
}

void TextBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void TextBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (!event->mimeData()->hasText())
        return;
    m_dropPosition = cursorAt(event->position().toPoint().x());
    event->acceptProposedAction();
    update();
}

void TextBox::dragLeaveEvent(QDragLeaveEvent *)
{
    m_dropPosition = -1;
    update();
}

// Text dropped from elsewhere goes in at the drop point and is selected.
// Text dragged within the box moves there (or is copied, with Ctrl), in one
// undo step; dropped onto its own selection it stays where it was.
void TextBox::dropEvent(QDropEvent *event)
{
    m_dropPosition = -1;
    const QString dropped = event->mimeData()->text();
    const int position = cursorAt(event->position().toPoint().x());
    const bool moveHere = event->source() == this && event->dropAction() == Qt::MoveAction;
    if (dropped.isNull() || (moveHere && position >= m_line.selectionStart() && position <= m_line.selectionEnd())) {
        event->ignore();
        update();
        return;
    }
    event->acceptProposedAction();
    if (moveHere) {
        change([&] { m_line.moveSelectedText(position); });
        return;
    }
    change([&] {
        m_line.moveCursor(position, false);
        m_line.insert(dropped);
        m_line.setSelection(position, int(dropped.size()));
    });
}

void TextBox::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_blinkTimer.timerId()) {
        m_caretShown = !m_caretShown;
        update(cursorRect());
    } else if (event->timerId() == m_dragTimer.timerId()) {
        startDrag();
    } else if (event->timerId() == m_tripleClickTimer.timerId()) {
        m_tripleClickTimer.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

} // namespace zelvorin
