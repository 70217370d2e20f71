// Assistive tools on the text box: what they edit through the editable-text
// interface and the value, and what they read around an offset, side by side
// with the platform's QLineEdit; and the typed-text rules their text goes
// through.

#include "mainwin/textbox.h"

#include <QAccessible>
#include <QLineEdit>
#include <QRandomGenerator>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace zelvorin::test {
namespace {

class AssistiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        line.setMaxLength(INT_MAX);
        for (QWidget *widget : {static_cast<QWidget *>(&box), static_cast<QWidget *>(&line)})
            widget->resize(300, 25);
    }

    template <typename Call> void both(Call call)
    {
        call(box);
        call(line);
    }

    TextBox box;
    QLineEdit line;
};

// A text as a failure message shows it, a long one cut short.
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
TEST_F(AssistiveTest, EditsMatchTheLineEdit)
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
TEST_F(AssistiveTest, EditsUndoAndRefusePlacesOutsideTheText)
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
TEST_F(AssistiveTest, ReadingMatchesTheLineEdit)
{
    QString longText;
    for (int n = 0; longText.size() < 300000; ++n) {
        longText += QStringLiteral("Sentence %1 has words, 汉字 and e\u0301 marks. ").arg(n);
        if (n == 3000)
            longText += QString(5000, u'w') + QStringLiteral("! ");
    }
    const int longWord = int(longText.indexOf(QString(5000, u'w')));
    QRandomGenerator random(11);
    const struct {
        QString text;
        std::vector<int> offsets;
    } texts[] = {
        {QStringLiteral("hello, world. Next 汉字 e\u0301 x! Done?"),
         {-3, -2, -1, 0, 1, 5, 6, 12, 14, 19, 23, 32, 33, 34}},
        {longText,
         {-2, 0, longWord - 1, longWord, longWord + 2500, longWord + 5000, longWord + 5002, int(random.bounded(300000)),
          int(random.bounded(300000)), int(random.bounded(300000)), int(longText.size()) - 1}},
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

// An assistive tool's text goes through the key filter as typed text does:
// refused characters drop out, changed ones come in changed, and a text
// refused whole changes nothing, the selection included.
TEST_F(AssistiveTest, EditsGoThroughTheKeyFilter)
{
    // Hexadecimal digits, lower-case letters entered upper-case, as a code box takes them.
    box.setKeyFilter([](char16_t typed) {
        const QChar unit(typed);
        if (unit.isDigit() || (typed >= u'A' && typed <= u'F'))
            return QString(unit);
        return typed >= u'a' && typed <= u'f' ? QString(unit.toUpper()) : QString();
    });
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&box);
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    const struct {
        const char *name;
        std::function<void()> edit;
        QString text;
    } rows[] = {
        {"insert", [&] { editable->insertText(2, QStringLiteral("a9g汉f")); }, QStringLiteral("12A9F34")},
        {"insert refused whole", [&] { editable->insertText(2, QStringLiteral("xyz")); }, QStringLiteral("1234")},
        {"replace", [&] { editable->replaceText(1, 3, QStringLiteral("-bb-")); }, QStringLiteral("1BB4")},
        {"replace refused whole", [&] { editable->replaceText(1, 3, QStringLiteral("%")); }, QStringLiteral("1234")},
        {"delete", [&] { editable->deleteText(0, 2); }, QStringLiteral("34")},
        {"set value", [&] { accessible->setText(QAccessible::Value, QStringLiteral("c0 ff ee")); },
         QStringLiteral("C0FFEE")},
        {"set value refused whole", [&] { accessible->setText(QAccessible::Value, QStringLiteral("zz")); },
         QStringLiteral("1234")},
        {"set an empty value", [&] { accessible->setText(QAccessible::Value, QString()); }, QString()},
    };
    for (const auto &row : rows) {
        box.setText(QStringLiteral("1234"));
        box.setSelection(1, 2);
        row.edit();
        EXPECT_EQ(box.text(), row.text) << row.name;
        if (box.text() == QStringLiteral("1234")) {
            EXPECT_EQ(box.selectedText(), QStringLiteral("23")) << row.name;
        }
    }
}

} // namespace
} // namespace zelvorin::test
