// Random texts and edits: the editor that splits long lines into blocks must
// give back any text it was given, also through a saved file, and hold
// exactly the text an ordinary plain-text editor holds after the same keys,
// pastes, moves and undos.
#include "lockwin/documentedit.h"
#include "lockwin/documentfile.h"
#include "lockwin/documentview.h"
#include "tests/lockwin/documentbytes.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace zelvorin;

namespace {

// Opens the paste path of an editor to the test.
template <typename Base> class Pasting : public Base {
public:
    void paste(const QString &text)
    {
        QMimeData data;
        data.setText(text);
        Base::insertFromMimeData(&data);
    }
};
using SplitEdit = Pasting<DocumentEdit>;
using PlainEdit = Pasting<QPlainTextEdit>;

// The text with CR LF for every CR LF, lone CR and lone LF.
QString withCrLf(const QString &text)
{
    return QString(toEditorText(text)).replace(u'\n', QStringLiteral("\r\n"));
}

class RandomText {
public:
    explicit RandomText(quint32 seed) : m_random(seed) {}

    int below(int n) { return int(m_random.bounded(n)); }

    // Mostly Latin and Chinese, with every kind of line break, empty lines,
    // surrogate pairs and, often, a line just about one or two blocks long.
    QString text(int maxLines)
    {
        QString text;
        const int lines = below(maxLines) + 1;
        for (int line = 0; line < lines; ++line) {
            static const int lengths[] = {0,
                                          1,
                                          7,
                                          lineBlockLength - 1,
                                          lineBlockLength,
                                          lineBlockLength + 1,
                                          2 * lineBlockLength,
                                          2 * lineBlockLength + 3};
            const int length = lengths[below(std::size(lengths))] + (below(3) == 0 ? below(5) - 2 : 0);
            for (int i = 0; i < length; ++i)
                text += unit();
            static const QString breaks[] = {QStringLiteral("\r\n"), QStringLiteral("\r"), QStringLiteral("\n")};
            if (line + 1 < lines || below(2) == 0)
                text += breaks[below(3)];
        }
        return text;
    }

    QString unit()
    {
        switch (below(12)) {
        case 0:
            return QStringLiteral("汉");
        case 1:
            return QStringLiteral("字");
        case 2:
            return QString::fromUcs4(U"\U0001F600");
        case 3:
            return QStringLiteral(" ");
        default:
            return QString(QChar(u'a' + below(26)));
        }
    }

private:
    QRandomGenerator m_random;
};

// Types a character as a keyboard or an input method would give it.
void type(QWidget &editor, const QString &character)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
    QCoreApplication::sendEvent(&editor, &press);
}

// The two editors hold the same text, seen with CR LF between lines.
void expectSame(const SplitEdit &split, const PlainEdit &plain, const char *step, int round)
{
    const QString expected = DocumentView(plain.document()).text();
    const QString actual = DocumentView(split.document()).text();
    ASSERT_EQ(actual.size(), expected.size()) << step << " in round " << round;
    ASSERT_TRUE(actual == expected) << step << " in round " << round;
}

// The text after the units [from, to) are cut out and put in again where the
// index target was, as moving a selection by dragging it does.
QString moved(const QString &text, qsizetype from, qsizetype to, qsizetype target)
{
    const QString selection = text.mid(from, to - from);
    QString rest = text;
    rest.remove(from, to - from);
    const qsizetype at = target <= from ? target : target >= to ? target - selection.size() : from;
    return rest.insert(at, selection);
}

