#include "lockwin/documentedit.h"
#include "lockwin/documentview.h"

#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>

using namespace zelvorin;

namespace {

TEST(DocumentView, EditorTextHasOneBreakPerLine)
{
    EXPECT_EQ(toEditorText(QStringLiteral("a\r\nb\rc\nd\r\n")), QStringLiteral("a\nb\nc\nd\n"));
    EXPECT_EQ(toEditorText(QStringLiteral("\r\n\r\n")), QStringLiteral("\n\n"));
}

TEST(DocumentView, SeesCrLfBetweenLinesAndKeepsOtherCharacters)
{
    QTextDocument document;
    const QString text = QStringLiteral("汉A\u00A0\t\r\n\r\nB\r\n");
    document.setPlainText(toEditorText(text));
    const DocumentView view(&document);
    EXPECT_EQ(view.text(), text);
    ASSERT_EQ(view.length(), text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        EXPECT_EQ(view.unitAt(i), text[i].unicode()) << i;
    EXPECT_EQ(view.unitAt(text.size()), std::nullopt);
    EXPECT_EQ(view.unitAt(-1), std::nullopt);
}

TEST(DocumentView, MapsPositionsToTheEditor)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("ab\ncd"));
    const DocumentView view(&document);
    // CR LF text "ab\r\ncd": both units of the break map to the editor's break at 2.
    const int expected[] = {0, 1, 2, 2, 3, 4};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(view.editorPosition(i), expected[i]) << i;
}

TEST(DocumentView, EmptyDocumentHasNothing)
{
    QTextDocument document;
    const DocumentView view(&document);
    EXPECT_EQ(view.length(), 0);
    EXPECT_TRUE(view.text().isEmpty());
    EXPECT_EQ(view.unitAt(0), std::nullopt);
}

} // namespace

namespace {

// Opens the editor's clipboard and drop paths to the tests.
class TestEdit : public DocumentEdit {
public:
    using DocumentEdit::createMimeDataFromSelection;
    using DocumentEdit::insertFromMimeData;
};

// A document with lines longer than a block: one of 10,000 units, an empty
// one and one of 4,097.
QString longLines()
{
    return QString(10000, u'7') + QStringLiteral("\r\n\r\n") + QString(4096, u'B') + QStringLiteral("x");
}

TEST(DocumentView, LongLinesKeepTheirTextWhileSplitIntoBlocks)
{
    DocumentEdit editor;
    const QString text = longLines();
    DocumentView::setText(&editor, text);
    EXPECT_GT(editor.document()->blockCount(), 4);
    const DocumentView view(editor.document());
    EXPECT_EQ(view.text(), text);
    ASSERT_EQ(view.length(), text.size());
    for (qsizetype i = 0; i < text.size(); i += 37)
        ASSERT_EQ(view.unitAt(i), text[i].unicode()) << i;
    for (const qsizetype i :
         {qsizetype(4095), qsizetype(4096), qsizetype(10000), qsizetype(10001), qsizetype(10004), text.size() - 1})
        EXPECT_EQ(view.unitAt(i), text[i].unicode()) << i;
    // Index and editor position go back and forth, the line breaks aside.
    for (const qsizetype i : {qsizetype(0), qsizetype(4096), qsizetype(9999), qsizetype(10004), text.size() - 1})
        EXPECT_EQ(view.index(view.editorPosition(i)), i) << i;
}

TEST(DocumentEdit, BlockBoundariesInsideALineAreNoLineBreaks)
{
    TestEdit editor;
    DocumentView::setText(&editor, longLines());
    const QTextBlock second = editor.document()->findBlockByNumber(1);
    ASSERT_TRUE(continuesLine(second));

    // Backspace at the boundary removes the unit before it.
    QTextCursor cursor(second);
    editor.setTextCursor(cursor);
    QTest::keyClick(&editor, Qt::Key_Backspace);
    QString expected = longLines();
    expected.remove(4095, 1);
    EXPECT_EQ(DocumentView(editor.document()).text(), expected);

    // Delete at the end of a block removes the unit after the boundary.
    cursor = QTextCursor(editor.document()->findBlockByNumber(0));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(cursor);
    QTest::keyClick(&editor, Qt::Key_Delete);
    expected.remove(4095, 1);
    EXPECT_EQ(DocumentView(editor.document()).text(), expected);

    // Enter and pasted line breaks inside a continuing block start real lines.
    cursor = QTextCursor(editor.document()->findBlockByNumber(1));
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 3);
    editor.setTextCursor(cursor);
    QTest::keyClick(&editor, Qt::Key_Return);
    const qsizetype at = 4095 + 3; // the first block lost one unit
    expected.insert(at, QStringLiteral("\r\n"));
    EXPECT_EQ(DocumentView(editor.document()).text(), expected);
    QMimeData pasted;
    pasted.setText(QStringLiteral("a\nb"));
    editor.insertFromMimeData(&pasted);
    expected.insert(at + 2, QStringLiteral("a\r\nb"));
    EXPECT_EQ(DocumentView(editor.document()).text(), expected);
}

