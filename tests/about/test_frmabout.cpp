/*
 * Tests the About box opened from the main window through the AboutTest fixture, with fake message
 * boxes, topmost state, shell and registry. They check its caption, version, places in twips,
 * colours and fonts. They check that closing it restores the main window and its topmost check
 * box, and that it will not close while a text window it opened is up. They also cover Esc, Enter
 * and access keys, link clicks handed to the shell, and the system information button with and
 * without a registry path.
 */
#include "about/frmHelp.h"
#include "about/linklabel.h"
#include "aboutfixture.h"
#include "assets/assets.h"
#include "mainwin/topmostcheck.h"
#include "ui/twips.h"

#include <QCursor>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

namespace zelvorin::test {
namespace {

// Each field is converted on its own, so the width comes from the width in twips and not from a
// right edge minus a left edge.
QRect twips(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// Reads the WindowText role of the widget's palette, which is where these tests expect the caption
// colour.
QColor textColor(const QWidget *w)
{
    return w->palette().color(QPalette::WindowText);
}

TEST_F(AboutTest, LoadSetsCaptionVersionAndTitleAndDisablesTheMainWindow)
{
    frmAbout *about = openAbout();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("关于 Zelvorin"));
    // Plain numbers here, unlike the main window's padded 2.03.0002.
    EXPECT_EQ(about->lblVersion->text(), QStringLiteral("版本 2.3.2"));
    EXPECT_EQ(about->lblTitle->text(), QStringLiteral("Zelvorin"));
    // While the box is open, only the box takes input.
    EXPECT_FALSE(main->isEnabled());
    EXPECT_TRUE(about->isEnabled());
}

TEST_F(AboutTest, ControlsHaveTheirCaptionsPlacesAndColours)
{
    frmAbout *about = openAbout();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->size(), QSize(twipsToPixels(5730), twipsToPixels(3345)));
    EXPECT_FALSE(about->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // A fixed size: the minimum equals the maximum.
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    EXPECT_EQ(about->windowHandle()->transientParent(), main->windowHandle()) << "kept out of the taskbar";

    struct Control {
        const char *name;
        QString text;
        QRect place;
    };
    const Control controls[] = {
        {"lblTitle", QStringLiteral("Zelvorin"), twips(2520, 480, 2685, 480)},
        {"lblVersion", QStringLiteral("版本 2.3.2"), twips(2760, 1200, 2205, 225)},
        {"lblDescription", QStringLiteral("本软件由Oru制作,谢谢使用!"), twips(480, 2160, 2325, 255)},
        {"LabEmail", QStringLiteral("oru@zelvorin.example"), twips(240, 2790, 2535, 285)},
        {"LabHomePage", QStringLiteral("https://zelvorin.example/"), twips(240, 3000, 3255, 255)},
        {"cmdOK", QStringLiteral("确定"), twips(3960, 1920, 1485, 345)},
        {"CmdHelp", QStringLiteral("帮助文件(&H)..."), twips(3960, 2400, 1485, 345)},
        {"cmdSysInfo", QStringLiteral("系统信息(&S)..."), twips(3960, 2850, 1485, 345)},
        {"cmdThanks", QStringLiteral("特别鸣谢..."), twips(240, 2400, 1215, 375)},
        {"cmdVer", QStringLiteral("版本历史..."), twips(1560, 2400, 1215, 375)},
    };
    // Each control is found by object name; labels are checked by label text and anything else is
    // taken as a push button, and SCOPED_TRACE names the control in any failure.
    for (const Control &c : controls) {
        SCOPED_TRACE(c.name);
        const QWidget *w = about->findChild<QWidget *>(QLatin1String(c.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), c.place);
        if (auto *label = qobject_cast<const QLabel *>(w))
            EXPECT_EQ(label->text(), c.text);
        else
            EXPECT_EQ(qobject_cast<const QPushButton *>(w)->text(), c.text);
    }

    // The picture is placed in twips but sized in pixels, matching its 128 by 128 pixmap.
    EXPECT_EQ(about->Image1->geometry(), QRect(twipsToPixels(360), twipsToPixels(120), 128, 128));
    EXPECT_EQ(about->Image1->pixmap().size(), QSize(128, 128));

    // Colours given as BBGGRR: 0000FF is red, FF0000 blue.
    EXPECT_EQ(textColor(about->lblTitle), QColor(255, 0, 0));
    EXPECT_EQ(textColor(about->lblVersion), QColor(0, 0, 255));
    EXPECT_EQ(textColor(about->lblDescription), QColor(0, 0, 0));
    EXPECT_EQ(textColor(about->LabHomePage), QColor(0, 0, 255));
    EXPECT_TRUE(about->lblTitle->font().bold());
    // The title is bold 15.75-point type.
    EXPECT_DOUBLE_EQ(about->lblTitle->font().pointSizeF(), 15.75);
    EXPECT_EQ(about->lblTitle->font().family(), QStringLiteral("宋体"));
    EXPECT_TRUE(about->lblTitle->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(about->LabHomePage->alignment() & Qt::AlignHCenter);

    // The home page label shows a 32 by 32 bitmap cursor rather than a standard shape.
    EXPECT_EQ(about->LabHomePage->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(about->LabHomePage->cursor().pixmap().size(), QSize(32, 32));
    EXPECT_TRUE(about->cmdOK->isDefault());
    // The icons are compared by rendering both at 32 pixels.
    EXPECT_EQ(about->windowIcon().pixmap(32).toImage(), QIcon(appIconPath()).pixmap(32).toImage());
}

// name becomes the test's suffix, and close shuts the box one way.
struct CloseCase {
    const char *name;
    int checkTop; // the check box's state before the About button: 0 clear, 1 ticked, 2 greyed
    void (*close)(frmAbout *);
};

class AboutUnload : public AboutTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AboutUnload, EnablesTheMainWindowAndRestoresTopmost)
{
    const CloseCase &c = GetParam();
    main->CheckTop->setValue(c.checkTop);
    frmAbout *about = openAbout();
    ASSERT_NE(about, nullptr);
    // Opening the box clears the check box and takes topmost off.
    EXPECT_EQ(main->CheckTop->value(), 0);
    // value_or(false) counts a window that was never made topmost as not topmost.
    EXPECT_EQ(topmost.stateOf(main.get()).value_or(false), false) << "topmost while the box is open";

    QPointer<frmAbout> box(about);
    c.close(about);

    EXPECT_TRUE(main->isEnabled());
    // Closing restores the exact earlier state, greyed included, and makes the window topmost
    // again for ticked or greyed.
    EXPECT_EQ(main->CheckTop->value(), c.checkTop);
    EXPECT_EQ(topmost.stateOf(main.get()).value_or(false), c.checkTop != 0);
    // qWaitFor spins the event loop until the QPointer goes null or it times out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); })) << "the box is made afresh at every opening";
}

void pressOK(frmAbout *about)
{
    about->cmdOK->click();
}

void closeBox(frmAbout *about)
{
    about->close();
}

void pressEnter(frmAbout *about)
{
    // The key click reaches OK only once the box is the active window and OK holds the focus.
    about->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));
    about->cmdOK->setFocus();
    QTest::keyClick(about->cmdOK, Qt::Key_Return);
}

// Five ways to close: OK with the box clear and ticked, the close box with it ticked and greyed,
// and Enter with it ticked.
INSTANTIATE_TEST_SUITE_P(Closes, AboutUnload,
                         ::testing::Values(CloseCase{"OkClearCheck", 0, pressOK}, CloseCase{"OkTicked", 1, pressOK},
                                           CloseCase{"CloseBoxTicked", 1, closeBox},
                                           CloseCase{"CloseBoxGreyed", 2, closeBox},
                                           CloseCase{"EnterTicked", 1, pressEnter}),
                         [](const ::testing::TestParamInfo<CloseCase> &info) { return std::string(info.param.name); });

TEST_F(AboutTest, CloseBoxIsDeadWhileATextWindowIsOpen)
{
    frmAbout *about = openAbout();
    ASSERT_NE(about, nullptr);
    // Thanks opens a text window and disables the box.
    about->cmdThanks->click();
    ASSERT_FALSE(about->isEnabled());

    // close() returns false while the text window is up, and the box and the disabled main window
    // both stay as they were.
    EXPECT_FALSE(about->close());
    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(main->isEnabled());

    findWindow<QWidget>("frmThanks")->close();
    EXPECT_TRUE(about->close());
    EXPECT_TRUE(main->isEnabled());
}

// While a text window is open the box takes no input but looks as it did: its
// picture, labels and background do not change, and the buttons keep their
// caption colours.
TEST_F(AboutTest, DisabledBoxKeepsItsLook)
{
    frmAbout *about = openAbout();
    ASSERT_NE(about, nullptr);
    const QImage enabled = about->grab().toImage();
    about->cmdThanks->click();
    ASSERT_FALSE(about->isEnabled());
    const QImage disabled = about->grab().toImage();
    ASSERT_EQ(enabled.size(), disabled.size());
    // Counts pixels that differ outside the push buttons; the buttons are checked only by their
    // caption colours below.
    int changed = 0;
    for (int y = 0; y < enabled.height(); ++y) {
        for (int x = 0; x < enabled.width(); ++x) {
            if (!qobject_cast<QPushButton *>(about->childAt(x, y)) && enabled.pixel(x, y) != disabled.pixel(x, y))
                ++changed;
        }
    }
    EXPECT_EQ(changed, 0);
    for (const QPushButton *button :
         {about->cmdOK, about->CmdHelp, about->cmdSysInfo, about->cmdThanks, about->cmdVer}) {
        const QPalette::ColorRole role = button->foregroundRole();
        // For each button, the disabled foreground colour must match the active one.
        EXPECT_EQ(button->palette().color(QPalette::Disabled, role), button->palette().color(QPalette::Active, role))
            << button->objectName().toStdString();
    }
}

TEST_F(AboutTest, EscPressesHelpInsteadOfClosing)
{
    frmAbout *about = openAbout();
    ASSERT_NE(about, nullptr);
    // Esc leaves the box open and opens help instead, which disables the box.
    QTest::keyClick(about, Qt::Key_Escape);

    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(about->isEnabled());
    auto *help = findWindow<frmHelp>("frmHelp");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->TxtHelp->isReadOnly()) << "the About box locks the help text after showing it";
}

