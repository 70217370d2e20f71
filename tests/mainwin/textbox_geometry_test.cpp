// Where the text box puts the caret, against the platform's QLineEdit of the
// same font and width: for texts in every script, after each press of the
// keys that move the caret, both stand at the same position and draw the
// caret at the same x.

#include "mainwin/textbox.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBoundaryFinder>
#include <climits>
#include <functional>
#include <gtest/gtest.h>

namespace zelvorin::test {
namespace {

QString repeated(const QString &piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

QString tabbed(int rounds = 1)
{
    QString text = QStringLiteral("T");
    for (int round = 0; round < rounds; ++round)
        for (char16_t letter = u'a'; letter < u'z'; letter += 2)
            text += u'\t' + QString(QChar(letter)) + QChar(letter + 1);
    return text + QStringLiteral("\tEND");
}

QString joinedEmoji(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += (i ? QStringLiteral("\u200D") : QString()) + QStringLiteral("\U0001F468");
    return text;
}

struct Sample {
    const char *name;
    QString text;
};

void PrintTo(const Sample &sample, std::ostream *out)
{
    *out << sample.name;
}

const std::vector<Sample> &samples()
{
    static const std::vector<Sample> all = {
        {"chinese and ascii", repeated(QStringLiteral("汉字编码转换 Zelvorin 2.3，把字符转为16进制 "), 4)},
        {"kerning pairs", repeated(QStringLiteral("AV To Ty Wa Yo LT VA "), 30)},
        {"tabs", tabbed()},
        // Longer than what the box lays out at once.
        {"long kerning pairs", repeated(QStringLiteral("AV To Ty Wa Yo LT VA "), 1000)},
        {"long tabs", tabbed(300) + repeated(QStringLiteral("Ty"), 300) + QStringLiteral("\tAV\tTo")},
        {"hebrew with digits", QStringLiteral("שלום עולם 123 שלום")},
        {"long hebrew", repeated(QStringLiteral("שלום עולם 123 "), 12)},
        {"arabic", repeated(QStringLiteral("مرحبا بالعالم ٣٤٥ "), 12)},
        {"mixed directions", QStringLiteral("abc שלום עולם def")},
        {"long mixed directions", repeated(QStringLiteral("abc שלום עולם def 42 "), 8)},
        {"combining marks", repeated(QStringLiteral("e\u0301a\u0308\u0301o\u0323\u0302 "), 40)},
        {"joiner chains", QStringLiteral("ab ") + joinedEmoji(30) + QStringLiteral(" cd ") + joinedEmoji(3)},
        // Clusters longer than what the box lays out at once.
        {"long joiner chain", QStringLiteral("ab ") + joinedEmoji(1500) + QStringLiteral("b cd")},
        {"long run of marks",
         QStringLiteral("ab e") + repeated(QStringLiteral("\u0301\u0323"), 1500) + QStringLiteral("b cd")},
        {"flags", QStringLiteral("\U0001F1E6") + repeated(QStringLiteral("\U0001F1E8\U0001F1F3"), 40)},
        {"emoji with a modifier", QStringLiteral("ab\U0001F44D\U0001F3FDcd efgh")},
        {"long emoji with modifiers", repeated(QStringLiteral("ab\U0001F44D\U0001F3FDcd \U0001F1E8\U0001F1F3 "), 400)},
        {"right to left with han", QStringLiteral("\u05DD試，。")},
        {"right to left with latin",
         QStringLiteral("\u05D0\u05D1 \u05D2\u05D3 abc \u05D4 \U0001F468\u200D\U0001F469 x")},
        // Conjuncts and vowel signs make one syllable of several letters.
        {"devanagari conjunct", QStringLiteral("\u0915\u094D\u0937")},
        {"devanagari conjunct with a vowel sign", QStringLiteral("a \u0915\u094D\u0937\u093F")},
        {"devanagari bengali and tamil",
         repeated(
             QStringLiteral("\u0928\u092E\u0938\u094D\u0924\u0947 \u0938\u094D\u0924\u094D\u0930\u0940 "
                            "\u09B8\u09CD\u09A4\u09CD\u09B0\u09C0 \u0B95\u0BCD\u0BB7 \u0BA4\u0BAE\u0BBF\u0BB4\u0BCD "),
             3) +
             QStringLiteral("\u0915\u094D\u0937")},
        {"long devanagari",
         repeated(QStringLiteral("\u0939\u093F\u0928\u094D\u0926\u0940 \u0915\u094D\u0937\u093F "), 600) +
             QStringLiteral("\u0915\u094D\u0937")},
        // Laid out whole, a joiner ending a right-to-left line stands in a run of its own.
        {"hebrew and a malayalam chillu", QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u0D30\u0D4D\u200D")},
        {"thai",
         repeated(QStringLiteral("\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22 \u0E04\u0E48\u0E33 \u0E01\u0E33 "), 8)},
    };
    return all;
}

struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int times;
};

// From each end, by characters and by words.
const Press Script[] = {
    {Qt::Key_Home, Qt::NoModifier, 1},  {Qt::Key_Right, Qt::NoModifier, 7}, {Qt::Key_Right, Qt::ControlModifier, 3},
    {Qt::Key_End, Qt::NoModifier, 1},   {Qt::Key_Left, Qt::NoModifier, 7},  {Qt::Key_Left, Qt::ControlModifier, 3},
    {Qt::Key_Home, Qt::NoModifier, 1},  {Qt::Key_Left, Qt::NoModifier, 3},  {Qt::Key_End, Qt::NoModifier, 1},
    {Qt::Key_Right, Qt::NoModifier, 3}, {Qt::Key_Home, Qt::NoModifier, 1},  {Qt::Key_Right, Qt::ShiftModifier, 4},
};

class GeometryTest : public ::testing::TestWithParam<Sample> {
protected:
    void SetUp() override
    {
        QFont font = QApplication::font();
        font.setPixelSize(12);
        line.setMaxLength(INT_MAX);
        for (QWidget *widget : {static_cast<QWidget *>(&box), static_cast<QWidget *>(&line)}) {
            widget->setFont(font);
            widget->resize(400, 25);
        }
    }

    // The line edit scrolls only when it paints; its caret rectangle is the input method's.
    QRect lineCaret()
    {
        line.grab();
        return line.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    }

    TextBox box;
    QLineEdit line;
};

TEST_P(GeometryTest, CaretStandsWhereTheLineEditsDoes)
{
    const QString &text = GetParam().text;
    box.setText(text);
    line.setText(text);
    ASSERT_EQ(box.cursorRect().x(), lineCaret().x()) << "after setting the text";
    for (const Press &press : Script) {
        for (int i = 0; i < press.times; ++i) {
            QTest::keyClick(&box, press.key, press.modifiers);
            QTest::keyClick(&line, press.key, press.modifiers);
            const std::string step =
                QKeySequence(press.key | press.modifiers).toString().toStdString() + " press " + std::to_string(i + 1);
            ASSERT_EQ(box.cursorPosition(), line.cursorPosition()) << step;
            EXPECT_NEAR(box.cursorRect().x(), lineCaret().x(), 2) << step << " at " << line.cursorPosition();
            EXPECT_EQ(box.inputMethodQuery(Qt::ImCursorRectangle).toRect(), box.cursorRect());
            EXPECT_EQ(box.selectedText(), line.selectedText()) << step;
        }
    }
    // A composition shown in the middle of the text, its caret inside it.
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClick(&line, Qt::Key_Home);
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(&box, Qt::Key_Right);
        QTest::keyClick(&line, Qt::Key_Right);
    }
    const QString preedit = QStringLiteral("zhong");
    for (QWidget *widget : {static_cast<QWidget *>(&box), static_cast<QWidget *>(&line)}) {
        QInputMethodEvent composing(preedit, {{QInputMethodEvent::Cursor, 3, 1, QVariant()}});
        QCoreApplication::sendEvent(widget, &composing);
    }
    EXPECT_NEAR(box.cursorRect().x(), lineCaret().x(), 2) << "in a composition";
}

// A character found at the middle of the place it is shown is that
// character, wherever the view stands.
TEST_P(GeometryTest, CharacterFoundWhereItIsShown)
{
    const QString &text = GetParam().text;
    box.setText(text);
    for (const int caret : {0, int(text.size())}) {
        box.setCursorPosition(caret);
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
        for (int p = 0; p < text.size(); p = int(characters.toNextBoundary())) {
            const QRect shown = box.characterRect(p);
            if (shown.width() > 2 && shown.left() >= 0 && shown.right() < box.width()) {
                EXPECT_EQ(box.positionAt(shown.center().x()), p) << "caret at " << caret;
            }
        }
    }
}

// The runs of highlighted columns of a drawn box: where its selection shows.
// The columns of a caret are passed over, as if they went on as before.
std::vector<std::pair<int, int>> highlighted(const QImage &image, QRgb highlight, const QRect &caret)
{
    std::vector<std::pair<int, int>> runs;
    bool previous = false;
    for (int x = 0; x < image.width(); ++x) {
        if (x >= caret.left() && x <= caret.right()) {
            if (previous)
                runs.back().second = x;
            continue;
        }
        bool lit = false;
        for (int y = 0; y < image.height() && !lit; ++y)
            lit = image.pixel(x, y) == highlight;
        if (lit && previous)
            runs.back().second = x;
        else if (lit)
            runs.emplace_back(x, x);
        previous = lit;
    }
    return runs;
}

// The selection highlight of a few characters at either end of the text,
// mixed runs split in pieces, stands where the line edit draws it.
TEST_P(GeometryTest, SelectionShowsWhereTheLineEditShowsIt)
{
    const QString &text = GetParam().text;
    box.setText(text);
    line.setText(text);
    const QRgb highlight = box.palette().color(QPalette::Highlight).rgb();
    for (const Qt::Key end : {Qt::Key_End, Qt::Key_Home}) {
        // The arrows move on screen: in a right-to-left text Right goes back towards the start.
        const Qt::Key inwards = (end == Qt::Key_End) != text.isRightToLeft() ? Qt::Key_Left : Qt::Key_Right;
        // The line edit scrolls when it paints, as it does between key presses on screen.
        for (QWidget *widget : {static_cast<QWidget *>(&box), static_cast<QWidget *>(&line)}) {
            QTest::keyClick(widget, end);
            widget->grab();
            for (int i = 0; i < 5; ++i) {
                QTest::keyClick(widget, inwards, Qt::ShiftModifier);
                widget->grab();
            }
        }
        ASSERT_EQ(box.selectedText(), line.selectedText());
        // The line edit may draw its caret without the focus; where it stands is compared above.
        const QRect caret = box.cursorRect() | lineCaret();
        const auto ours = highlighted(box.grab().toImage(), highlight, caret);
        const auto theirs = highlighted(line.grab().toImage(), highlight, caret);
        ASSERT_EQ(ours.size(), theirs.size()) << (end == Qt::Key_End ? "after End" : "after Home");
        EXPECT_FALSE(ours.empty());
        for (std::size_t k = 0; k < ours.size(); ++k) {
            EXPECT_NEAR(ours[k].first, theirs[k].first, 1);
            EXPECT_NEAR(ours[k].second, theirs[k].second, 1);
        }
    }
}

// A click lands on the character under the pointer, as the line edit draws
// it: over its left half at the end whose caret the line edit draws at its
// left edge, over its right half at the one drawn at its right edge, and
// never beyond the character, wherever the line edit's own hit test lands.
// The characters are those in view with the caret at the text's end, between
// the places the line edit lets its caret stop: laid out whole, a line may
// stop inside a grapheme, as before a joiner in a run of its own.
TEST_P(GeometryTest, ClickLandsOnTheCharacterUnderThePointer)
{
    const QString &text = GetParam().text;
    box.setText(text);
    line.setText(text);
    line.grab();
    const QRgb highlight = line.palette().color(QPalette::Highlight).rgb();
    // The line edit's caret rectangle reaches 5 pixels left of its caret.
    const auto lineCaretAt = [&](int position) {
        line.setCursorPosition(position);
        return lineCaret().x() + 5;
    };
    int clicked = 0;
    for (int end = int(text.size()), start = 0; end > 0 && clicked < 60; end = start) {
        line.setCursorPosition(end);
        line.cursorBackward(false);
        start = line.cursorPosition();
        line.setSelection(start, end - start);
        const auto runs = highlighted(line.grab().toImage(), highlight, QRect());
        if (runs.size() != 1 || runs[0].second - runs[0].first < 3 || runs[0].first <= 2 ||
            runs[0].second >= line.width() - 3)
            continue;
        const int left = runs[0].first;
        const int right = runs[0].second + 1;
        const int startX = lineCaretAt(start);
        const int endX = lineCaretAt(end);
        for (const bool leftHalf : {true, false}) {
            const int x = leftHalf ? left + (right - left) / 4 : right - 1 - (right - left) / 4;
            const int edge = leftHalf ? left : right;
            QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(x, box.height() / 2));
            const int caret = box.cursorPosition();
            const std::string where = "x " + std::to_string(x) + " over [" + std::to_string(start) + ", " +
                                      std::to_string(end) + ") drawn at " + std::to_string(left) + ".." +
                                      std::to_string(right);
            EXPECT_TRUE(caret == start || caret == end) << where << ": caret at " << caret;
            if (std::abs(startX - edge) <= 1) {
                EXPECT_EQ(caret, start) << where;
            } else if (std::abs(endX - edge) <= 1) {
                EXPECT_EQ(caret, end) << where;
            }
            ++clicked;
        }
        line.setCursorPosition(int(text.size()));
        box.setCursorPosition(int(text.size()));
    }
    EXPECT_GT(clicked, 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, GeometryTest, ::testing::ValuesIn(samples()),
                         [](const ::testing::TestParamInfo<Sample> &info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });

// A box and the line edit side by side, in one font and width, holding the same text.
struct SideBySide {
    SideBySide(int pixels, int width, const QString &text)
    {
        line.setMaxLength(INT_MAX);
        QFont font = QApplication::font();
        font.setPixelSize(pixels);
        for (QWidget *widget : {static_cast<QWidget *>(&box), static_cast<QWidget *>(&line)}) {
            widget->setFont(font);
            widget->resize(width, 25);
        }
        box.setText(text);
        line.setText(text);
        line.grab();
    }

