// The text box as a widget: long texts in view, the mouse, the context menu,
// drag and drop, the input method's pre-edit, colours and accessibility.

#include "mainwin/textbox.h"
#include "ui/colors.h"

#include <QAccessible>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTranslator>
#include <climits>
#include <gtest/gtest.h>

namespace zelvorin::test {
namespace {

// A long line of hexadecimal codes, Chinese and characters beyond the BMP.
QString longText(int units)
{
    // The pattern is repeated until the text reaches at least `units` UTF-16 code units, then cut
    // to exactly that many, so the text can end partway through a repetition.
    const QString pattern = QStringLiteral("%41%BABA 汉字\U00020000,0041,6C49 ");
    QString text;
    text.reserve(units);
    while (text.size() < units)
        text += pattern;
    text.truncate(units);
    return text;
}

class TextBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        box.resize(300, 25);
        box.show();
        box.activateWindow();
        // Key clicks in the tests go to the focused widget of the active window, so the test stops
        // here if the window never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        box.setFocus();
    }

    // Whether the caret's place lies inside the box's text area.
    bool caretInView() const
    {
        // The caret counts as in view when the centre of its rectangle falls in [0, width()) in
        // widget coordinates.
        const QRect caret = box.cursorRect();
        const int x = caret.center().x();
        return x >= 0 && x < box.width();
    }

    TextBox box;
};

TEST_F(TextBoxTest, CaretStaysInViewAlongAMillionCharacters)
{
    // Setting the text leaves the caret at the end, so the view must already have scrolled away
    // from the start.
    box.setText(longText(1000000));
    EXPECT_EQ(box.cursorPosition(), 1000000);
    EXPECT_GT(box.horizontalScroll(), 0);
    EXPECT_TRUE(caretInView());

    QTest::keyClick(&box, Qt::Key_Home);
    EXPECT_EQ(box.horizontalScroll(), 0);
    EXPECT_TRUE(caretInView());

    // The selection runs from position 600000 for 5 units, and the caret ends at its far end,
    // which must be brought into view.
    box.setSelection(600000, 5);
    EXPECT_TRUE(caretInView());
    EXPECT_EQ(box.selectedText(), longText(1000000).mid(600000, 5));

    QTest::keyClick(&box, Qt::Key_End);
    // A key event with no key code and only text types "汉" as an input method would, adding one
    // UTF-16 unit at the end.
    QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QStringLiteral("汉"), Qt::NoModifier);
    EXPECT_EQ(box.text().size(), 1000001);
    EXPECT_TRUE(box.text().endsWith(QStringLiteral("汉")));
    EXPECT_TRUE(caretInView());
}

// Text shows wherever the view is along a long line.
TEST_F(TextBoxTest, DrawsThePartInView)
{
    setForeColor(&box, Qt::black);
    setBackColor(&box, Qt::white);
    box.setText(longText(1000000));
    // Counts dark pixels inside a 4-pixel margin. With black text on white, these are inked glyph
    // pixels, and more than 200 of them means text was drawn.
    const auto inked = [&] {
        const QImage image = box.grab().toImage();
        int dark = 0;
        for (int y = 4; y < image.height() - 4; ++y)
            for (int x = 4; x < image.width() - 4; ++x)
                dark += qGray(image.pixel(x, y)) < 96;
        return dark;
    };
    // Measured at the end first, because setText left the caret there, and then at the middle and
    // the start of the line.
    const int atEnd = inked();
    box.setCursorPosition(500000);
    const int inTheMiddle = inked();
    box.setCursorPosition(0);
    const int atStart = inked();
    for (const int dark : {atEnd, inTheMiddle, atStart})
        EXPECT_GT(dark, 200);
}

