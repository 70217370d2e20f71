// Random edit sequences applied to a TextBox and to the platform's QLineEdit
// side by side: after every step both hold the same text, caret, selection
// and undo state.

#include "mainwin/textbox.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTextCharFormat>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace zelvorin::test {
namespace {

// Pieces that exercise words, punctuation, surrogate pairs and grapheme
// clusters: Latin words, hexadecimal code strings, Chinese, characters beyond
// the BMP, combining accents, flags and joined emoji, controls.
const QStringList Pieces = {
    QStringLiteral("hello"),
    QStringLiteral("world"),
    QStringLiteral(" "),
    QStringLiteral("  "),
    QStringLiteral("%41%BABA"),
    QStringLiteral(",65,-17734"),
    QStringLiteral(",0041,6C49"),
    QStringLiteral("汉字"),
    QStringLiteral("中文输入"),
    QStringLiteral("，。"),
    QStringLiteral("e\u0301"),
    QStringLiteral("a\u0308\u0301"),
    QStringLiteral("\U00020000"),
    QStringLiteral("\U0002A6D6x"),
    QStringLiteral("\U0001F1E8\U0001F1F3"),
    QStringLiteral("\U0001F468\u200D\U0001F469"),
    QStringLiteral("\u2764\uFE0F"),
    QStringLiteral("."),
    QStringLiteral("--"),
    QStringLiteral("(a+b)"),
    QStringLiteral("\t"),
    QStringLiteral("\n"),
    QStringLiteral("x.y"),
    QStringLiteral("\u00A0"),
};

class Random {
public:
    explicit Random(quint32 seed) : m_generator(seed) {}
    int below(int bound) { return bound <= 0 ? 0 : int(m_generator.bounded(quint32(bound))); }
    bool chance(int percent) { return below(100) < percent; }
    QString text(int pieces)
    {
        QString result;
        for (int i = 0; i < pieces; ++i)
            result += Pieces.at(below(int(Pieces.size())));
        return result;
    }

private:
    QRandomGenerator m_generator;
};

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *name;
};