    // The line edit scrolls when it paints, as between key presses on screen.
    int lineCaret()
    {
        line.grab();
        return line.inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    }

    void both(const std::function<void(QWidget *)> &apply)
    {
        apply(&box);
        apply(&line);
        line.grab();
    }

    TextBox box;
    QLineEdit line;
};

// Right-to-left characters entering a long left-to-right line, and leaving
// it again, by typing, pasting, Backspace, undo and redo: the box lays the
// line out whole or part by part as they come and go, and its caret stands
// where the line edit's does after every step, while the text before the
// edit stays where it was shown, as the line edit keeps its scroll.
TEST(DirectionSwitchTest, ViewStaysStillAsTheLineEdits)
{
    struct Case {
        const char *name;
        QString text;
        int lefts; // presses of Left from the end
    };
    const Case cases[] = {
        {"tabs", repeated(QStringLiteral("word\t"), 60) + QStringLiteral("AVAVAV To WA Ty end"), 18},
        {"kerning pairs", repeated(QStringLiteral("AVAVAV To WA Ty hello world "), 30), 15},
        {"a lone surrogate",
         repeated(QStringLiteral("AVAVAV To WA Ty hello ") + QChar(0xD83D) + QStringLiteral(" world "), 30), 15},
        // Marks beyond what is drawn of a long run of them are left out of the layout.
        {"a long run of marks in view",
         repeated(QStringLiteral("AVAVAV To WA Ty hello world "), 30) + QStringLiteral("e") +
             repeated(QStringLiteral("\u0301"), 600) + repeated(QStringLiteral("AVAVAV To WA Ty "), 2),
         20},
        {"a long run of marks far behind",
         QStringLiteral("e") + repeated(QStringLiteral("\u0301"), 600) +
             repeated(QStringLiteral("AVAVAV To WA Ty hello world "), 30),
         15},
    };
    struct Step {
        const char *name;
        std::function<void(QWidget *)> apply;
    };
    const auto typed = [](const QString &character) {
        return [character](QWidget *widget) {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, character, Qt::NoModifier);
        };
    };
    const auto pressed = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [key, modifiers](QWidget *widget) { QTest::keyClick(widget, key, modifiers); };
    };
    const Step steps[] = {
        {"type alef", typed(QStringLiteral("\u05D0"))},
        {"undo", pressed(Qt::Key_Z, Qt::ControlModifier)},
        {"redo", pressed(Qt::Key_Y, Qt::ControlModifier)},
        {"Backspace", pressed(Qt::Key_Backspace)},
        {"paste Hebrew", pressed(Qt::Key_V, Qt::ControlModifier)},
        {"undo the paste", pressed(Qt::Key_Z, Qt::ControlModifier)},
        {"type beh", typed(QStringLiteral("\u0628"))},
        {"Backspace", pressed(Qt::Key_Backspace)},
        {"type an Arabic digit", typed(QStringLiteral("\u0661"))},
        {"undo", pressed(Qt::Key_Z, Qt::ControlModifier)},
    };
    QGuiApplication::clipboard()->setText(QStringLiteral("\u05E9\u05DC\u05D5\u05DD"));
    for (const int pixels : {12, 17}) {
        for (const int width : {400, 250}) {
            for (const Case &sample : cases) {
                SideBySide pair(pixels, width, sample.text);
                const TextBox &box = pair.box;
                pair.both([](QWidget *widget) { QTest::keyClick(widget, Qt::Key_End); });
                for (int i = 0; i < sample.lefts; ++i)
                    pair.both([](QWidget *widget) { QTest::keyClick(widget, Qt::Key_Left); });
                ASSERT_NEAR(box.cursorRect().x(), pair.lineCaret(), 2) << sample.name;
                for (const Step &step : steps) {
                    const std::string context = std::string(sample.name) + ", " + std::to_string(pixels) +
                                                " pixels, width " + std::to_string(width) + ": " + step.name;
                    // Eight units before the caret stand before every edit of these steps.
                    const int kept = box.cursorPosition() - 8;
                    const int keptX = box.characterRect(kept).x();
                    pair.both(step.apply);
                    ASSERT_EQ(box.text(), pair.line.text()) << context;
                    EXPECT_NEAR(box.cursorRect().x(), pair.lineCaret(), 2) << context;
                    EXPECT_NEAR(box.characterRect(kept).x(), keptX, 1) << context;
                }
            }
        }
    }
}

