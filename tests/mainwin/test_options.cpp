/*
 * Tests the options dialog of the main window together with the settings file it reads at start-up
 * and writes on OK. The OptionsTest fixture runs each test in a fresh temporary folder, which is
 * both the current directory and the program folder, so the settings file lands where
 * settingsPath() looks. Message boxes, file and colour dialogs and the topmost switch are replaced
 * by fakes. A hook counts program ends instead of ending the process. A test calls start() to
 * build a main window, which loads its settings and its hidden dialog, and then open() to show the
 * dialog as a click on the options button does; the test then inspects the window's fields, the
 * dialog's controls and the bytes on disk.
 */
#include "mainwin/frmOptions.h"
#include "mainwin/frmVantrel.h"
#include "mainwin/programend.h"
#include "mainwin/settingsfile.h"
#include "mainwin/settingssave.h"
#include "mainwin/textbox.h"
#include "mainwin/topmostcheck.h"
#include "tests/support/fakeseams.h"
#include "tests/support/filesizelimit.h"
#include "ui/colors.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <unistd.h>

namespace zelvorin {
namespace {

using test::FakeFileDialogs;
using test::FakeMessageBoxes;
using test::FakeTopmost;

// The line that OK writes after a start without a settings file, when nothing
// was changed.
const QByteArray ExampleLine =
    "1 2 1000 37 44 44 0 0 16761024 16711680 16744576 65280 16711680 16777215 12582912 8438015\r\n";

// Compares by pixels through QImage, so a preview and the list entry it was copied from count as
// the same picture even when they are different pixmap objects.
bool samePicture(const QPixmap &a, const QPixmap &b)
{
    return a.toImage() == b.toImage();
}

// A small, uniformly coloured picture: saved as BMP it gives a real picture file, and its colour
// makes it easy to tell where the preview or background came from.
QPixmap solid(Qt::GlobalColor color)
{
    QPixmap picture(8, 8);
    picture.fill(color);
    return picture;
}

// Each test gets its own folder and fakes; m_main owns the one main window, and through it the
// dialog.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        // The program folder is where OK writes; pointing it at the same temporary folder makes
        // settingsPath() see what OK wrote, unless a test sets another folder.
        setProgramFolder(m_dir.path());
        // Program ends, such as after Reset is answered Yes or after a missing component, only
        // raise m_ends, so the test process keeps running and can check how many happened.
        setProgramEndHook([this] { ++m_ends; });
    }

    void TearDown() override
    {
        // The window is destroyed while the hook and folder are still set, so anything it does on
        // closing still goes to the test's fakes and folder.
        m_main.reset();
        setProgramEndHook({});
        setProgramFolder(QString());
        QDir::setCurrent(m_previousDir);
    }

    frmVantrel &start()
    {
        // Destroys the previous window first, so at most one main window and its dialog exist; the
        // first test looks among all top-level widgets for the single frmOptions.
        m_main.reset();
        m_main = std::make_unique<frmVantrel>();
        return *m_main;
    }

    // As the user opens it: the options button of the main window.
    frmOptions &open()
    {
        // Requires start() to have run; the click follows the same path as the user's, including
        // disabling the main window.
        m_main->cmdOptions->click();
        return m_main->options();
    }

    // The tests treat a closed dialog as deleted: the guarded pointer turns null then. A reference
    // taken before closing must not be used afterwards. qWaitFor gives up after its default
    // timeout and returns false.
    static bool waitUntilClosed(frmOptions &dialog)
    {
        QPointer<frmOptions> alive(&dialog);
        return QTest::qWaitFor([&] { return alive.isNull(); });
    }

    QString settingsPath() const { return QDir(m_dir.path()).filePath(QStringLiteral("TXT2CODE.ini")); }

    // An absent file reads as an empty array, so "no file" and "file unchanged" can both be
    // checked with one comparison.
    QByteArray settingsFile() const
    {
        QFile file(settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Writes the bytes exactly as given, with no line end added, so each caller's line carries its
    // own "\r\n".
    void writeSettings(const QByteArray &line) const
    {
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(line);
    }

    // Empty when nothing was shown, which keeps the failure output of the EXPECTs below readable.
    QString lastMessage() const { return messages.shown.empty() ? QString() : messages.shown.back().text; }

    QTemporaryDir m_dir;
    QString m_previousDir;
    int m_ends = 0;
    // Records every box shown (text, title, icon, buttons) and answers from the queued answers
    // list.
    FakeMessageBoxes messages;
    // Colours and file names are queued before the click that opens a dialog; with the queue empty
    // the dialog counts as cancelled, as the tests at the Cancel steps rely on.
    FakeFileDialogs dialogs;
    FakeTopmost topmost;
    std::unique_ptr<frmVantrel> m_main;
};

TEST_F(OptionsTest, StartWithoutFileLoadsTheDialogHiddenWithTheDefaults)
{
    frmVantrel &main = start();
    // The dialog already exists right after start-up, before any click, as a hidden top-level
    // window.
    const auto windows = QApplication::topLevelWidgets();
    const auto loaded = std::find_if(windows.begin(), windows.end(),
                                     [](QWidget *w) { return qobject_cast<frmOptions *>(w) != nullptr; });
    ASSERT_NE(loaded, windows.end());
    frmOptions &dialog = main.options();
    EXPECT_EQ(*loaded, &dialog);
    EXPECT_FALSE(dialog.isVisible());

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("启动"));
    EXPECT_EQ(dialog.SSTab1->currentIndex(), 0);
    EXPECT_TRUE(dialog.Option1->isChecked());
    EXPECT_EQ(dialog.cmbPic->currentText(), QStringLiteral("2"));
    EXPECT_TRUE(dialog.cmbPic->isEnabled());
    EXPECT_FALSE(dialog.txtFileName->isEnabled());
    EXPECT_FALSE(dialog.cmdOpen->isEnabled());
    EXPECT_TRUE(samePicture(dialog.ImgPic->pixmap(), main.istBack.picture(2)));
    // The picture choice still pending in the dialog is kept on the main window as PicStyleTemp
    // and PicPathTemp: built-in kind 1, picture "2".
    EXPECT_EQ(main.PicStyleTemp, 1);
    EXPECT_EQ(main.PicPathTemp, QStringLiteral("2"));
    EXPECT_EQ(dialog.hsbSpeed->value(), 1000);
    EXPECT_EQ(dialog.LabSpeed->text(), QStringLiteral("1000 ms"));
    // The preview runs from start-up on, while the dialog is still hidden.
    EXPECT_TRUE(dialog.timSpeed->isActive());
    EXPECT_EQ(dialog.timSpeed->interval(), 1000);
    // Default separators: "%" for hexadecimal, "," for decimal and for Unicode.
    EXPECT_EQ(dialog.txtSignNumH->text(), QStringLiteral("%"));
    EXPECT_EQ(dialog.txtSignNumD->text(), QStringLiteral(","));
    EXPECT_EQ(dialog.txtSignUni->text(), QStringLiteral(","));
    EXPECT_EQ(dialog.chkTop->checkState(), Qt::Unchecked);
    EXPECT_EQ(dialog.chkNumH->checkState(), Qt::Unchecked);
    // The design colours of the four boxes
    EXPECT_EQ(numberFromColor(backColor(dialog.txtASCIIColor)), 0xFFC0C0);
    EXPECT_EQ(numberFromColor(foreColor(dialog.txtASCIIColor)), 0xFF0000);
    EXPECT_EQ(numberFromColor(backColor(dialog.cmdUnitxtBoxColor)), 0xC00000);
    EXPECT_EQ(numberFromColor(backColor(dialog.cmdUniFontColor)), 0x80C0FF);
    // The Unicode preview box shows the program's name as its sample text.
    EXPECT_EQ(dialog.txtUniColor->text(), QStringLiteral("Zelvorin"));
}

TEST_F(OptionsTest, OptionsButtonShowsTheLoadedDialogAndDisablesTheMainWindow)
{
    frmVantrel &main = start();
    frmOptions *loaded = &main.options();
    frmOptions &dialog = open();
    // Opening reuses the dialog built at start-up rather than making a second one.
    EXPECT_EQ(&dialog, loaded);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.isEnabled());
    // The main window is disabled while the dialog is shown and enabled again only when it closes.
    EXPECT_FALSE(main.isEnabled());
}