// Along a long line of kerning pairs and tabs, laid out part by part: the
// text moves only as a whole, and only when the caret leaves the view;
// what is in view stands as one layout of the whole line puts it.
TEST_F(TextBoxTest, TextInViewStandsStillAndInPlaceWhileTheCaretMoves)
{
    QString text;
    // Each repetition is 21 units of kerning pairs and a tab, so the line runs to 31500 units.
    for (int i = 0; i < 1500; ++i)
        text += QStringLiteral("AV To\tTy Wa Yo LT VA ");
    box.setText(text);
    // A single unbroken layout of the whole line gives the reference x of each position. Without a
    // line width, createLine lays the whole text as one line.
    QTextLayout whole(text, box.font());
    whole.beginLayout();
    const QTextLine reference = whole.createLine();
    whole.endLayout();

    const auto visible = [&] {
        // Samples every 16 pixels and keeps only characters wholly inside the box. The same
        // position can be recorded twice.
        std::vector<std::pair<int, int>> shown; // position, left edge
        for (int x = 4; x < box.width() - 4; x += 16) {
            const int p = box.positionAt(x);
            const QRect place = box.characterRect(p);
            if (place.left() >= 0 && place.right() < box.width())
                shown.emplace_back(p, place.left());
        }
        return shown;
    };
    // One press of the arrow key named by `key`, chosen by its first letter. Then every sampled
    // character must move by the same shift, to within 1 pixel.
    const auto check = [&](const char *key, int press) {
        const std::vector<std::pair<int, int>> before = visible();
        const int caretBefore = box.cursorPosition();
        QTest::keyClick(&box, key[0] == 'R' ? Qt::Key_Right : Qt::Key_Left);
        const QRect caretPlace = box.characterRect(box.cursorPosition());
        const bool stayedInView = std::any_of(before.begin(), before.end(),
                                              [&](const auto &shown) { return shown.first == box.cursorPosition(); });
        const int shift = box.characterRect(before.front().first).left() - before.front().second;
        for (const auto &[p, left] : before)
            ASSERT_NEAR(box.characterRect(p).left() - left, shift, 1) << key << " press " << press << " at " << p;
        // When the caret moved to a place that was already in view, the text must not scroll at
        // all.
        if (stayedInView && caretBefore != box.cursorPosition()) {
            ASSERT_EQ(shift, 0) << key << " press " << press;
        }
        // The caret rectangle is expected to start 5 pixels left of the left edge of the character
        // at the caret.
        ASSERT_NEAR(box.cursorRect().x() + 5, caretPlace.left(), 1) << key << " press " << press;
        const std::vector<std::pair<int, int>> after = visible();
        // Gaps between characters now in view must match the whole-line reference to within 1.5
        // pixels, whatever piece of the line the box laid out.
        for (const auto &[p, left] : after)
            ASSERT_NEAR(left - after.front().second, reference.cursorToX(p) - reference.cursorToX(after.front().first),
                        1.5)
                << key << " press " << press << " at " << p;
    };
    QTest::keyClick(&box, Qt::Key_Home);
    // 700 presses right from Home and then 700 back left, so the caret crosses the view's edges in
    // both directions.
    for (int press = 0; press < 700; ++press)
        check("Right", press);
    for (int press = 0; press < 700; ++press)
        check("Left", press);
}

// Next to a cluster of thousands of units (an emoji joiner chain, a letter
// with a long run of combining marks), with the caret before or after it,
// the box draws what the line edit draws, pixel for pixel. (Beyond 4,096
// units the line edit's own layout cuts a chain in pieces and shapes the
// joiner at the cut as a glyph, which the box does not draw.)
TEST(TextBoxDrawingTest, LongClustersAreDrawnAsTheLineEditDrawsThem)
{
    // 1 + 1200 × (joiner + emoji) gives 2 + 3600 = 3602 units, under the 4,096-unit cut.
    QString chain = QStringLiteral("\U0001F468");
    for (int i = 0; i < 1200; ++i)
        chain += QStringLiteral("\u200D\U0001F468");
    QString marks = QStringLiteral("e");
    for (int i = 0; i < 3000; ++i)
        marks += QChar(i % 2 ? 0x0301 : 0x0323);
    const QString acutes = QStringLiteral("o") + QString(3000, QChar(0x0301));
    for (const QString &cluster : {chain, marks, acutes}) {
        const QString text = QStringLiteral("ab ") + cluster + QStringLiteral("b cd");
        // The caret goes before the cluster, right after it, and at the end of the text.
        for (const int caret : {3, 3 + int(cluster.size()), int(text.size())}) {
            TextBox box;
            QLineEdit line;
            // Lifts the line edit's length cap so it keeps the whole text, as the box does.
            line.setMaxLength(INT_MAX);
            for (QWidget *widget : {static_cast<QWidget *>(&box), static_cast<QWidget *>(&line)}) {
                widget->resize(300, 25);
                setForeColor(widget, Qt::black);
                setBackColor(widget, Qt::white);
            }
            box.setText(text);
            line.setText(text);
            // The line edit scrolls when it paints, as it does between edits on screen.
            line.grab();
            box.setCursorPosition(caret);
            line.setCursorPosition(caret);
            EXPECT_EQ(box.grab().toImage(), line.grab().toImage()) << "caret at " << caret << " of " << text.size();
        }
    }
}