const Key Keys[] = {
    {Qt::Key_Left, Qt::NoModifier, "Left"},
    {Qt::Key_Right, Qt::NoModifier, "Right"},
    {Qt::Key_Left, Qt::ShiftModifier, "Shift+Left"},
    {Qt::Key_Right, Qt::ShiftModifier, "Shift+Right"},
    {Qt::Key_Left, Qt::ControlModifier, "Ctrl+Left"},
    {Qt::Key_Right, Qt::ControlModifier, "Ctrl+Right"},
    {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Left"},
    {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Right"},
    {Qt::Key_Home, Qt::NoModifier, "Home"},
    {Qt::Key_End, Qt::NoModifier, "End"},
    {Qt::Key_Home, Qt::ShiftModifier, "Shift+Home"},
    {Qt::Key_End, Qt::ShiftModifier, "Shift+End"},
    {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
    {Qt::Key_Delete, Qt::NoModifier, "Delete"},
    {Qt::Key_Backspace, Qt::ControlModifier, "Ctrl+Backspace"},
    {Qt::Key_Delete, Qt::ControlModifier, "Ctrl+Delete"},
    {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
    {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
    {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
    {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
    {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
    {Qt::Key_Y, Qt::ControlModifier, "Ctrl+Y"},
    {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"},
    {Qt::Key_Insert, Qt::ShiftModifier, "Shift+Insert"},
};

class DifferentialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        line.setMaxLength(INT_MAX);
        for (QWidget *widget : {static_cast<QWidget *>(&box), static_cast<QWidget *>(&line)})
            widget->resize(300, 25);
    }

    // Sends the same event to both boxes.
    void send(const QInputMethodEvent &event)
    {
        const std::unique_ptr<QInputMethodEvent> forBox(event.clone());
        const std::unique_ptr<QInputMethodEvent> forLine(event.clone());
        QCoreApplication::sendEvent(&box, forBox.get());
        QCoreApplication::sendEvent(&line, forLine.get());
    }

    void key(const Key &k)
    {
        QTest::sendKeyEvent(QTest::Click, &box, k.key, QString(), k.modifiers);
        QTest::sendKeyEvent(QTest::Click, &line, k.key, QString(), k.modifiers);
    }

    void type(const QString &character)
    {
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, character, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Click, &line, Qt::Key_unknown, character, Qt::NoModifier);
    }

    template <typename Call> void both(Call call)
    {
        call(box);
        call(line);
    }

    // Runs one random step and says what it was.
    QString step(Random &random)
    {
        const int length = int(line.text().size());
        const int position = random.below(length + 1);
        switch (random.below(16)) {
        case 0:
        case 1:
        case 2: {
            // Typed characters; a surrogate pair or a cluster as the keyboard gives it.
            const QString typed = random.text(1 + random.below(3));
            int i = 0;
            while (i < typed.size()) {
                const int units = typed.at(i).isHighSurrogate() && i + 1 < typed.size() ? 2 : 1;
                type(typed.mid(i, units));
                i += units;
            }
            return QStringLiteral("type %1").arg(typed);
        }
        case 3:
        case 4:
        case 5:
        case 6: {
            const Key &k = Keys[random.below(int(std::size(Keys)))];
            key(k);
            return QString::fromLatin1(k.name);
        }
        case 7: {
            const int selected = random.below(length + 1) - random.below(length + 1);
            both([&](auto &w) { w.setSelection(position, selected); });
            return QStringLiteral("setSelection(%1, %2)").arg(position).arg(selected);
        }
        case 8:
            both([&](auto &w) { w.setCursorPosition(position); });
            return QStringLiteral("setCursorPosition(%1)").arg(position);
        case 9: {
            // A long paste: thousands of units of every kind.
            const QString pasted = random.text(200 + random.below(3000));
            QGuiApplication::clipboard()->setText(pasted);
            both([](auto &w) { w.paste(); });
            return QStringLiteral("paste %1 units").arg(pasted.size());
        }
        case 10:
            if (random.chance(50)) {
                both([](auto &w) { w.undo(); });
                return QStringLiteral("undo()");
            }
            both([](auto &w) { w.redo(); });
            return QStringLiteral("redo()");
        case 11: {
            const QString inserted = random.text(1 + random.below(4));
            both([&](auto &w) { w.insert(inserted); });
            return QStringLiteral("insert %1").arg(inserted);
        }
        case 12:
            switch (random.below(5)) {
            case 0:
                both([](auto &w) { w.selectAll(); });
                return QStringLiteral("selectAll()");
            case 1:
                both([](auto &w) { w.deselect(); });
                return QStringLiteral("deselect()");
            case 2:
                both([](auto &w) { w.cut(); });
                return QStringLiteral("cut()");
            case 3:
                both([](auto &w) { w.del(); });
                return QStringLiteral("del()");
            default:
                both([](auto &w) { w.backspace(); });
                return QStringLiteral("backspace()");
            }
        case 13:
            return inputMethod(random);
        case 14: {
            // The input method replaces units around the caret with its commit,
            // as far as the text reaches.
            QInputMethodEvent event;
            const int caret = line.cursorPosition();
            const int start = -random.below(std::min(caret, 2) + 1);
            const int replaced = random.below(std::min(length - caret - start, 3) + 1);
            event.setCommitString(random.text(1), start, replaced);
            send(event);
            return QStringLiteral("commit %1 replacing %2 from %3").arg(event.commitString()).arg(replaced).arg(start);
        }
        default:
            if (random.chance(10)) {
                const QString text = random.text(random.below(40));
                both([&](auto &w) { w.setText(text); });
                return QStringLiteral("setText %1").arg(text);
            }
            const Key &k = Keys[random.below(16)];
            key(k);
            return QString::fromLatin1(k.name);
        }
    }

    // A composition: pre-edit shown, then committed, cancelled, or answered
    // with a selection from the input method.
    QString inputMethod(Random &random)
    {
        QTextCharFormat underline;
        underline.setFontUnderline(true);
        const QString preedit = QStringLiteral("zhong");
        QInputMethodEvent composing(preedit, {{QInputMethodEvent::TextFormat, 0, int(preedit.size()), underline},
                                              {QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant()}});
        send(composing);
        EXPECT_EQ(box.text(), line.text());
        switch (random.below(3)) {
        case 0: {
            QInputMethodEvent commit;
            commit.setCommitString(random.text(1));
            send(commit);
            return QStringLiteral("compose and commit %1").arg(commit.commitString());
        }
        case 1: {
            QInputMethodEvent cancel;
            send(cancel);
            return QStringLiteral("compose and cancel");
        }
        default: {
            const int start = random.below(int(line.text().size()) + 1);
            const int length = random.below(3);
            QInputMethodEvent select(QString(), {{QInputMethodEvent::Selection, start, length, QVariant()}});
            send(select);
            return QStringLiteral("compose and select(%1, %2)").arg(start).arg(length);
        }
        }
    }

    // Where the line edit's redo ends plainly wrong, brings it to where the
    // box ends and says so. Its redo of a selection removed with the caret at
    // the selection's start leaves a selection starting at -1; the box leaves
    // none. Its redo up to the start of
    // an insertion leaves the caret one unit after the insertion point
    // (inside a surrogate pair, if one follows); the box leaves it at the
    // insertion point.
    int mendOddRedo()
    {
        if (line.hasSelectedText() && line.selectionStart() < 0) {
            line.deselect();
            return 1;
        }
        const int caret = box.cursorPosition();
        if (line.text() == box.text() && !line.hasSelectedText() && !box.hasSelectedText() &&
            line.cursorPosition() == caret + 1) {
            // Moving the caret marks the next edit as a new undo step in both.
            line.setCursorPosition(caret);
            box.setCursorPosition(caret == 0 ? 1 : 0);
            box.setCursorPosition(caret);
            return 1;
        }
        return 0;
    }

    TextBox box;
    QLineEdit line;
};

QString describe(const QString &text)
{
    return text.size() > 80 ? QStringLiteral("%1 units: %2...").arg(text.size()).arg(text.left(80)) : text;
}

// What an assistive tool sees after an edit it made: text, the value it
// reads, caret, selection and the change signals the edit sent.
struct AssistiveResult {
    QString text;
    QString value;
    int cursor;
    int selectionStart;
    int changed;
    int edited;

    bool operator==(const AssistiveResult &) const = default;
};

void PrintTo(const AssistiveResult &result, std::ostream *out)
{
    *out << describe(result.text).toStdString() << " value " << describe(result.value).toStdString() << " caret "
         << result.cursor << " selection " << result.selectionStart << " textChanged " << result.changed
         << " textEdited " << result.edited;
}

template <typename Box>
AssistiveResult editThroughAccessibility(Box &box, const std::function<void(QAccessibleInterface *)> &edit)
{
    box.setText(QStringLiteral("hello 汉字 world"));
    box.setSelection(2, 3);
    AssistiveResult result{};
    const QMetaObject::Connection changed = QObject::connect(&box, &Box::textChanged, [&] { ++result.changed; });
    const QMetaObject::Connection edited = QObject::connect(&box, &Box::textEdited, [&] { ++result.edited; });
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&box);
    edit(accessible);
    QObject::disconnect(changed);
    QObject::disconnect(edited);
    result.text = box.text();
    result.value = accessible->text(QAccessible::Value);
    result.cursor = box.cursorPosition();
    result.selectionStart = box.selectionStart();
    return result;
}

// Text inserted, deleted or replaced through the editable-text interface, and
// a new value set, change both boxes alike.
TEST_F(DifferentialTest, AssistiveEditsMatchTheLineEdit)
{
    using Edit = std::function<void(QAccessibleInterface *)>;
    const auto insert = [](int offset, const QString &text) -> Edit {
        return [=](QAccessibleInterface *a) { a->editableTextInterface()->insertText(offset, text); };
    };
    const auto remove = [](int start, int end) -> Edit {
        return [=](QAccessibleInterface *a) { a->editableTextInterface()->deleteText(start, end); };
    };
    const auto replace = [](int start, int end, const QString &text) -> Edit {
        return [=](QAccessibleInterface *a) { a->editableTextInterface()->replaceText(start, end, text); };
    };
    const auto setValue = [](const QString &text) -> Edit {
        return [=](QAccessibleInterface *a) { a->setText(QAccessible::Value, text); };
    };
    const struct {
        const char *name;
        Edit edit;
    } rows[] = {
        {"insert in the middle", insert(6, QStringLiteral("%41,"))},
        {"insert at the start", insert(0, QStringLiteral("\U00020000"))},
        {"insert at the end", insert(14, QStringLiteral("e\u0301"))},
        {"insert nothing", insert(3, QString())},
        {"delete a range", remove(0, 6)},
        {"delete past the end", remove(9, 40)},
        {"delete nothing", remove(4, 4)},
        {"replace a range", replace(6, 8, QStringLiteral("中文"))},
        {"replace past the end", replace(8, 100, QStringLiteral("!"))},
        {"replace by nothing", replace(5, 9, QString())},
        {"set a new value", setValue(QStringLiteral("\U0001F468\u200D\U0001F469 new"))},
        {"set the same value", setValue(QStringLiteral("hello 汉字 world"))},
        {"set an empty value", setValue(QString())},
    };
    ASSERT_NE(QAccessible::queryAccessibleInterface(&box)->editableTextInterface(), nullptr);
    for (const auto &row : rows)
        EXPECT_EQ(editThroughAccessibility(box, row.edit), editThroughAccessibility(line, row.edit)) << row.name;
}

// Where the line edit forgets the history or does odd things with positions
// outside its text, the box keeps each assistive edit as an undo step and
// leaves itself alone.
TEST_F(DifferentialTest, AssistiveEditsUndoAndRefusePlacesOutsideTheText)
{
    box.setText(QStringLiteral("hello world"));
    box.setSelection(2, 3);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&box);
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    ASSERT_NE(editable, nullptr);

    editable->replaceText(0, 5, QStringLiteral("HELLO"));
    accessible->setText(QAccessible::Value, QStringLiteral("new"));
    box.undo();
    EXPECT_EQ(box.text(), QStringLiteral("HELLO world"));
    box.undo();
    EXPECT_EQ(box.text(), QStringLiteral("hello world"));
    box.redo();
    box.redo();
    EXPECT_EQ(box.text(), QStringLiteral("new"));

    box.setSelection(1, 1);
    const std::function<void()> refused[] = {
        [&] { editable->insertText(-1, QStringLiteral("x")); },
        [&] { editable->insertText(4, QStringLiteral("x")); },
        [&] { editable->deleteText(-2, 1); },
        [&] { editable->deleteText(2, 1); },
        [&] { editable->deleteText(5, 9); },
        [&] { editable->replaceText(3, 1, QStringLiteral("x")); },
    };
    for (const auto &edit : refused) {
        edit();
        EXPECT_EQ(box.text(), QStringLiteral("new"));
        EXPECT_EQ(box.selectedText(), QStringLiteral("e"));
    }
}

// What a screen reader reads around an offset: the character, word, sentence
// or line at, before and after it, as the line edit answers, on a short text
// and on a long one whose stretches around an offset the box searches alone
// (a word longer than the first stretch among them). At the end of the text,
// where the line edit's search for a word or sentence mostly never ends, the
// box finds none.
TEST_F(DifferentialTest, AssistiveReadingMatchesTheLineEdit)
{
    QString longText;
    for (int n = 0; longText.size() < 300000; ++n) {
        longText += QStringLiteral("Sentence %1 has words, 汉字 and e\u0301 marks. ").arg(n);
        if (n == 3000)
            longText += QString(5000, u'w') + QStringLiteral("! ");
    }
    const int longWord = int(longText.indexOf(QString(5000, u'w')));
    Random random(11);
    const struct {
        QString text;
        std::vector<int> offsets;
    } texts[] = {
        {QStringLiteral("hello, world. Next 汉字 e\u0301 x! Done?"),
         {-3, -2, -1, 0, 1, 5, 6, 12, 14, 19, 23, 32, 33, 34}},
        {longText,
         {-2, 0, longWord - 1, longWord, longWord + 2500, longWord + 5000, longWord + 5002, random.below(300000),
          random.below(300000), random.below(300000), int(longText.size()) - 1}},
    };
    using Search = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int *, int *) const;
    const std::pair<const char *, Search> searches[] = {{"at", &QAccessibleTextInterface::textAtOffset},
                                                        {"before", &QAccessibleTextInterface::textBeforeOffset},
                                                        {"after", &QAccessibleTextInterface::textAfterOffset}};
    for (const auto &[text, offsets] : texts) {
        both([&](auto &w) {
            w.setText(text);
            w.setCursorPosition(3);
        });
        QAccessibleTextInterface *mine = QAccessible::queryAccessibleInterface(&box)->textInterface();
        QAccessibleTextInterface *theirs = QAccessible::queryAccessibleInterface(&line)->textInterface();
        const int size = int(text.size());
        for (const auto &[name, search] : searches) {
            for (const auto type : {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
                                    QAccessible::LineBoundary}) {
                for (const int offset : offsets) {
                    const bool endless = search == &QAccessibleTextInterface::textAtOffset &&
                                         type != QAccessible::CharBoundary && type != QAccessible::LineBoundary &&
                                         (offset == -1 || offset == size);
                    if (endless)
                        continue;
                    int start = -9;
                    int end = -9;
                    int theirStart = -9;
                    int theirEnd = -9;
                    const QString found = (mine->*search)(offset, type, &start, &end);
                    const QString theirFound = (theirs->*search)(offset, type, &theirStart, &theirEnd);
                    EXPECT_TRUE(found == theirFound && start == theirStart && end == theirEnd)
                        << name << " " << offset << " type " << type << ": " << describe(found).toStdString() << " ["
                        << start << ", " << end << ") where the line edit has " << describe(theirFound).toStdString()
                        << " [" << theirStart << ", " << theirEnd << ")";
                }
            }
        }
        for (const auto type : {QAccessible::WordBoundary, QAccessible::SentenceBoundary}) {
            for (const int offset : {-1, size}) {
                int start = -9;
                int end = -9;
                EXPECT_EQ(mine->textAtOffset(offset, type, &start, &end), QString());
                EXPECT_EQ(start, size);
                EXPECT_EQ(end, size);
            }
        }
    }
}

TEST_F(DifferentialTest, RandomEditsMatchTheLineEdit)
{
    constexpr int Sequences = 60;
    constexpr int Steps = 80;
    int oddRedos = 0;
    for (quint32 seed = 1; seed <= Sequences; ++seed) {
        Random random(seed);
        both([](auto &w) { w.setText(QString()); });
        QStringList done;
        for (int i = 0; i < Steps; ++i) {
            done << step(random);
            if (done.last().endsWith(QStringLiteral("redo()")) || done.last().startsWith(QStringLiteral("Ctrl+Y")) ||
                done.last().startsWith(QStringLiteral("Ctrl+Shift+Z")))
                oddRedos += mendOddRedo();
            const auto context = [&] {
                return QStringLiteral("seed %1, step %2:\n  %3\ntext %4")
                    .arg(seed)
                    .arg(i)
                    .arg(done.mid(std::max<qsizetype>(0, done.size() - 12)).join(QStringLiteral("\n  ")),
                         describe(line.text()))
                    .toStdString();
            };
            ASSERT_EQ(box.text(), line.text()) << context();
            ASSERT_EQ(box.cursorPosition(), line.cursorPosition()) << context();
            ASSERT_EQ(box.selectionStart(), line.selectionStart()) << context();
            ASSERT_EQ(box.selectedText(), line.selectedText()) << context();
            ASSERT_EQ(box.isUndoAvailable(), line.isUndoAvailable()) << context();
            ASSERT_EQ(box.isRedoAvailable(), line.isRedoAvailable()) << context();
        }
    }
    RecordProperty("odd_redos", oddRedos);
}

} // namespace
} // namespace zelvorin::test
