// Where the text box puts the caret, against the platform's QLineEdit of the
// same font and width: for texts in every script, after each press of the
// keys that move the caret, both stand at the same position and draw the
// caret at the same x.

#include "mainwin/textbox.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTextBoundaryFinder>
#include <climits>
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

INSTANTIATE_TEST_SUITE_P(Scripts, GeometryTest, ::testing::ValuesIn(samples()),
                         [](const ::testing::TestParamInfo<Sample> &info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });

} // namespace
} // namespace zelvorin::test