TEST_F(TextBoxTest, BackAndTextColoursArePainted)
{
    setBackColor(&box, QColor(0xC0, 0xC0, 0xFF));
    setForeColor(&box, QColor(0, 0, 0xFF));
    box.setText(QStringLiteral("汉字%41"));
    const QImage image = box.grab().toImage();
    // The point 10 pixels from the right edge lies past the short text, so it must show the back
    // colour exactly.
    EXPECT_EQ(QColor(image.pixel(box.width() - 10, box.height() / 2)), QColor(0xC0, 0xC0, 0xFF));
    bool textColour = false;
    // Looks in the first 60 pixels, where the text is drawn, for a pixel exactly the fore colour.
    for (int x = 0; x < 60 && !textColour; ++x)
        for (int y = 0; y < box.height() && !textColour; ++y)
            textColour = QColor(image.pixel(x, y)) == QColor(0, 0, 0xFF);
    EXPECT_TRUE(textColour);
    EXPECT_EQ(box.cursor().shape(), Qt::IBeamCursor);
}

TEST_F(TextBoxTest, MouseClickDragAndDoubleClick)
{
    box.setText(QStringLiteral("hello world 汉字"));
    // One pixel inside the left edge, so a click lands on the character at `position` and not on
    // its neighbour.
    const auto xOf = [&](int position) { return box.characterRect(position).left() + 1; };

    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(xOf(3), 12));
    EXPECT_EQ(box.cursorPosition(), 3);
    EXPECT_FALSE(box.hasSelectedText());

    // Shift+click extends from the caret at 3 to 8, selecting "lo wo".
    QTest::mouseClick(&box, Qt::LeftButton, Qt::ShiftModifier, QPoint(xOf(8), 12));
    EXPECT_EQ(box.selectedText(), QStringLiteral("lo wo"));

    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(xOf(12), 12));
    // The move event carries the held left button, so the box treats it as a drag from 12 to 14
    // over "汉字".
    QMouseEvent move(QEvent::MouseMove, QPointF(xOf(14), 12), box.mapToGlobal(QPointF(xOf(14), 12)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &move);
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, QPoint(xOf(14), 12));
    EXPECT_EQ(box.selectedText(), QStringLiteral("汉字"));

    QTest::mouseDClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(xOf(7), 12));
    EXPECT_EQ(box.selectedText(), QStringLiteral("world"));
    // A third click soon after selects everything.
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(xOf(7), 12));
    EXPECT_EQ(box.selectedText(), box.text());
}