// A right-to-left word typed at the start of a long left-to-right line
// turns the whole line right to left; undone, the line is laid out part by
// part again, the caret back at its start, where the line edit shows it.
TEST(DirectionSwitchTest, UndoingARightToLeftStartShowsTheCaret)
{
    for (const int pixels : {9, 12}) {
        for (const int width : {120, 400}) {
            // Tabs, whose summed advances are far from their widths.
            SideBySide pair(pixels, width, repeated(QStringLiteral("word\t"), 100) + QStringLiteral("hello"));
            const std::string context = std::to_string(pixels) + " pixels, width " + std::to_string(width);
            pair.both([](QWidget *widget) { QTest::keyClick(widget, Qt::Key_Home); });
            for (const QChar unit : QStringLiteral("\u0645\u0631\u062D\u0628\u0627 ")) {
                pair.both([&](QWidget *widget) {
                    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(unit), Qt::NoModifier);
                });
            }
            EXPECT_NEAR(pair.box.cursorRect().x(), pair.lineCaret(), 2) << context << ", typed";
            pair.both([](QWidget *widget) { QTest::keyClick(widget, Qt::Key_Z, Qt::ControlModifier); });
            ASSERT_EQ(pair.box.text(), pair.line.text());
            EXPECT_NEAR(pair.box.cursorRect().x(), pair.lineCaret(), 2) << context << ", undone";
        }
    }
}