TEST(DocumentEdit, JoiningBlocksKeepsTheLineBreaks)
{
    TestEdit editor;
    DocumentView::setText(&editor, longLines());
    // Select the 4,096 B from the start of their block up to the block that continues them.
    const QTextBlock bs = editor.document()->findBlockByNumber(4);
    ASSERT_EQ(bs.text(), QString(4096, u'B'));
    QTextCursor cursor(bs);
    cursor.setPosition(bs.next().position(), QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
    QTest::keyClick(&editor, Qt::Key_Delete);
    const QString expected = QString(10000, u'7') + QStringLiteral("\r\n\r\nx");
    EXPECT_EQ(DocumentView(editor.document()).text(), expected);
    // Delete in the now empty line takes the x, not the line break before it.
    QTest::keyClick(&editor, Qt::Key_Delete);
    EXPECT_EQ(DocumentView(editor.document()).text(), QString(10000, u'7') + QStringLiteral("\r\n\r\n"));
}

TEST(DocumentEdit, ABlockNeverEndsInsideASurrogatePair)
{
    const QString pair = QString::fromUcs4(U"\U0001F600");
    const QString line = QString(lineBlockLength - 1, u'a') + pair + QStringLiteral("b");
    DocumentEdit editor;
    DocumentView::setText(&editor, line);
    EXPECT_EQ(editor.document()->firstBlock().text(), line.left(lineBlockLength + 1));
    TestEdit pasted;
    QMimeData data;
    data.setText(line);
    pasted.insertFromMimeData(&data);
    EXPECT_EQ(pasted.document()->firstBlock().text(), line.left(lineBlockLength + 1));
    EXPECT_EQ(DocumentView(pasted.document()).text(), line);
}

TEST(DocumentEdit, PastedLongLinesAreSplitIntoBlocksToo)
{
    TestEdit editor;
    editor.setPlainText(QStringLiteral("ab"));
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(1);
    editor.setTextCursor(cursor);
    QMimeData pasted;
    pasted.setText(QString(9000, u'5') + QStringLiteral("\n") + QString(5000, u'C'));
    editor.insertFromMimeData(&pasted);
    EXPECT_GT(editor.document()->blockCount(), 4);
    const QString expected =
        QStringLiteral("a") + QString(9000, u'5') + QStringLiteral("\r\n") + QString(5000, u'C') + QStringLiteral("b");
    const DocumentView view(editor.document());
    EXPECT_EQ(view.text(), expected);
    EXPECT_EQ(view.length(), expected.size());
    EXPECT_EQ(view.unitAt(9001), u'\r');
    EXPECT_EQ(view.unitAt(expected.size() - 1), u'b');
}

// Moving a selection by dragging it changes two places; each keeps its line
// breaks, also where the moved text lands before a selection that started at
// a block's start and so took the next block's mark.
TEST(DocumentEdit, MovingASelectionKeepsEveryLineBreak)
{
    // "ab", a line of 4,096 x and 10 y held in two blocks, and "cd".
    const QString xs(4096, u'x');
    const QString text = QStringLiteral("ab\r\n") + xs + QStringLiteral("yyyyyyyyyy\r\ncd");
    const qsizetype ys = 4 + 4096;
    const qsizetype cd = ys + 12;
    struct Case {
        const char *name;
        qsizetype from;
        qsizetype to;
        qsizetype target;
        QString expected;
    };
    const Case cases[] = {
        {"from a line's start into the next block, dropped before", 4, ys + 5, 1,
         QStringLiteral("a") + xs + QStringLiteral("yyyyyb\r\nyyyyy\r\ncd")},
        {"from a line's start into the next block, dropped after", 4, ys + 5, cd + 2,
         QStringLiteral("ab\r\nyyyyy\r\ncd") + xs + QStringLiteral("yyyyy")},
        {"from a continuing block's start over a line break, dropped before", ys, cd + 1, 1,
         QStringLiteral("ayyyyyyyyyy\r\ncb\r\n") + xs + QStringLiteral("d")},
        {"a whole line with its break, dropped at the start", 4, cd, 0, xs + QStringLiteral("yyyyyyyyyy\r\nab\r\ncd")},
        {"dropped inside itself", 2, ys + 3, ys, text},
    };
    for (const Case &c : cases) {
        TestEdit editor;
        DocumentView::setText(&editor, text);
        const DocumentView view(editor.document());
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(view.editorPosition(c.from));
        cursor.setPosition(view.editorPosition(c.to), QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
        editor.moveSelectionTo(view.editorPosition(c.target));
        EXPECT_EQ(DocumentView(editor.document()).text(), c.expected) << c.name;
        // One undo takes the whole move back.
        editor.undo();
        EXPECT_EQ(DocumentView(editor.document()).text(), text) << c.name;
        editor.redo();
        EXPECT_EQ(DocumentView(editor.document()).text(), c.expected) << c.name;
    }
}

TEST(DocumentEdit, CopyingLeavesTheBoundariesOut)
{
    TestEdit editor;
    DocumentView::setText(&editor, longLines());
    editor.selectAll();
    const std::unique_ptr<QMimeData> copied(editor.createMimeDataFromSelection());
    EXPECT_EQ(copied->text(), toEditorText(longLines()));
}

} // namespace