// The context menu is the platform's standard one, in its Chinese texts.
TEST_F(TextBoxTest, ContextMenuMatchesTheLineEdits)
{
    QTranslator chinese;
    // Loads the platform's Chinese translations, so both menus show translated texts.
    ASSERT_TRUE(chinese.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QApplication::installTranslator(&chinese);
    QLineEdit line;
    for (const bool selected : {false, true}) {
        box.setText(QStringLiteral("abc"));
        line.setText(QStringLiteral("abc"));
        // An insertion after setText gives both widgets something to undo, so the Undo entries are
        // enabled alike.
        box.insert(QStringLiteral("d"));
        line.insert(QStringLiteral("d"));
        // On the second pass, positions 1 to 3 are selected, which changes the enabled state of
        // the entries that act on a selection.
        if (selected) {
            box.setSelection(1, 2);
            line.setSelection(1, 2);
        }
        std::unique_ptr<QMenu> ours(box.createStandardContextMenu());
        std::unique_ptr<QMenu> theirs(line.createStandardContextMenu());
        const QList<QAction *> ourActions = ours->actions();
        const QList<QAction *> theirActions = theirs->actions();
        ASSERT_EQ(ourActions.size(), theirActions.size());
        for (int i = 0; i < ourActions.size(); ++i) {
            EXPECT_EQ(ourActions[i]->text(), theirActions[i]->text());
            EXPECT_EQ(ourActions[i]->isSeparator(), theirActions[i]->isSeparator());
            EXPECT_EQ(ourActions[i]->isEnabled(), theirActions[i]->isEnabled())
                << theirActions[i]->text().toStdString();
        }
    }
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    // After the loop, the box's menu still uses the Chinese texts.
    EXPECT_TRUE(menu->actions().first()->text().startsWith(QStringLiteral("撤消")));
    QApplication::removeTranslator(&chinese);
}

// A drop from another program: the event's source is null.
void drop(TextBox &box, const QString &text, int x)
{
    QMimeData data;
    data.setText(text);
    // The events are built directly, with no QDrag behind them, so their source is null as for a
    // drop from outside.
    QDragEnterEvent enter(QPoint(x, 12), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &enter);
    QDragMoveEvent move(QPoint(x, 12), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &move);
    // The box must accept the move, or a real drag would not be allowed to drop.
    EXPECT_TRUE(move.isAccepted());
    QDropEvent event(QPointF(x, 12), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &event);
}

TEST_F(TextBoxTest, DroppedTextGoesInAtTheDropPointAndIsSelected)
{
    box.setText(QStringLiteral("%41%42"));
    // Dropped just inside the character at position 3, between "%41" and "%42".
    drop(box, QStringLiteral("%BABA"), box.characterRect(3).left() + 1);
    EXPECT_EQ(box.text(), QStringLiteral("%41%BABA%42"));
    EXPECT_EQ(box.selectedText(), QStringLiteral("%BABA"));
    // One undo removes the whole drop.
    box.undo();
    EXPECT_EQ(box.text(), QStringLiteral("%41%42"));
}

TEST_F(TextBoxTest, PreeditShowsAtTheCaretWithoutEnteringTheText)
{
    box.setText(QStringLiteral("ab"));
    box.setCursorPosition(1);
    const QRect before = box.cursorRect();
    const QImage plain = box.grab().toImage();
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    // A pre-edit of 5 units, all underlined, arriving while the caret sits between "a" and "b".
    QInputMethodEvent composing(QStringLiteral("zhong"), {{QInputMethodEvent::TextFormat, 0, 5, underline}});
    QCoreApplication::sendEvent(&box, &composing);
    // The pre-edit is drawn and moves the caret rectangle right, but stays out of text().
    EXPECT_EQ(box.text(), QStringLiteral("ab"));
    EXPECT_GT(box.cursorRect().x(), before.x());
    EXPECT_NE(box.grab().toImage(), plain);
    // An event with an empty pre-edit and a commit string ends the composition and inserts at the
    // caret, which moves from 1 to 2.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("中"));
    QCoreApplication::sendEvent(&box, &commit);
    EXPECT_EQ(box.text(), QStringLiteral("a中b"));
    EXPECT_EQ(box.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("a中b"));
    EXPECT_EQ(box.inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
}

// An input method moving between the clauses of one composition changes only
// the highlighting: the box must draw the new one, as it does when the
// composition starts with it.
TEST_F(TextBoxTest, PreeditShowsItsNewHighlighting)
{
    // Each call sends the same pre-edit text with a single highlighted range and returns the
    // resulting picture.
    const auto compose = [this](int start, int length) {
        QTextCharFormat highlight;
        highlight.setBackground(Qt::black);
        highlight.setForeground(Qt::white);
        QInputMethodEvent event(QStringLiteral("abcdef"), {{QInputMethodEvent::TextFormat, start, length, highlight}});
        QCoreApplication::sendEvent(&box, &event);
        return box.grab().toImage();
    };
    const auto cancel = [this] {
        // An empty event ends the composition, so the next compose starts a fresh one.
        QInputMethodEvent event;
        QCoreApplication::sendEvent(&box, &event);
    };
    const QImage firstClause = compose(0, 2);
    const QImage secondClause = compose(3, 3);
    cancel();
    EXPECT_NE(secondClause, firstClause);
    // Switching the highlight inside one composition must look the same as starting a composition
    // with that highlight.
    EXPECT_EQ(secondClause, compose(3, 3));
}

TEST_F(TextBoxTest, AccessibleAsAnEditableText)
{
    box.setText(QStringLiteral("%41汉字"));
    // The selection covers units 1 to 3, and the caret ends at 3, its far end.
    box.setSelection(1, 2);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("%41汉字"));
    QAccessibleTextInterface *text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    // "%41汉字" is 5 UTF-16 units.
    EXPECT_EQ(text->characterCount(), 5);
    EXPECT_EQ(text->text(3, 5), QStringLiteral("汉字"));
    EXPECT_EQ(text->cursorPosition(), 3);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    // Moving the caret through the accessible interface moves the box's own caret.
    text->setCursorPosition(4);
    EXPECT_EQ(box.cursorPosition(), 4);
    EXPECT_FALSE(text->characterRect(3).isEmpty());
}

} // namespace
} // namespace zelvorin::test