// Random caret moves and edits bringing right-to-left text into long
// left-to-right lines with tabs, kerning pairs, emoji and a lone surrogate,
// and taking it out again: after every step the caret stands where the line
// edit's does. The line edit paints after every key, as on screen.
TEST(DirectionSwitchTest, RandomEditsKeepTheCaretWhereTheLineEditsIs)
{
    const QStringList leftToRight = {QStringLiteral("AVAVAV "), QStringLiteral("To WA Ty "),
                                     QStringLiteral("hello "),  QStringLiteral("word\t"),
                                     QStringLiteral("汉字 "),   QStringLiteral("e\u0301 "),
                                     QString(QChar(0xD83D)),    QStringLiteral("\U0001F44D\U0001F3FD ")};
    const QStringList rightToLeft = {QStringLiteral("\u05D0"), QStringLiteral("\u05E9\u05DC\u05D5\u05DD "),
                                     QStringLiteral("\u0628"), QStringLiteral("\u0661"),
                                     QStringLiteral("\u0645\u0631\u062D\u0628\u0627 ")};
    for (const int pixels : {12, 15}) {
        for (const int width : {400, 250}) {
            for (quint32 seed = 1; seed <= 6; ++seed) {
                QRandomGenerator random(seed * 1000 + quint32(pixels * 10 + width));
                const auto pick = [&](const QStringList &pieces) {
                    return pieces.at(random.bounded(int(pieces.size())));
                };
                QString text;
                for (int i = 100 + random.bounded(300); i > 0; --i)
                    text += pick(leftToRight);
                SideBySide pair(pixels, width, text);
                const TextBox &box = pair.box;
                const QLineEdit &line = pair.line;
                QStringList done;
                for (int step = 0; step < 40; ++step) {
                    switch (random.bounded(10)) {
                    case 8:
                        pair.both([](QWidget *widget) { QTest::keyClick(widget, Qt::Key_Home); });
                        done << QStringLiteral("Home");
                        break;
                    case 9:
                        pair.both([](QWidget *widget) { QTest::keyClick(widget, Qt::Key_End); });
                        done << QStringLiteral("End");
                        break;
                    case 0:
                    case 1: {
                        const Qt::Key key = random.bounded(2) ? Qt::Key_Left : Qt::Key_Right;
                        const int times = random.bounded(40);
                        for (int i = 0; i < times; ++i)
                            pair.both([&](QWidget *widget) { QTest::keyClick(widget, key); });
                        done << QStringLiteral("%1 x%2").arg(key == Qt::Key_Left ? "Left" : "Right").arg(times);
                        break;
                    }
                    case 2:
                    case 3: {
                        const QString typed = pick(rightToLeft);
                        for (const QChar unit : typed)
                            pair.both([&](QWidget *widget) {
                                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(unit),
                                                    Qt::NoModifier);
                            });
                        done << QStringLiteral("type ") + typed;
                        break;
                    }
                    case 4:
                        QGuiApplication::clipboard()->setText(pick(rightToLeft) + pick(leftToRight));
                        pair.both([](QWidget *widget) { QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier); });
                        done << QStringLiteral("paste ") + QGuiApplication::clipboard()->text();
                        break;
                    case 5:
                        pair.both([](QWidget *widget) { QTest::keyClick(widget, Qt::Key_Z, Qt::ControlModifier); });
                        done << QStringLiteral("undo");
                        break;
                    case 6:
                        pair.both([](QWidget *widget) { QTest::keyClick(widget, Qt::Key_Y, Qt::ControlModifier); });
                        done << QStringLiteral("redo");
                        break;
                    default:
                        pair.both([](QWidget *widget) { QTest::keyClick(widget, Qt::Key_Backspace); });
                        done << QStringLiteral("Backspace");
                        break;
                    }
                    const std::string context =
                        QStringLiteral("%1 pixels, width %2, seed %3: %4")
                            .arg(pixels)
                            .arg(width)
                            .arg(seed)
                            .arg(done.mid(qMax(0, int(done.size()) - 4)).join(QStringLiteral(" | ")))
                            .toStdString();
                    ASSERT_EQ(box.text(), line.text()) << context;
                    // The line edit's redo may leave its caret past the text's end, the box's stays at the end.
                    if (line.cursorPosition() > line.text().size())
                        break;
                    ASSERT_EQ(box.cursorPosition(), line.cursorPosition()) << context;
                    ASSERT_NEAR(box.cursorRect().x(), line.inputMethodQuery(Qt::ImCursorRectangle).toRect().x(), 2)
                        << context;
                }
            }
        }
    }
}

} // namespace
} // namespace zelvorin::test