// Selects the range of the text between two indices, or puts the cursor at one.
void selectRange(QPlainTextEdit &editor, qsizetype from, qsizetype to)
{
    const DocumentView view(editor.document());
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(view.editorPosition(from));
    cursor.setPosition(view.editorPosition(to), QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

// Puts both cursors at the same place of the text, or selects the same range.
void place(SplitEdit &split, PlainEdit &plain, qsizetype from, qsizetype to)
{
    selectRange(split, from, to);
    selectRange(plain, from, to);
}

// An index of the text, most often at or next to the end of a block.
qsizetype somewhere(RandomText &random, const SplitEdit &split)
{
    const QTextDocument *document = split.document();
    const DocumentView view(document);
    if (random.below(3) == 0)
        return random.below(int(view.length()) + 1);
    const QTextBlock block = document->findBlockByNumber(random.below(document->blockCount()));
    const int position = block.position() + (random.below(2) == 0 ? 0 : block.length() - 1);
    const int nudged = std::clamp(position + random.below(3) - 1, 0, document->characterCount() - 1);
    return view.index(nudged);
}

// Moves the editor's selection to a random place, as a drag inside it does,
// and gives back the text the move must leave.
QString moveSomewhere(RandomText &random, SplitEdit &split)
{
    const DocumentView view(split.document());
    const QTextCursor selection = split.textCursor();
    const int target = view.editorPosition(somewhere(random, split));
    const QString expected = moved(view.text(), view.index(selection.selectionStart()),
                                   view.index(selection.selectionEnd()), view.index(target));
    split.moveSelectionTo(target);
    return expected;
}

TEST(DocumentEditRandom, AnyTextComesBackWithCrLf)
{
    RandomText random(20261217);
    for (int round = 0; round < 200; ++round) {
        const QString text = random.text(6);
        DocumentEdit editor;
        DocumentView::setText(&editor, text);
        const DocumentView view(editor.document());
        const QString expected = withCrLf(text);
        ASSERT_TRUE(view.text() == expected) << "round " << round;
        ASSERT_EQ(view.length(), expected.size()) << "round " << round;
        // What is saved reads back as the same text.
        ASSERT_TRUE(decodeDocument(test::documentBytes(view.text())).text == expected) << "round " << round;
        for (int probe = 0; probe < 20 && !expected.isEmpty(); ++probe) {
            const qsizetype i = random.below(int(expected.size()));
            ASSERT_EQ(view.unitAt(i), expected[i].unicode()) << "round " << round << " at " << i;
        }
    }
}

TEST(DocumentEditRandom, EditsKeepTheTextAnOrdinaryEditorWouldHold)
{
    RandomText random(4096);
    for (int round = 0; round < 60; ++round) {
        SplitEdit split;
        PlainEdit plain;
        const QString text = random.text(4);
        DocumentView::setText(&split, text);
        plain.setPlainText(toEditorText(text));
        expectSame(split, plain, "setting the text", round);
        std::vector<QString> history{DocumentView(split.document()).text()};
        if (::testing::Test::HasFatalFailure())
            break;
        for (int step = 0; step < 25; ++step) {
            const qsizetype at = somewhere(random, split);
            const int kind = random.below(13);
            place(split, plain, at, (kind >= 5 && kind <= 8) || kind >= 11 ? somewhere(random, split) : at);
            const QString typed = random.unit();
            const QString pasted = random.text(3);
            const auto edit = [&](auto &editor) {
                switch (kind) {
                case 0:
                case 6:
                    type(editor, typed);
                    break;
                case 1:
                    QTest::keyClick(&editor, Qt::Key_Return);
                    break;
                case 2:
                case 7:
                    QTest::keyClick(&editor, Qt::Key_Backspace);
                    break;
                case 3:
                case 8:
                    QTest::keyClick(&editor, Qt::Key_Delete);
                    break;
                case 4:
                    // The plain editor is given the line breaks it knows.
                    editor.paste(std::is_same_v<std::decay_t<decltype(editor)>, SplitEdit> ? pasted
                                                                                           : toEditorText(pasted));
                    break;
                case 5:
                    QTest::keyClick(&editor, Qt::Key_X, Qt::ControlModifier);
                    break;
                case 11:
                    QTest::keyClick(&editor, Qt::Key_Return);
                    break;
                case 9:
                    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
                    break;
                case 10:
                    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
                    break;
                }
            };
            if (kind == 12) {
                // The plain editor is given the text the move must leave.
                plain.setPlainText(toEditorText(moveSomewhere(random, split)));
            } else {
                edit(split);
                edit(plain);
            }
            static const char *const names[] = {"typing",
                                                "Enter",
                                                "Backspace",
                                                "Delete",
                                                "pasting",
                                                "cutting",
                                                "typing over a selection",
                                                "Backspace on a selection",
                                                "Delete on a selection",
                                                "undo",
                                                "redo",
                                                "Enter on a selection",
                                                "moving a selection"};
            if (kind == 9 || kind == 10) {
                // The two editors group edits into undo steps a little
                // differently around block ends; an undo or redo must give
                // back a text that was there before, and the plain editor
                // takes it over.
                const QString text = DocumentView(split.document()).text();
                ASSERT_TRUE(std::find(history.begin(), history.end(), text) != history.end())
                    << names[kind] << " in round " << round;
                plain.setPlainText(toEditorText(text));
            }
            expectSame(split, plain, names[kind], round);
            history.push_back(DocumentView(split.document()).text());
            if (::testing::Test::HasFatalFailure())
                break;
        }
    }
}

// Moves alone, many of them: most selections start or end at a block's edge.
TEST(DocumentEditRandom, MovesLeaveTheSelectionCutOutAndPutInElsewhere)
{
    RandomText random(1217);
    for (int round = 0; round < 100; ++round) {
        SplitEdit split;
        DocumentView::setText(&split, random.text(4));
        for (int step = 0; step < 5; ++step) {
            const qsizetype from = somewhere(random, split);
            selectRange(split, from, somewhere(random, split));
            const QString expected = moveSomewhere(random, split);
            ASSERT_TRUE(DocumentView(split.document()).text() == expected) << "round " << round << " step " << step;
        }
    }
}

} // namespace