TEST_F(OptionsTest, OkAfterADefaultStartWritesTheExampleLine)
{
    frmVantrel &main = start();
    frmOptions &dialog = open();
    dialog.cmdOK->click();

    // With nothing changed, OK writes the same bytes that a start without a file reads as
    // defaults.
    EXPECT_EQ(settingsFile(), ExampleLine);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("设置成功!"));
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Zelvorin"));
    EXPECT_TRUE(waitUntilClosed(dialog));
    EXPECT_TRUE(main.isEnabled());

    // A second OK replaces the file whole.
    frmOptions &again = open();
    // A full-width comma as the decimal separator: only the field after 37 changes, to -23636, and
    // the file holds just the new line, replaced whole rather than appended to.
    again.txtSignNumD->setText(QStringLiteral("，"));
    again.cmdOK->click();
    EXPECT_EQ(settingsFile(), QByteArray(ExampleLine).replace(" 37 44 44 ", " 37 -23636 44 "));
}

TEST_F(OptionsTest, WhatOkWritesComesBackAtTheNextStart)
{
    start();
    frmOptions &dialog = open();
    dialog.hsbSpeed->setValue(1500);
    dialog.txtSignNumH->setText(QStringLiteral("，"));
    dialog.chkTop->setCheckState(Qt::Checked);
    dialog.chkNumH->setCheckState(Qt::Checked);
    // The queued colour is used up by the next colour dialog, here the one of the Unicode font
    // swatch.
    dialogs.colors.push_back(QColor(0x12, 0x34, 0x56));
    dialog.cmdUniFontColor->click();
    // The no-picture option: the next start reads PicStyle 3 with the path "0" and shows no
    // background.
    dialog.Option3->click();
    dialog.cmdOK->click();
    ASSERT_TRUE(waitUntilClosed(dialog));
    // Clears OK's success message, so the check after the next start sees only what that start
    // showed.
    messages.shown.clear();

    frmVantrel &next = start();
    EXPECT_TRUE(messages.shown.empty()) << lastMessage().toStdString();
    EXPECT_EQ(next.PicStyle, 3);
    EXPECT_EQ(next.PicPath, QStringLiteral("0"));
    EXPECT_TRUE(next.ImgBack->pixmap().isNull());
    EXPECT_EQ(next.IconSpeed, 1500);
    EXPECT_EQ(next.timIcon->interval(), 1500);
    EXPECT_EQ(next.SignNumH, QStringLiteral("，"));
    EXPECT_EQ(next.SignNumD, QStringLiteral(","));
    EXPECT_EQ(next.SetTop, 1);
    // Unlike Apply, a start that reads SetTop 1 does set the topmost switch of the window.
    EXPECT_EQ(next.CheckTop->value(), 1);
    EXPECT_EQ(next.SetNumH, 1);
    EXPECT_EQ(foreColor(next.TxtUni), QColor(0x12, 0x34, 0x56));
    // Only the font colour was picked, so the box's back colour stays at its design value.
    EXPECT_EQ(numberFromColor(backColor(next.TxtUni)), 0xC00000);

    // Start-up mirrors all of it into the dialog, colours included.
    frmOptions &mirrored = next.options();
    // The dialog built by the second start mirrors the file: option, speed, separator, both check
    // boxes and the picked colour on both preview and swatch.
    EXPECT_TRUE(mirrored.Option3->isChecked());
    EXPECT_EQ(mirrored.hsbSpeed->value(), 1500);
    EXPECT_EQ(mirrored.txtSignNumH->text(), QStringLiteral("，"));
    EXPECT_EQ(mirrored.chkTop->checkState(), Qt::Checked);
    EXPECT_EQ(mirrored.chkNumH->checkState(), Qt::Checked);
    EXPECT_EQ(foreColor(mirrored.txtUniColor), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(backColor(mirrored.cmdUniFontColor), QColor(0x12, 0x34, 0x56));
}

TEST_F(OptionsTest, TheExampleLineStartsLikeNoFile)
{
    writeSettings(ExampleLine);
    frmVantrel &main = start();
    EXPECT_TRUE(messages.shown.empty()) << lastMessage().toStdString();
    frmOptions &dialog = open();
    dialog.cmdOK->click();
    EXPECT_EQ(settingsFile(), ExampleLine);
    // A file holding the example line gives the same built-in picture 2 as a start without any
    // file.
    EXPECT_TRUE(main.ImgBack->pixmap().toImage() == main.istBack.picture(2).toImage());
}

TEST_F(OptionsTest, StartWithAFileShowsItsStatesInTheDialog)
{
    // Fields here: kind 4, path "x", interval 1, both check states 2, then eight colours; kind 4
    // is accepted at start with no message.
    writeSettings("4 x 1 37 44 44 2 2 0 255 65280 16711680 0 0 0 0\r\n");
    frmVantrel &main = start();
    ASSERT_TRUE(messages.shown.empty()) << lastMessage().toStdString();
    frmOptions &dialog = main.options();
    // An unknown background kind selects none of the options.
    EXPECT_FALSE(dialog.Option1->isChecked());
    EXPECT_FALSE(dialog.Option2->isChecked());
    EXPECT_FALSE(dialog.Option3->isChecked());
    // With an unknown kind, all three picture controls are enabled, but no picture is shown.
    EXPECT_TRUE(dialog.cmbPic->isEnabled());
    EXPECT_TRUE(dialog.txtFileName->isEnabled());
    EXPECT_TRUE(dialog.cmdOpen->isEnabled());
    EXPECT_TRUE(dialog.ImgPic->pixmap().isNull());
    // The interval 1 puts the scroll bar at its minimum and the label at "1 ms".
    EXPECT_EQ(dialog.hsbSpeed->value(), 1);
    EXPECT_EQ(dialog.LabSpeed->text(), QStringLiteral("1 ms"));
    // The value 2 in the file gives the third check state.
    EXPECT_EQ(dialog.chkTop->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(dialog.chkNumH->checkState(), Qt::PartiallyChecked);
    // Colour numbers as the test expects them: 0 gives black, 255 red, 65280 green and 16711680
    // blue, so red sits in the lowest byte.
    EXPECT_EQ(backColor(dialog.txtASCIIColor), QColor(0, 0, 0));
    EXPECT_EQ(foreColor(dialog.txtASCIIColor), QColor(255, 0, 0));
    EXPECT_EQ(backColor(dialog.txtNumHColor), QColor(0, 255, 0));
    EXPECT_EQ(foreColor(dialog.txtNumHColor), QColor(0, 0, 255));
}

// Each line is refused at start for one reason: picture 7 outside the list, a picture file that
// does not exist, an interval above the 2000 the scroll bar allows, or one field short.
TEST_F(OptionsTest, InvalidFileFallbackSelectsTheBuiltInOption)
{
    const struct {
        const char *name;
        QByteArray line;
    } cases[] = {
        {"picture number outside the list", "1 7 1000 37 44 44 0 0 0 0 0 0 0 0 0 0\r\n"},
        {"picture file that is gone", "2 /no/such/picture.jpg 1000 37 44 44 0 0 0 0 0 0 0 0 0 0\r\n"},
        {"interval too long", "1 3 2500 37 44 44 0 0 0 0 0 0 0 0 0 0\r\n"},
        {"fifteen fields", "3 0 1000 37 44 44 0 0 0 0 0 0 0 0 0\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        writeSettings(c.line);
        frmVantrel &main = start();
        ASSERT_EQ(messages.shown.size(), 1u);
        // The refusal shows exactly one message, deletes the file and falls back to the defaults;
        // the window is still shown.
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("配置文件错误"));
        EXPECT_FALSE(QFile::exists(settingsPath()));
        frmOptions &dialog = main.options();
        EXPECT_TRUE(dialog.Option1->isChecked());
        EXPECT_EQ(main.PicStyleTemp, 1);
        // The built-in picture the window shows, whatever the file named.
        EXPECT_EQ(dialog.cmbPic->currentText(), QStringLiteral("2"));
        EXPECT_TRUE(samePicture(dialog.ImgPic->pixmap(), main.istBack.picture(2)));
        EXPECT_TRUE(main.isVisible());
    }
}

TEST_F(OptionsTest, ApplyTwiceIsApplyOnce)
{
    frmVantrel &main = start();
    frmOptions &dialog = open();
    dialog.txtSignNumH->setText(QStringLiteral("#"));
    dialog.chkNumH->setCheckState(Qt::Checked);
    dialog.hsbSpeed->setValue(700);
    dialogs.colors.push_back(QColor(1, 2, 3));
    dialog.cmdNumDtxtBoxColor->click();
    dialog.Option3->click();

    // Collects every value Apply can touch, so two clicks can be compared as a whole.
    const auto snapshot = [&] {
        return std::make_tuple(main.PicStyle, main.PicPath, main.SignNumH, main.SignNumD, main.SignUni, main.SetNumH,
                               main.SetTop, main.timIcon->interval(), main.ImgBack->pixmap().isNull(),
                               backColor(main.TxtNumD), foreColor(main.TxtNumD), backColor(main.TxtAsc),
                               main.CheckTop->value(), main.IconSpeed);
    };
    dialog.cmdApply->click();
    const auto once = snapshot();
    dialog.cmdApply->click();
    // A second Apply with nothing changed leaves every collected value as it was.
    EXPECT_EQ(snapshot(), once);

    EXPECT_EQ(main.SignNumH, QStringLiteral("#"));
    EXPECT_EQ(main.SetNumH, 1);
    EXPECT_EQ(main.timIcon->interval(), 700);
    // Apply changes the running timer, yet IconSpeed stays 0; in the round-trip test it holds the
    // interval only once the next start read it from the file.
    EXPECT_EQ(main.IconSpeed, 0);
    EXPECT_EQ(backColor(main.TxtNumD), QColor(1, 2, 3));
    // Apply keeps the dialog open; only OK, Cancel, Esc and the close box close it.
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(OptionsTest, CancelKeepsWhatApplyDidAndTheNextOpeningShowsIt)
{
    frmVantrel &main = start();
    frmOptions &dialog = open();
    dialog.txtSignUni->setText(QStringLiteral(";"));
    dialog.chkTop->setCheckState(Qt::Checked);
    dialog.cmdApply->click();
    // This edit comes after Apply, so Cancel discards it while the applied ";" stays.
    dialog.txtSignUni->setText(QStringLiteral("!"));
    dialog.cmdCancel->click();
    ASSERT_TRUE(waitUntilClosed(dialog));

    EXPECT_EQ(main.SignUni, QStringLiteral(";"));
    EXPECT_EQ(main.SetTop, 1);
    // Stored for the next start only: the window itself is not made topmost.
    EXPECT_EQ(main.CheckTop->value(), 0);
    EXPECT_FALSE(QFile::exists(settingsPath()));

    frmOptions &reopened = open();
    // A reopened dialog shows the applied values, not the design defaults.
    EXPECT_EQ(reopened.txtSignUni->text(), QStringLiteral(";"));
    EXPECT_EQ(reopened.chkTop->checkState(), Qt::Checked);
}

TEST_F(OptionsTest, CloseBoxAndEscHandTheMainWindowBack)
{
    // Each pass starts a new window, so the close box and Esc each begin from a topmost window.
    for (const bool byEsc : {false, true}) {
        SCOPED_TRACE(byEsc ? "Esc" : "close box");
        frmVantrel &main = start();
        main.CheckTop->setValue(1);
        ASSERT_EQ(topmost.stateOf(&main), std::optional<bool>(true));

        frmOptions &dialog = open();
        EXPECT_FALSE(main.isEnabled());
        // Opening the dialog switches topmost off for the window, so the dialog can come before
        // it.
        EXPECT_EQ(main.CheckTop->value(), 0);
        EXPECT_EQ(topmost.stateOf(&main), std::optional<bool>(false));

        if (byEsc)
            QTest::keyClick(dialog.txtSignNumH, Qt::Key_Escape);
        else
            dialog.close();
        EXPECT_TRUE(waitUntilClosed(dialog));
        EXPECT_TRUE(main.isEnabled());
        // Whichever way the dialog closes, the main window is enabled again and topmost once more.
        EXPECT_EQ(main.CheckTop->value(), 1);
        EXPECT_EQ(topmost.stateOf(&main), std::optional<bool>(true));
    }
}

TEST_F(OptionsTest, BuiltInPicturePickOutlivesCancel)
{
    frmVantrel &main = start();
    const QImage background = main.ImgBack->pixmap().toImage();
    frmOptions &dialog = open();
    dialog.cmbPic->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, so the test emits it as a user's pick would.
    emit dialog.cmbPic->activated(2);
    EXPECT_TRUE(samePicture(dialog.ImgPic->pixmap(), main.istBack.picture(3)));
    // The pick takes effect at once: preview, the list's Tag and PicPathTemp all move to picture
    // 3.
    EXPECT_EQ(main.istBack.Tag, QStringLiteral("3"));
    EXPECT_EQ(main.PicPathTemp, QStringLiteral("3"));
    dialog.cmdCancel->click();
    ASSERT_TRUE(waitUntilClosed(dialog));
    // Cancel leaves the window's background unchanged, but the Tag set by the pick remains "3".
    EXPECT_EQ(main.ImgBack->pixmap().toImage(), background);
    EXPECT_EQ(main.istBack.Tag, QStringLiteral("3"));

    frmOptions &second = open();
    second.Option3->click();
    second.cmdApply->click();
    second.cmdCancel->click();
    ASSERT_TRUE(waitUntilClosed(second));

    frmOptions &third = open();
    // After Apply with no picture, the reopened dialog still lists "3", since Tag kept it.
    EXPECT_TRUE(third.Option3->isChecked());
    EXPECT_EQ(third.cmbPic->currentText(), QStringLiteral("3"));
    third.Option1->click();
    // Going back to the built-in option previews the remembered picture 3 without another pick.
    EXPECT_TRUE(samePicture(third.ImgPic->pixmap(), main.istBack.picture(3)));
    EXPECT_EQ(main.PicStyleTemp, 1);
    EXPECT_EQ(main.PicPathTemp, QStringLiteral("3"));
}

TEST_F(OptionsTest, TextTypedIntoThePictureListIsNoPick)
{
    frmVantrel &main = start();
    frmOptions &dialog = open();
    dialog.SSTab1->setCurrentIndex(1);
    // Key events need the dialog to be the active window, hence the wait.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Enter, or leaving the box with Tab
    for (const auto &[typed, key] :
         {std::pair{"3", Qt::Key_Return}, std::pair{"1", Qt::Key_Tab}, std::pair{"7", Qt::Key_Return}}) {
        SCOPED_TRACE(typed);
        dialog.cmbPic->setFocus();
        dialog.cmbPic->lineEdit()->selectAll();
        QTest::keyClicks(dialog.cmbPic->lineEdit(), typed);
        QTest::keyClick(dialog.cmbPic->lineEdit(), key);
        // The typed text adds no list entry, and the picture, Tag and pending path stay at "2".
        EXPECT_EQ(dialog.cmbPic->count(), 3);
        EXPECT_EQ(main.istBack.Tag, QStringLiteral("2"));
        EXPECT_EQ(main.PicPathTemp, QStringLiteral("2"));
        EXPECT_TRUE(samePicture(dialog.ImgPic->pixmap(), main.istBack.picture(2)));
    }
    // Only a click of the option takes it.
    dialog.Option1->click();
    // A click on the option takes the last typed text, "7", even though it names no picture.
    EXPECT_EQ(main.PicPathTemp, QStringLiteral("7"));
}

TEST_F(OptionsTest, TabOrderBeginsWithTheCommandButtons)
{
    start();
    frmOptions &dialog = open();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // On activation the focus is on OK, and Tab then goes through the other buttons before the tab
    // bar and the controls.
    EXPECT_EQ(QApplication::focusWidget(), dialog.cmdOK);
    for (QWidget *next :
         std::initializer_list<QWidget *>{dialog.cmdCancel, dialog.cmdApply, dialog.cmdReset, dialog.SSTab1->tabBar(),
                                          dialog.hsbSpeed, dialog.txtSignNumH}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

TEST_F(OptionsTest, NoPictureOptionRemovesTheBackgroundOnApply)
{
    frmVantrel &main = start();
    ASSERT_FALSE(main.ImgBack->pixmap().isNull());
    frmOptions &dialog = open();
    dialog.Option3->click();
    // The no-picture option disables the three picture controls and clears the preview, but the
    // window keeps its background until Apply.
    EXPECT_FALSE(dialog.cmbPic->isEnabled());
    EXPECT_FALSE(dialog.txtFileName->isEnabled());
    EXPECT_FALSE(dialog.cmdOpen->isEnabled());
    EXPECT_TRUE(dialog.ImgPic->pixmap().isNull());
    EXPECT_FALSE(main.ImgBack->pixmap().isNull());
    dialog.cmdApply->click();
    EXPECT_TRUE(main.ImgBack->pixmap().isNull());
    EXPECT_EQ(main.PicStyle, 3);
    EXPECT_EQ(main.PicPath, QStringLiteral("0"));

    // The local picture option with an empty path box does the same.
    dialog.Option1->click();
    dialog.cmdApply->click();
    ASSERT_FALSE(main.ImgBack->pixmap().isNull());
    dialog.Option2->click();
    dialog.cmdApply->click();
    EXPECT_TRUE(main.ImgBack->pixmap().isNull());
    EXPECT_EQ(main.PicStyle, 2);
    // The local option with an empty path box also removes the background, with PicStyle 2 and an
    // empty PicPath.
    EXPECT_EQ(main.PicPath, QString());
}

TEST_F(OptionsTest, PictureFileDialog)
{
    const QString picture = QDir(m_dir.path()).filePath(QStringLiteral("汉字.bmp"));
    ASSERT_TRUE(solid(Qt::red).save(picture, "BMP"));
    const QString notAPicture = QDir(m_dir.path()).filePath(QStringLiteral("notes.jpg"));
    {
        QFile file(notAPicture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }

    frmVantrel &main = start();
    frmOptions &dialog = open();
    dialog.Option2->click();
    // The path box is still empty here, so there is nothing to preview.
    EXPECT_TRUE(dialog.ImgPic->pixmap().isNull()); // empty path box
    EXPECT_EQ(main.PicStyleTemp, 2);
    EXPECT_TRUE(dialog.cmdOpen->isEnabled());
    EXPECT_FALSE(dialog.cmbPic->isEnabled());

    dialogs.openNames.push_back(picture);
    dialog.cmdOpen->click();
    ASSERT_EQ(dialogs.requests.size(), 1u);
    // The file dialog is asked for this filter, with an empty title and an empty start folder.
    EXPECT_EQ(dialogs.requests[0].filter,
              QStringLiteral("所有图像文件 (*.jpg *.bmp);;JPG图像 (*.jpg);;BMP位图 (*.bmp)"));
    EXPECT_TRUE(dialogs.requests[0].title.isEmpty());
    EXPECT_TRUE(dialogs.requests[0].directory.isEmpty());
    EXPECT_EQ(dialog.txtFileName->text(), picture);
    EXPECT_EQ(main.PicPathTemp, picture);
    EXPECT_TRUE(samePicture(dialog.ImgPic->pixmap(), solid(Qt::red)));

    // A cancelled dialog changes nothing.
    dialog.cmdOpen->click();
    EXPECT_EQ(dialog.txtFileName->text(), picture);
    EXPECT_FALSE(dialog.ImgPic->pixmap().isNull());

    // A file that is no picture gives an empty preview and no message.
    dialogs.openNames.push_back(notAPicture);
    dialog.cmdOpen->click();
    // A file that cannot be read as a picture still becomes the pending path but shows no preview.
    EXPECT_TRUE(dialog.ImgPic->pixmap().isNull());
    EXPECT_EQ(main.PicPathTemp, notAPicture);

    // Clicking the option reads the path box again, so the typed path replaces the one the bad
    // file left.
    dialog.txtFileName->setText(picture);
    dialog.Option2->click();
    dialog.cmdOK->click();
    EXPECT_TRUE(samePicture(main.ImgBack->pixmap(), solid(Qt::red)));
    EXPECT_EQ(main.PicPath, picture);
    // The line begins "2 " and the path; its bytes are not UTF-8: the two Chinese characters of
    // the file name appear as the four bytes given here.
    EXPECT_TRUE(settingsFile().startsWith(QByteArray("2 ") + picture.toUtf8().replace("汉字", "\xBA\xBA\xD7\xD6")));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(lastMessage(), QStringLiteral("设置成功!"));
}

TEST_F(OptionsTest, BuiltInOptionWithAnUnknownNumberShowsNoPicture)
{
    frmVantrel &main = start();
    frmOptions &dialog = open();
    // "4", "x" and an empty text each become the pending path with no preview and no message;
    // refusal waits for OK.
    for (const QString &text : {QStringLiteral("4"), QStringLiteral("x"), QString()}) {
        dialog.cmbPic->setCurrentText(text);
        dialog.Option1->click();
        EXPECT_TRUE(dialog.ImgPic->pixmap().isNull()) << text.toStdString();
        EXPECT_EQ(main.PicPathTemp, text);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(OptionsTest, EachSwatchReachesItsOwnBoxOnApply)
{
    frmVantrel &main = start();
    frmOptions &dialog = open();
    const struct {
        QPushButton *swatch;
        QLineEdit *preview;
        QWidget *box;
        bool back;
    } rows[] = {
        {dialog.cmdASCIItxtBoxColor, dialog.txtASCIIColor, main.TxtAsc, true},
        {dialog.cmdASCIIFontColor, dialog.txtASCIIColor, main.TxtAsc, false},
        {dialog.cmdNumHtxtBoxColor, dialog.txtNumHColor, main.TxtNumH, true},
        {dialog.cmdNumHFontColor, dialog.txtNumHColor, main.TxtNumH, false},
        {dialog.cmdNumDtxtBoxColor, dialog.txtNumDColor, main.TxtNumD, true},
        {dialog.cmdNumDFontColor, dialog.txtNumDColor, main.TxtNumD, false},
        {dialog.cmdUnitxtBoxColor, dialog.txtUniColor, main.TxtUni, true},
        {dialog.cmdUniFontColor, dialog.txtUniColor, main.TxtUni, false},
    };
    // Distinct colours for i from 1 to 8, e.g. 1 gives (10, 0, 254) and 8 gives (80, 0, 247), so a
    // swatch wired to the wrong box would show up.
    const auto colourFor = [](int i) { return QColor(10 * i, 0, 255 - i); };
    int i = 0;
    for (const auto &row : rows) {
        const QColor colour = colourFor(++i);
        dialogs.colors.push_back(colour);
        row.swatch->click();
        EXPECT_EQ(backColor(row.swatch), colour) << i;
        // A click colours the swatch and the matching side, back or font, of the preview box right
        // away.
        EXPECT_EQ(row.back ? backColor(row.preview) : foreColor(row.preview), colour) << i;
        // Before Apply the window's box does not show the picked colour.
        EXPECT_NE(row.back ? backColor(row.box) : foreColor(row.box), colour) << i;
    }
    dialog.SSTab1->setCurrentIndex(0);
    dialog.cmdApply->click();
    i = 0;
    for (const auto &row : rows) {
        const QColor colour = colourFor(++i);
        // Apply carries all eight picks to their own boxes and sides.
        EXPECT_EQ(row.back ? backColor(row.box) : foreColor(row.box), colour) << i;
    }
}

TEST_F(OptionsTest, ColourPickedThenCancelledNeverReachesTheBox)
{
    frmVantrel &main = start();
    const QColor before = foreColor(main.TxtUni);
    frmOptions &dialog = open();
    // An empty colour queue means the colour dialog was cancelled: the swatch and preview keep the
    // window's colour.
    dialog.cmdUniFontColor->click(); // the colour dialog is cancelled
    EXPECT_EQ(backColor(dialog.cmdUniFontColor), before);
    EXPECT_EQ(foreColor(dialog.txtUniColor), before);

    dialogs.colors.push_back(QColor(Qt::green));
    dialog.cmdUniFontColor->click();
    dialog.cmdCancel->click();
    ASSERT_TRUE(waitUntilClosed(dialog));
    // A picked colour that was never applied is dropped by Cancel.
    EXPECT_EQ(foreColor(main.TxtUni), before);
}

TEST_F(OptionsTest, SpeedPreviewShowsTheFramesInTurn)
{
    frmVantrel &main = start();
    // Four plain frames replace the icon pictures, so each preview frame can be told apart.
    main.istIcon.pictures = {solid(Qt::red), solid(Qt::green), solid(Qt::blue), solid(Qt::yellow)};
    frmOptions &dialog = main.options();
    for (const int frame : {1, 2, 3, 4, 1, 2}) {
        // Fires the preview timer by hand; the frames go 1 to 4 and then wrap back to 1.
        QMetaObject::invokeMethod(dialog.timSpeed, "timeout");
        EXPECT_TRUE(samePicture(dialog.ImgSpeed->pixmap(), main.istIcon.pictures.at(frame - 1))) << frame;
    }
}

TEST_F(OptionsTest, ScrollBarSetsThePreviewAndApplySetsTheIcon)
{
    frmVantrel &main = start();
    frmOptions &dialog = open();
    dialog.hsbSpeed->setValue(dialog.hsbSpeed->maximum());
    // The scroll bar's maximum is 2000; the label and the preview timer follow each move at once,
    // the window's timer only on Apply.
    EXPECT_EQ(dialog.LabSpeed->text(), QStringLiteral("2000 ms"));
    EXPECT_EQ(dialog.timSpeed->interval(), 2000);
    EXPECT_EQ(main.timIcon->interval(), 1000);
    dialog.cmdApply->click();
    EXPECT_EQ(main.timIcon->interval(), 2000);
}

// The keys go the way the arrows point: Right, PageDown and End toward "慢" (a
// longer interval), Left, PageUp and Home toward "快".
TEST_F(OptionsTest, ScrollBarKeysGoTheWayItsArrowsPoint)
{
    start();
    frmOptions &dialog = open();
    ASSERT_EQ(dialog.hsbSpeed->value(), 1000);
    const struct {
        const char *name;
        Qt::Key key;
        // From 1000: Right gives 1001, Left 1000 and 999, PageDown 1009, PageUp 999 and 989, so a
        // single step is 1 and a page is 10; End and Home reach 2000 and 1.
        int value;
    } presses[] = {{"Right", Qt::Key_Right, 1001},
                   {"Left", Qt::Key_Left, 1000},
                   {"Left again", Qt::Key_Left, 999},
                   {"PageDown", Qt::Key_PageDown, 1009},
                   {"PageUp", Qt::Key_PageUp, 999},
                   {"PageUp again", Qt::Key_PageUp, 989},
                   {"End", Qt::Key_End, 2000},
                   {"Home", Qt::Key_Home, 1}};
    for (const auto &press : presses) {
        QTest::keyClick(dialog.hsbSpeed, press.key);
        EXPECT_EQ(dialog.hsbSpeed->value(), press.value) << press.name;
    }
    EXPECT_EQ(dialog.LabSpeed->text(), QStringLiteral("1 ms"));
}

TEST_F(OptionsTest, LoadPutsAnIntervalOutsideTheRangeAtTheNearestEnd)
{
    frmVantrel &main = start();
    for (const auto &[interval, position] : {std::pair{5000, 2000}, std::pair{0, 1}}) {
        // Closing deletes the dialog built at start-up, so the next opening builds one that reads
        // the changed interval of the window's timer.
        frmOptions &before = open();
        before.cmdCancel->click();
        ASSERT_TRUE(waitUntilClosed(before));
        main.timIcon->setInterval(interval);
        frmOptions &dialog = open();
        // An interval outside 1 to 2000 puts the bar at the nearer end: 5000 gives 2000 and 0
        // gives 1.
        EXPECT_EQ(dialog.hsbSpeed->value(), position);
        EXPECT_EQ(dialog.LabSpeed->text(), QStringLiteral("%1 ms").arg(position));
        dialog.cmdCancel->click();
        ASSERT_TRUE(waitUntilClosed(dialog));
    }
}

TEST_F(OptionsTest, SeparatorBoxSelectsItsCharacterOnFocus)
{
    start();
    frmOptions &dialog = open();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.txtSignNumD->setFocus(Qt::TabFocusReason);
    // Focus by Tab selects the box's whole character; the selection may come after the focus
    // event, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.txtSignNumD->selectedText() == QStringLiteral(","); }));
    QTest::keyClicks(dialog.txtSignNumD, "#");
    EXPECT_EQ(dialog.txtSignNumD->text(), QStringLiteral("#"));
    // At most one character
    QTest::keyClicks(dialog.txtSignNumD, "$");
    // The box holds one character, so "$" is ignored.
    EXPECT_EQ(dialog.txtSignNumD->text(), QStringLiteral("#"));
}

TEST_F(OptionsTest, EmptySeparatorIsRefusedByApplyAndOk)
{
    frmVantrel &main = start();
    frmOptions &dialog = open();
    dialog.hsbSpeed->setValue(1500);
    dialog.txtSignNumH->setText(QStringLiteral("#"));
    dialog.txtSignNumD->clear();

    dialog.cmdApply->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("分隔符")));
    // An empty separator makes Apply refuse everything, including the valid "#" and the interval
    // 1500.
    EXPECT_EQ(main.SignNumH, QStringLiteral("%"));
    EXPECT_EQ(main.SignNumD, QStringLiteral(","));
    EXPECT_EQ(main.timIcon->interval(), 1000);

    dialog.cmdOK->click();
    // OK also refuses it, with a second message: no file and the dialog stays open.
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_FALSE(QFile::exists(settingsPath()));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(main.SignNumH, QStringLiteral("%"));
}

TEST_F(OptionsTest, OkRefusesAPathTheSettingsLineCannotCarry)
{
    // An empty path box would shift every later field of the line.
    for (const char *name : {"my back.bmp", "a,b.bmp", ""}) {
        SCOPED_TRACE(name);
        messages.shown.clear();
        frmVantrel &main = start();
        frmOptions &dialog = open();
        dialog.Option2->click();
        // The empty name skips the file dialog, leaving the path box empty.
        if (*name) {
            const QString picture = QDir(m_dir.path()).filePath(QString::fromUtf8(name));
            ASSERT_TRUE(solid(Qt::blue).save(picture, "BMP"));
            dialogs.openNames.push_back(picture);
            dialog.cmdOpen->click();
        }
        dialog.cmdOK->click();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_NE(messages.shown[0].text, QStringLiteral("设置成功!"));
        EXPECT_FALSE(QFile::exists(settingsPath()));
        EXPECT_TRUE(dialog.isVisible());
        // Nothing refused is applied: the window keeps built-in kind 1.
        EXPECT_EQ(main.PicStyle, 1);
    }
}

// OK checks the line it is about to write by reading it back as the next
// start does. Whatever that start would refuse or show otherwise is refused
// here: nothing written, nothing applied, the dialog open on the control.
TEST_F(OptionsTest, OkRefusesWhatTheNextStartWouldNotReadBack)
{
    const QString noPicture = QDir(m_dir.path()).filePath(QStringLiteral("notes.jpg"));
    {
        QFile file(noPicture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    const QString spaced = QDir(m_dir.path()).filePath(QStringLiteral("my back.bmp"));
    ASSERT_TRUE(solid(Qt::blue).save(spaced, "BMP"));
    // This line gives kind 3, interval 700 and a hexadecimal separator that reads back as "#";
    // each refusal must leave all three, and the bytes on disk, as they were.
    const QByteArray before = "3 0 700 35 35 35 0 0 1 2 3 4 5 6 7 8\r\n";

    using Setup = std::function<void(frmOptions &)>;
    // The path is captured by value; the setup fills the path box and then clicks the local
    // option, so the preview is loaded from it.
    const auto picturePath = [&](const QString &path) {
        return Setup([&, path](frmOptions &d) {
            d.txtFileName->setText(path);
            d.Option2->click();
        });
    };
    const struct {
        const char *name;
        Setup setup;
        // Each case gives a part of the refusal's text, the tab it must switch to and the control
        // that gets the focus.
        const char *message; // a part of the message
        int tab;
        const char *control;
    } cases[] = {
        {"built-in picture 4",
         [](frmOptions &d) {
             d.cmbPic->setCurrentText(QStringLiteral("4"));
             d.Option1->click();
         },
         "1、2、3", 1, "cmbPic"},
        {"missing picture file", picturePath(QStringLiteral("/no/such/picture.jpg")), "无法载入本地图片", 1,
         "txtFileName"},
        {"file that is no picture", picturePath(noPicture), "无法载入本地图片", 1, "txtFileName"},
        {"empty path", picturePath(QString()), "路径为空", 1, "txtFileName"},
        {"space in the path", picturePath(spaced), "空格", 1, "txtFileName"},
        {"comma in the path", picturePath(QStringLiteral("/a,b.jpg")), "逗号", 1, "txtFileName"},
        {"separator outside the code page", [](frmOptions &d) { d.txtSignNumH->setText(QStringLiteral("한")); },
         "十六进制分隔符", 0, "txtSignNumH"},
        {"astral separator", [](frmOptions &d) { d.txtSignUni->setText(QStringLiteral("\U0001F600")); },
         "Unicode分隔符", 0, "txtSignUni"},
        {"empty separator", [](frmOptions &d) { d.txtSignNumD->clear(); }, "分隔符不能为空", 0, "txtSignNumD"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(before);
        frmVantrel &main = start();
        ASSERT_TRUE(messages.shown.empty()) << lastMessage().toStdString();
        frmOptions &dialog = open();
        dialog.hsbSpeed->setValue(1500);
        // The third tab is made current first, so that switching to the control's tab can be seen.
        dialog.SSTab1->setCurrentIndex(2);
        c.setup(dialog);
        dialog.cmdOK->click();

        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(lastMessage().contains(QString::fromUtf8(c.message))) << lastMessage().toStdString();
        EXPECT_EQ(settingsFile(), before);
        EXPECT_EQ(main.timIcon->interval(), 700);
        EXPECT_EQ(main.PicStyle, 3);
        EXPECT_EQ(main.SignNumH, QStringLiteral("#"));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.SSTab1->currentIndex(), c.tab);
        const QWidget *control = dialog.findChild<QWidget *>(QString::fromLatin1(c.control));
        ASSERT_TRUE(control);
        // The focus may be on a child of the named control, such as the line edit of the combo
        // box.
        EXPECT_TRUE(dialog.focusWidget() == control || control->isAncestorOf(dialog.focusWidget()));
        messages.shown.clear();
    }
}

// A picture that the image reader refuses (Qt's allocation limit refuses a
// photo of about 48 megapixels) is refused by start-up and by OK alike.
TEST_F(OptionsTest, APictureTheReaderRefusesIsRefusedAtStartAndOk)
{
    const QString picture = QDir(m_dir.path()).filePath(QStringLiteral("photo.bmp"));
    // 1000 by 1000 pixels at four bytes each is about 4 megabytes, above the 1-megabyte limit set
    // below.
    QImage photo(1000, 1000, QImage::Format_RGB32);
    photo.fill(Qt::green);
    ASSERT_TRUE(photo.save(picture, "BMP"));
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1); // megabytes; the picture takes 4
    writeSettings("2 " + QFile::encodeName(picture) + " 1000 37 44 44 0 0 0 0 0 0 0 0 0 0\r\n");
    frmVantrel &main = start();
    ASSERT_EQ(messages.shown.size(), 1u);
    // The start refuses the file with the settings error, and the window falls back to kind 1.
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("配置文件错误"));
    messages.shown.clear();

    frmOptions &dialog = open();
    dialog.txtFileName->setText(picture);
    dialog.Option2->click();
    // Under the limit, the dialog's preview of the same picture is empty too.
    EXPECT_TRUE(dialog.ImgPic->pixmap().isNull());
    dialog.cmdOK->click();
    // The limit is put back before the next steps, so later loads use the reader's usual limit.
    QImageReader::setAllocationLimit(limit);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("无法载入本地图片")));
    EXPECT_FALSE(QFile::exists(settingsPath()));
    EXPECT_EQ(main.PicStyle, 1);

    // Within the limit the same picture is taken.
    dialog.Option2->click();
    dialog.cmdOK->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("设置成功!"));
    EXPECT_TRUE(samePicture(main.ImgBack->pixmap(), QPixmap::fromImage(photo)));
}

// Random dialog states: what OK accepts and writes, the next start reads back
// as the dialog showed it; what it refuses leaves the file as it was.
TEST_F(OptionsTest, WhatOkAcceptsReadsBackAsTheDialogShowedIt)
{
    const QString picture = QDir(m_dir.path()).filePath(QStringLiteral("背景.bmp"));
    ASSERT_TRUE(solid(Qt::red).save(picture, "BMP"));
    // The empty separator is always refused; the other texts, and the space, test what the file
    // can carry.
    const QString separators[] = {
        QStringLiteral("%"),  QStringLiteral(","), QStringLiteral(" "),  QStringLiteral("?"),  QStringLiteral("，"),
        QStringLiteral("汉"), QStringLiteral("€"), QStringLiteral("한"), QStringLiteral("\""), QString()};
    // The built-in numbers include some outside the list, a fraction and an empty text.
    const QString numbers[] = {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2.5"), QStringLiteral("4"),
                               QStringLiteral("")};
    // A picture that exists, one that is gone, one with a space in its path and an empty path.
    const QString paths[] = {picture, QStringLiteral("/no/such.bmp"), QStringLiteral("/a b.bmp"), QString()};
    // A fixed seed makes every run choose the same 60 dialog states.
    std::mt19937 random(1217);
    const auto pick = [&](const auto &list) { return list[random() % std::size(list)]; };
    const Qt::CheckState checkStates[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked}; // 0, 1, 2 in the file
    const auto stateOf = [&](const QCheckBox *box) {
        // Index of the box's state in the list, which is also the value the file holds for it.
        return int(std::find(std::begin(checkStates), std::end(checkStates), box->checkState()) - checkStates);
    };

    frmVantrel &main = start();
    int accepted = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        messages.shown.clear();
        const QByteArray before = settingsFile();
        frmOptions &dialog = open();
        // A value from 1 to 2000, the whole range of the scroll bar.
        dialog.hsbSpeed->setValue(int(random() % 2000) + 1);
        dialog.txtSignNumH->setText(pick(separators));
        dialog.txtSignNumD->setText(pick(separators));
        dialog.txtSignUni->setText(pick(separators));
        dialog.chkTop->setCheckState(pick(checkStates));
        dialog.chkNumH->setCheckState(pick(checkStates));
        dialog.cmbPic->setCurrentText(pick(numbers));
        dialog.txtFileName->setText(pick(paths));
        // The option is clicked after the texts are set, so it takes the picked number or path.
        pick(std::array{dialog.Option1, dialog.Option2, dialog.Option3})->click();
        for (int i = 0; i < 2; ++i) {
            // Two random colours, each used by one of three swatches picked at random.
            dialogs.colors.push_back(QColor::fromRgb(random() & 0xFFFFFF));
            pick(std::array{dialog.cmdASCIItxtBoxColor, dialog.cmdNumHFontColor, dialog.cmdUniFontColor})->click();
        }
        // The state as the dialog shows it, captured before OK; the picture choice is read from
        // the window's pending fields.
        const auto shown = std::make_tuple(main.PicStyleTemp, main.PicPathTemp, dialog.hsbSpeed->value(),
                                           dialog.txtSignNumH->text(), dialog.txtSignNumD->text(),
                                           dialog.txtSignUni->text(), stateOf(dialog.chkTop), stateOf(dialog.chkNumH));
        // Back and font colour of the four previews in this order; the file read back must list
        // its colours the same way.
        std::vector<qint32> colours;
        for (const QLineEdit *preview :
             {dialog.txtASCIIColor, dialog.txtNumHColor, dialog.txtNumDColor, dialog.txtUniColor}) {
            colours.push_back(numberFromColor(backColor(preview)));
            colours.push_back(numberFromColor(foreColor(preview)));
        }
        dialog.cmdOK->click();
        ASSERT_EQ(messages.shown.size(), 1u);
        // A refused state leaves the file as it was; Cancel closes the dialog before the next
        // round.
        if (lastMessage() != QStringLiteral("设置成功!")) {
            EXPECT_EQ(settingsFile(), before);
            dialog.cmdCancel->click();
            ASSERT_TRUE(waitUntilClosed(dialog));
            continue;
        }
        ++accepted;
        ASSERT_TRUE(waitUntilClosed(dialog));
        // The written file is read as the next start would, starting from default values.
        const SettingsReading read = readSettingsFile(settingsPath(), SettingsRecord{});
        ASSERT_FALSE(read.refusal);
        const SettingsRecord &r = read.record;
        EXPECT_EQ(std::make_tuple(r.PicStyle, r.PicPath, int(r.IconSpeed), r.SignNumH, r.SignNumD, r.SignUni,
                                  int(r.SetTop), int(r.SetNumH)),
                  shown);
        EXPECT_EQ(read.colours, colours);
    }
    // Both bounds make sure the 60 rounds reach both the accepted and the refused path.
    EXPECT_GT(accepted, 5);
    EXPECT_LT(accepted, 55);
}

// A full disk: the old file stays whole, nothing is applied, and the message
// is the one a folder that cannot take the file gives.
TEST_F(OptionsTest, OkOnAFullDiskKeepsTheOldFile)
{
    writeSettings(ExampleLine);
    frmVantrel &main = start();
    frmOptions &dialog = open();
    dialog.txtSignNumH->setText(QStringLiteral("#"));
    {
        // Holds the file size to 40 bytes while OK writes, too little for the line; the limit ends
        // with this block.
        const test::FileSizeLimit fullDisk(40);
        dialog.cmdOK->click();
    }
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(lastMessage(),
              QStringLiteral("无法保存配置文件") + settingsPath() + QStringLiteral(":文件超过了系统允许的大小"));
    EXPECT_EQ(settingsFile(), ExampleLine);
    // No partly written or temporary file is left behind, hidden ones included.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("TXT2CODE.ini")});
    EXPECT_EQ(main.SignNumH, QStringLiteral("%"));
    EXPECT_TRUE(dialog.isVisible());
}

// After the invalid-file fallback the dialog shows what the window runs on,
// so OK stores that and not the refused file, whether start-up had loaded
// the dialog before it failed (fifteen fields) or not (picture 4, refused
// before the topmost state was applied).
TEST_F(OptionsTest, OkAfterTheFallbackWritesTheDefaults)
{
    // One line names picture 4 with topmost set, the other lacks its last field; both are refused
    // at start.
    for (const QByteArray &line : {QByteArray("1 4 1000 35 59 33 1 0 16761024 16711680 16744576 65280 16711680 "
                                              "16777215 12582912 8438015\r\n"),
                                   QByteArray("1 2 1000 35 59 33 0 0 16761024 16711680 16744576 65280 16711680 "
                                              "16777215 12582912\r\n")}) {
        SCOPED_TRACE(line.constData());
        messages.shown.clear();
        writeSettings(line);
        start();
        ASSERT_EQ(messages.shown.size(), 1u);
        frmOptions &dialog = open();
        // The dialog shows the defaults the window fell back to, not the values of the refused
        // line.
        EXPECT_EQ(dialog.cmbPic->currentText(), QStringLiteral("2"));
        EXPECT_EQ(dialog.txtSignNumH->text(), QStringLiteral("%"));
        EXPECT_EQ(dialog.txtSignNumD->text(), QStringLiteral(","));
        EXPECT_EQ(dialog.txtSignUni->text(), QStringLiteral(","));
        EXPECT_EQ(dialog.chkTop->checkState(), Qt::Unchecked);
        dialog.cmdOK->click();
        EXPECT_EQ(lastMessage(), QStringLiteral("设置成功!"));
        // So OK writes the example line, not the refused one.
        EXPECT_EQ(settingsFile(), ExampleLine);
    }
}

TEST_F(OptionsTest, OkReportsAProgramFolderThatCannotTakeTheFile)
{
    const QString missing = QDir(m_dir.path()).filePath(QStringLiteral("gone"));
    // A program folder that does not exist, so the file cannot be created there.
    setProgramFolder(missing);
    frmVantrel &main = start();
    frmOptions &dialog = open();
    dialog.txtSignNumH->setText(QStringLiteral("#"));
    dialog.cmdOK->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    // The error names the full path in the program folder, and nothing is applied.
    EXPECT_TRUE(messages.shown[0].text.contains(QDir(missing).filePath(QStringLiteral("TXT2CODE.ini"))));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(main.SignNumH, QStringLiteral("%"));
}

TEST_F(OptionsTest, OkWritesIntoTheProgramFolderNotTheCurrentOne)
{
    QTemporaryDir programDir;
    ASSERT_TRUE(programDir.isValid());
    setProgramFolder(programDir.path());
    start();
    open().cmdOK->click();
    // OK writes only into the program folder; the current folder gets no file.
    EXPECT_FALSE(QFile::exists(settingsPath()));
    QFile file(QDir(programDir.path()).filePath(QStringLiteral("TXT2CODE.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), ExampleLine);
}

// The next start may run in another folder than this one; a relative path
// would find no picture there and the file would be thrown away.
TEST_F(OptionsTest, OkStoresTheAbsolutePathOfARelativePictureFile)
{
    QTemporaryDir programDir;
    ASSERT_TRUE(programDir.isValid());
    setProgramFolder(programDir.path());
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("pics")));
    const QString picture = QDir(m_dir.path()).filePath(QStringLiteral("pics/a.bmp"));
    ASSERT_TRUE(solid(Qt::red).save(picture, "BMP"));

    start();
    frmOptions &dialog = open();
    // A relative path, resolved against the current folder when OK is clicked.
    dialog.txtFileName->setText(QStringLiteral("pics/a.bmp"));
    dialog.Option2->click();
    dialog.cmdOK->click();
    // OK puts the absolute path back into the path box, and that path is what the file stores.
    EXPECT_EQ(dialog.txtFileName->text(), picture);
    EXPECT_EQ(lastMessage(), QStringLiteral("设置成功!"));
    ASSERT_TRUE(waitUntilClosed(dialog));
    messages.shown.clear();

    // The next start runs in the program folder, where the relative path would find no picture.
    QDir::setCurrent(programDir.path());
    frmVantrel &next = start();
    EXPECT_TRUE(messages.shown.empty()) << lastMessage().toStdString();
    EXPECT_EQ(next.PicStyle, 2);
    EXPECT_EQ(next.PicPath, picture);
    EXPECT_TRUE(samePicture(next.ImgBack->pixmap(), solid(Qt::red)));
    EXPECT_TRUE(QFile::exists(QDir(programDir.path()).filePath(QStringLiteral("TXT2CODE.ini"))));
}

TEST_F(OptionsTest, ResetAnsweredNoChangesNothing)
{
    writeSettings(ExampleLine);
    start();
    frmOptions &dialog = open();
    // The confirmation is answered No.
    messages.answers.push_back(MessageAnswer::No);
    dialog.cmdReset->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("确认恢复到默认设置?"));
    EXPECT_EQ(messages.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::None);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Zelvorin"));
    // No keeps the file, the dialog and the program as they were.
    EXPECT_TRUE(QFile::exists(settingsPath()));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_ends, 0);
}

TEST_F(OptionsTest, ResetAnsweredYesDeletesTheFileAndEndsTheProgram)
{
    const struct {
        const char *name;
        const char *file;
    } cases[] = {{"file in the current directory", "TXT2CODE.ini"},
                 {"name in another letter case", "Txt2Code.ini"},
                 {"no file", nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        // Each case starts from zero program ends and no messages.
        m_ends = 0;
        start();
        // The file is written after start(), so the start does not read it and only Reset has to
        // deal with it.
        if (c.file) {
            QFile file(QDir(m_dir.path()).filePath(QString::fromLatin1(c.file)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(ExampleLine);
        }
        frmOptions &dialog = open();
        messages.answers.push_back(MessageAnswer::Yes);
        dialog.cmdReset->click();
        // No file of either name is left in the folder.
        EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());
        ASSERT_EQ(messages.shown.size(), 2u);
        // The confirmation is the first message; after Yes, the second tells to restart, and the
        // program ends once.
        EXPECT_EQ(messages.shown[1].text, QStringLiteral("已恢复到默认设置,请重新启动软件!"));
        EXPECT_EQ(messages.shown[1].icon, MessageIcon::Information);
        EXPECT_EQ(m_ends, 1);
    }
}

TEST_F(OptionsTest, ResetReportsAFileThatCannotBeDeleted)
{
    // A process running as root can delete files in a read-only folder, so the failure could not
    // happen.
    if (geteuid() == 0)
        GTEST_SKIP() << "root deletes files in read-only folders";
    writeSettings(ExampleLine);
    start();
    frmOptions &dialog = open();
    // Without write permission on the folder, the file in it cannot be deleted.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    messages.answers.push_back(MessageAnswer::Yes);
    dialog.cmdReset->click();
    // Permissions are restored before the checks, so the temporary folder can still be removed
    // afterwards.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].icon, MessageIcon::Error);
    // The error names the file's path; the file stays, the dialog stays open and the program does
    // not end.
    EXPECT_TRUE(messages.shown[1].text.contains(settingsPath()));
    EXPECT_TRUE(QFile::exists(settingsPath()));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_ends, 0);
}

} // namespace
} // namespace zelvorin
