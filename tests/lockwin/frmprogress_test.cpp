#include "lockwin/frmProgress.h"
#include "tests/support/fakeseams.h"
#include "ui/twips.h"

#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

using namespace zelvorin;

namespace {

TEST(FrmProgress, StartsFromItsDesignAndHidesTheEncryptionWindow)
{
    test::FakeTopmost topmost;
    QWidget lockWindow;
    lockWindow.show();
    frmProgress progress(&lockWindow);

    EXPECT_FALSE(lockWindow.isVisible());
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
    EXPECT_EQ(progress.LabNow->geometry(),
              QRect(twipsToPixels(600), twipsToPixels(480), twipsToPixels(1095), twipsToPixels(255)));
    EXPECT_EQ(progress.ProgressBar->minimum(), 0);
    EXPECT_EQ(progress.ProgressBar->value(), 0);
    EXPECT_EQ(progress.findChild<QLabel *>(QStringLiteral("LabPercent")), progress.LabPercent);
}

TEST(FrmProgress, RefusesTheCloseBoxAndShowsTheEncryptionWindowWhenUnloaded)
{
    test::FakeTopmost topmost;
    QWidget lockWindow;
    lockWindow.show();
    frmProgress progress(&lockWindow);
    progress.show();

    EXPECT_FALSE(progress.close());
    EXPECT_TRUE(progress.isVisible());
    EXPECT_FALSE(lockWindow.isVisible());

    progress.unload();
    EXPECT_FALSE(progress.isVisible());
    EXPECT_TRUE(lockWindow.isVisible());
}

} // namespace
