/*
 * Checks the progress window that the encryption window opens. The tests cover four things: its
 * layout matches its twip-based design, it hides the window that owns it, its figures are sized to
 * fit their narrow labels, and the owner comes back only through unload(). Each test builds its
 * own FakeTopmost, a plain QWidget standing in as the encryption window, and an frmProgress over
 * it.
 */
#include "cipher/textcipher.h"
#include "lockwin/frmProgress.h"
#include "lockwin/progressfigures.h"
#include "tests/support/fakeseams.h"
#include "ui/twips.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

using namespace zelvorin;

namespace {

TEST(FrmProgress, StartsFromItsDesignAndHidesTheEncryptionWindow)
{
    test::FakeTopmost topmost;
    QWidget lockWindow;
    // The owner is shown first so that the hide done by the constructor can be seen.
    lockWindow.show();
    frmProgress progress(&lockWindow);

    EXPECT_FALSE(lockWindow.isVisible());
    // stateOf reads back the topmost state given to the owner, which must be false once the
    // progress window is up.
    EXPECT_EQ(topmost.stateOf(&lockWindow), false);
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("进度"));
    EXPECT_EQ(progress.size(), QSize(twipsToPixels(2250), twipsToPixels(1575)));
    EXPECT_EQ(progress.minimumSize(), progress.maximumSize());
    EXPECT_FALSE(progress.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(progress.Label1->text(), QStringLiteral("总共"));
    EXPECT_EQ(progress.Label2->text(), QStringLiteral("目前"));
    EXPECT_EQ(progress.Label3->text(), QStringLiteral("剩余"));
    for (QLabel *value : {progress.LabTotal, progress.LabNow, progress.LabPercent, progress.LabTime}) {
        EXPECT_TRUE(value->text().isEmpty()) << value->objectName().toStdString();
        EXPECT_EQ(value->alignment(), Qt::AlignCenter);
    }
    // Positions are written in twips as in the design, so that Label1's 120 twips from the left
    // becomes the pixel value twipsToPixels gives on this screen.
    const auto twips = [](int left, int top, int width, int height) {
        return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
    };
    const std::pair<QWidget *, QRect> places[] = {
        {progress.Label1, twips(120, 150, 375, 255)},      {progress.LabTotal, twips(600, 120, 1455, 255)},
        {progress.Label2, twips(120, 520, 375, 255)},      {progress.LabNow, twips(600, 480, 1095, 255)},
        {progress.LabPercent, twips(1680, 480, 375, 255)}, {progress.Label3, twips(120, 870, 375, 255)},
        {progress.LabTime, twips(600, 840, 1455, 255)},    {progress.ProgressBar, twips(120, 1200, 1935, 255)},
    };
    for (const auto &[widget, place] : places)
        EXPECT_EQ(widget->geometry(), place) << widget->objectName().toStdString();
    EXPECT_EQ(progress.ProgressBar->minimum(), 0);
    EXPECT_EQ(progress.ProgressBar->value(), 0);
    // Finding the label by name shows that each value label carries the object name the failure
    // messages print.
    EXPECT_EQ(progress.findChild<QLabel *>(QStringLiteral("LabPercent")), progress.LabPercent);
}

// The boxes are narrow: every figure the cipher can report, at its widest,
// shows whole, and a short one keeps the window's own font.
TEST(FrmProgress, EveryValueLabelShowsTheLargestFiguresWhole)
{
    test::FakeTopmost topmost;
    QWidget lockWindow;
    frmProgress progress(&lockWindow);
    // These are the widest counts: seven- and eight-digit figures, the largest int and a value
    // near the float maximum in single-precision text, and the plain int maximum.
    const QString counts[] = {singleText(9999999), singleText(42016680), singleText(2147483647.0f), singleText(3.4e38f),
                              QStringLiteral("2147483647")};
    struct Case {
        QLabel *label;
        QString text;
    };
    std::vector<Case> cases;
    for (const QString &count : counts) {
        cases.push_back({progress.LabTotal, count});
        cases.push_back({progress.LabNow, count});
    }
    cases.push_back({progress.LabPercent, QStringLiteral("100%")});
    // The longest remaining times: the last second of a day, and a date with two-digit month and day.
    cases.push_back({progress.LabTime, timeOfDayText(86399.0 / 86400.0)});
    cases.push_back({progress.LabTime, timeOfDayText(2958463.99999)});
    for (const Case &c : cases) {
        c.label->setText(c.text);
        // figureFont may shrink the label's font, but the text must fit the contents width in that
        // font and never go below 6 points.
        const QFont font = figureFont(c.label);
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(c.text), c.label->contentsRect().width())
            << c.label->objectName().toStdString() << " " << c.text.toStdString();
        EXPECT_GE(font.pointSizeF(), 6.0);
    }
    EXPECT_EQ(timeOfDayText(2958463.99999), QStringLiteral("9999/12/29 23:59:59"));

    // A one-digit figure needs no shrinking, so the label's own font comes back unchanged.
    progress.LabNow->setText(QStringLiteral("1"));
    EXPECT_EQ(figureFont(progress.LabNow), progress.LabNow->font());
}

TEST(FrmProgress, RefusesTheCloseBoxAndShowsTheEncryptionWindowWhenUnloaded)
{
    test::FakeTopmost topmost;
    QWidget lockWindow;
    lockWindow.show();
    frmProgress progress(&lockWindow);
    progress.show();

    // close() returning false means the close was ignored, and the owner stays hidden meanwhile.
    EXPECT_FALSE(progress.close());
    EXPECT_TRUE(progress.isVisible());
    EXPECT_FALSE(lockWindow.isVisible());

    progress.unload();
    EXPECT_FALSE(progress.isVisible());
    EXPECT_TRUE(lockWindow.isVisible());
}

} // namespace
