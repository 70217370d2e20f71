// Texts fitted to their places, judged by what is drawn: the text is painted
// into a picture with a margin around its place, and the rows and columns that
// received ink say where its letters went.

#include "ui/fittedtext.h"
#include "ui/fittingfont.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace zelvorin::test {
namespace {

// Chinese with the fallback font's letters, Latin letters reaching lowest,
// brackets and quotation marks reaching highest.
const QString Text = QStringLiteral("    使用方法：在“字符”文本框输入字或字符，点击“↓↓”转为16和10进制；"
                                    "16进制文本框中按“%+X”或“(空格)+X”的格式输入，点击“↑”转为字符；"
                                    "Unicode文本框中按“(逗号)+X”或“(空格)+X”的格式输入。gjpqy");

const QString Ellipsis = QStringLiteral("…");

QFont windowFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(12);
    return font;
}

struct Ink {
    QRect bounds;                          // relative to the place's top left
    std::vector<std::pair<int, int>> rows; // runs of rows with ink, top to bottom
};

Ink inkOf(const FittedText &fitted, const QSize &place)
{
    const int margin = 40;
    QImage picture(place + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        drawFittedText(painter, QPoint(margin, margin), fitted);
    }
    Ink ink;
    for (int y = 0; y < picture.height(); ++y) {
        bool any = false;
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) == 0)
                continue;
            any = true;
            ink.bounds |= QRect(x - margin, y - margin, 1, 1);
        }
        if (!any)
            continue;
        if (!ink.rows.empty() && ink.rows.back().second == y - margin - 1)
            ink.rows.back().second = y - margin;
        else
            ink.rows.push_back({y - margin, y - margin});
    }
    return ink;
}

QString joined(const FittedText &fitted)
{
    QString text;
    for (const FittedLine &line : fitted.lines)
        text += line.text;
    return text;
}

// Each line drawn inside the place and apart from the next.
void expectLinesApartInside(const FittedText &fitted, const QSize &place)
{
    const Ink ink = inkOf(fitted, place);
    EXPECT_TRUE(QRect(QPoint(0, 0), place).contains(ink.bounds))
        << "ink " << ink.bounds.left() << "," << ink.bounds.top() << " to " << ink.bounds.right() << ","
        << ink.bounds.bottom();
    EXPECT_EQ(ink.rows.size(), fitted.lines.size());
}

TEST(FittedTextTest, WithRoomKeepsTheFontAndItsLineSpacing)
{
    const QFontMetrics metrics(windowFont());
    const FittedText fitted = fitText(Text, windowFont(), 400, 200);
    EXPECT_TRUE(fitted.whole);
    EXPECT_EQ(fitted.font, windowFont());
    EXPECT_EQ(joined(fitted), Text);
    ASSERT_GE(fitted.lines.size(), 3u);
    EXPECT_EQ(fitted.lines.front().baseline, metrics.ascent());
    for (std::size_t i = 1; i < fitted.lines.size(); ++i)
        EXPECT_EQ(fitted.lines[i].baseline - fitted.lines[i - 1].baseline, metrics.lineSpacing());
    expectLinesApartInside(fitted, {400, 200});
}

// Places too low for the lines at the window's font and spacing: the lines
// come closer or the font gets smaller, and the text still shows whole.
TEST(FittedTextTest, TooLowAPlaceStillShowsTheWholeText)
{
    const QSize places[] = {{416, 56}, {400, 50}, {340, 56}, {260, 56}, {180, 72}, {700, 24}};
    for (const QSize &place : places) {
        SCOPED_TRACE(testing::Message() << place.width() << "x" << place.height());
        const FittedText fitted = fitText(Text, windowFont(), place.width(), place.height());
        EXPECT_TRUE(fitted.whole);
        EXPECT_LE(fitted.font.pixelSize(), windowFont().pixelSize());
        EXPECT_EQ(joined(fitted), Text);
        expectLinesApartInside(fitted, place);
    }
}

// Where even the smallest font cannot hold the text, the lines that fit show
// whole and the last of them ends in an ellipsis; none is cut.
TEST(FittedTextTest, BeyondTheSmallestFontShowsTheLinesThatFit)
{
    const QSize places[] = {{40, 56}, {110, 56}, {300, 12}};
    for (const QSize &place : places) {
        SCOPED_TRACE(testing::Message() << place.width() << "x" << place.height());
        const FittedText fitted = fitText(Text, windowFont(), place.width(), place.height());
        EXPECT_FALSE(fitted.whole);
        EXPECT_EQ(fitted.font.pixelSize(), 8);
        ASSERT_FALSE(fitted.lines.empty());
        const QString shown = joined(fitted);
        ASSERT_TRUE(shown.endsWith(Ellipsis)) << shown.toStdString();
        EXPECT_TRUE(Text.startsWith(shown.chopped(Ellipsis.size()))) << shown.toStdString();
        expectLinesApartInside(fitted, place);
    }
}

// Too low for one line, or narrower than the indent and the first letter.
TEST(FittedTextTest, NoRoomForOneLineShowsNothing)
{
    const QSize places[] = {{400, 5}, {16, 56}};
    for (const QSize &place : places) {
        SCOPED_TRACE(testing::Message() << place.width() << "x" << place.height());
        const FittedText fitted = fitText(Text, windowFont(), place.width(), place.height());
        EXPECT_FALSE(fitted.whole);
        EXPECT_TRUE(fitted.lines.empty());
    }
}

TEST(FittingFontTest, StepsDownToTheSmallestSize)
{
    const auto pixels = [](int size) {
        QFont font = windowFont();
        font.setPixelSize(size);
        return font;
    };
    const auto points = [](double size) {
        QFont font = windowFont();
        font.setPointSizeF(size);
        return font;
    };
    const auto never = [](const QFont &) { return false; };
    const struct {
        const char *name;
        QFont font;
        std::function<bool(const QFont &)> fits;
        QFont expected;
    } cases[] = {
        {"pixels, fits at 9", pixels(12), [](const QFont &font) { return font.pixelSize() <= 9; }, pixels(9)},
        {"pixels, never fits", pixels(12), never, pixels(8)},
        {"pixels, below the smallest", pixels(7), never, pixels(7)},
        {"points, fits at 7.5", points(9), [](const QFont &font) { return font.pointSizeF() < 7.6; }, points(7.5)},
        {"points, never fits", points(9), never, points(6)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QFont fitting = fittingFont(c.font, c.fits);
        EXPECT_EQ(fitting.pixelSize(), c.expected.pixelSize());
        EXPECT_DOUBLE_EQ(fitting.pointSizeF(), c.expected.pointSizeF());
    }
}

} // namespace
} // namespace zelvorin::test