TEST_F(AboutTest, EnterPressesTheFocusedButton)
{
    frmAbout *about = openAbout();
    ASSERT_NE(about, nullptr);
    about->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));
    about->cmdVer->setFocus();
    // Enter presses the focused button, not the default OK: the box stays and the version history
    // opens.
    QTest::keyClick(about->cmdVer, Qt::Key_Return);

    EXPECT_TRUE(about->isVisible());
    EXPECT_NE(findWindow<QWidget>("frmVer"), nullptr);
}

TEST_F(AboutTest, AccessKeysPressTheirButtons)
{
    frmAbout *about = openAbout();
    ASSERT_NE(about, nullptr);
    about->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));
    // An access key clicks its button the way a click looks: after a short press.
    QTest::keyClick(about, Qt::Key_S, Qt::AltModifier);
    // Alt+S is System Info; with an empty registry it shows one message.
    EXPECT_TRUE(QTest::qWaitFor([&] { return messages.shown.size() == 1; }));
    // Alt+H opens help.
    QTest::keyClick(about, Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return findWindow<QWidget>("frmHelp") != nullptr; }));
}

TEST_F(AboutTest, LinkClickHandsTheCaptionToTheShell)
{
    frmAbout *about = openAbout();
    ASSERT_NE(about, nullptr);
    // A left click hands the caption to the shell and leaves the box open.
    QTest::mouseClick(about->LabHomePage, Qt::LeftButton);
    EXPECT_EQ(shell.opened, std::vector<QString>{QStringLiteral("https://zelvorin.example/")});
    EXPECT_TRUE(about->isVisible());

    // A right click hands nothing more to the shell.
    QTest::mouseClick(about->LabHomePage, Qt::RightButton);
    EXPECT_EQ(shell.opened.size(), 1u);
}

TEST_F(AboutTest, SysInfoUnavailableShowsTheMessageAndKeepsTheBox)
{
    frmAbout *about = openAbout();
    ASSERT_NE(about, nullptr);
    // With nothing in the scripted registry, System Info falls back to a message with no icon, the
    // program's name as title and an OK button.
    about->cmdSysInfo->click();

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("此时系统信息不可用"));
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::None);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Zelvorin"));
    EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(about->isEnabled());
}

TEST_F(AboutTest, SysInfoFoundStartsItWithoutMessage)
{
    // The starter is installed only for this test's scope.
    FakeProgramStarter starter;
    // The stored path ends in a zero byte, which the started path does not carry.
    registry.setValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH",
                      {REG_SZ, QByteArray("/opt/info/tool") + '\0'});
    frmAbout *about = openAbout();
    ASSERT_NE(about, nullptr);
    about->cmdSysInfo->click();
    EXPECT_EQ(starter.started, std::vector<QString>{QStringLiteral("/opt/info/tool")});
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
} // namespace zelvorin::test
