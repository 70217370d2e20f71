// Where the text box puts the caret, against the platform's QLineEdit of the
// same font and width: for texts in every script, after each press of the
// keys that move the caret, both stand at the same position and draw the
// caret at the same x.

#include "mainwin/textbox.h"

#include <QApplication>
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
        {"flags", QStringLiteral("\U0001F1E6") + repeated(QStringLiteral("\U0001F1E8\U0001F1F3"), 40)},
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

INSTANTIATE_TEST_SUITE_P(Scripts, GeometryTest, ::testing::ValuesIn(samples()),
                         [](const ::testing::TestParamInfo<Sample> &info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });

} // namespace
} // namespace zelvorin::test
