/*
 * Tests the lock window through fake seams: fake message boxes record every request and which
 * windows were up when it came, fake file dialogs hand out queued names, and a fake topmost
 * records each call. Each test gets a fresh frmLock, parented to a bare main window, shown, and
 * watched by the recorder; TearDown deletes whichever window the fixture holds at the end. Tests
 * act by clicking buttons or setting the editor's text. They then check the document, the enabled
 * state of Save, Lock and Unlock, and the recorded messages in the order they were shown.
 */
#include "lockwin/documentedit.h"
#include "lockwin/frmLock.h"
#include "lockwin/frmProgress.h"
#include "lockwin/progressfigures.h"
#include "tests/support/fakeseams.h"
#include "tests/support/filesizelimit.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zelvorin;

namespace {

// Notes which windows were shown when each message came up.
class RecordingMessages : public test::FakeMessageBoxes {
public:
    // A snapshot taken as each message comes up, so a test can tell whether the progress window
    // stood in for the lock window at that moment.
    struct Windows {
        bool lock;
        bool progress;
        QString percent; // what the progress window shows
    };
    // Records before handing over to the base fake, so the answer given is whatever
    // FakeMessageBoxes would give. The progress window counts only when it is a child of the lock
    // window; with no lock window, both flags are false and the percentage is empty.
    MessageAnswer ask(QWidget *parent, const MessageRequest &request) override
    {
        const frmProgress *progress = lock ? lock->findChild<frmProgress *>() : nullptr;
        windows.push_back({lock && lock->isVisible(), progress && progress->isVisible(),
                           progress ? progress->LabPercent->text() : QString()});
        // Any override cursor counts, whatever its shape; tests expect this count to stay 0.
        if (QGuiApplication::overrideCursor())
            ++shownBusy;
        return FakeMessageBoxes::ask(parent, request);
    }

    // A QPointer turns null when the window is deleted, so messages after that record no windows
    // instead of reading a dangling pointer.
    QPointer<frmLock> lock;
    // One entry per message asked, in the order asked; tests that look at it clear it together
    // with `shown`.
    std::vector<Windows> windows;
    int shownBusy = 0; // messages shown with the busy pointer
};

// One expected message. `prefix` is used where the text ends in something that varies, such as
// elapsed times.
struct Expected {
    QString text; // the whole text, or its beginning when `prefix`
    MessageIcon icon;
    QString title;
    bool prefix = false;
};

// Members are built in declaration order, so the main window exists before SetUp parents the lock
// window to it.
class FrmLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here stops the test before any window is made.
        ASSERT_TRUE(dir.isValid());
        lock = new frmLock(&mainWindow);
        lock->show();
        messages.lock = lock;
    }

    // Deletes the window the QPointer tracks now, which is the second one in the closing test; if
    // it is already gone, the pointer is null and deleting null does nothing.
    void TearDown() override { delete lock.data(); }

    // Counts must match exactly. An ASSERT failure returns only from this helper, so the calling
    // test goes on with its later checks.
    void expectMessages(const std::vector<Expected> &expected)
    {
        // Comparing sizes first keeps the indexed reads below within `shown`.
        ASSERT_EQ(messages.shown.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const MessageRequest &shown = messages.shown[i];
            if (expected[i].prefix)
                EXPECT_TRUE(shown.text.startsWith(expected[i].text)) << i << ": " << shown.text.toStdString();
            else
                EXPECT_EQ(shown.text, expected[i].text) << i;
            EXPECT_EQ(shown.icon, expected[i].icon) << i;
            EXPECT_EQ(shown.title, expected[i].title) << i;
        }
    }

    // Takes editor text with LF breaks. Tests read the buttons straight after, so the window must
    // react to this change before the call returns.
    void setDocument(const QString &editorText) { lock->Rtb->setPlainText(editorText); }

    // Uses EXPECT rather than ASSERT so the path is still returned; a test then fails on the
    // missing or short file.
    QString writeFile(const char *name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << name;
        return path;
    }
    // The editor's own text with LF breaks, unlike documentText(), which tests compare against CR
    // LF text.
    QString document() const { return lock->Rtb->toPlainText(); }

    // In the order Save, Lock, Unlock, matching the arrays the tests compare against.
    std::array<bool, 3> buttons() const
    {
        return {lock->CmdSave->isEnabled(), lock->CmdLock->isEnabled(), lock->CmdUnlock->isEnabled()};
    }

    QWidget mainWindow;
    test::FakeTopmost topmost;
    // Each dialog pops one queued name; when the queue is empty it behaves as cancelled, as the
    // second open and the first save rely on.
    test::FakeFileDialogs dialogs;
    RecordingMessages messages;
    QTemporaryDir dir;
    QPointer<frmLock> lock;
};

// The title of the window and of most of its messages.
const QString lockTitle = QStringLiteral("文件加密");

// ---- the window as designed

TEST_F(FrmLockTest, ControlsCarryTheirCaptionsAndToolTips)
{
    // An empty caption stands for a control that shows no text, such as the exit button that
    // carries only an icon.
    struct Control {
        const char *name;
        QString caption;
        QString toolTip;
    };
    const Control controls[] = {
        {"fraLock", QStringLiteral("功能模块"), QStringLiteral("文件加密模块")},
        {"LabFileName", QString(), QString()},
        {"labPassword", QStringLiteral("密码"), QString()},
        {"txtPassword", QString(), QStringLiteral("在此栏处输入密码")},
        {"Check", QStringLiteral("是否以*号显示密码"), QStringLiteral("打上勾则密码以“*”字符显示")},
        {"fraCmds", QStringLiteral("按钮"), QString()},
        {"CmdUnlockOpen", QStringLiteral("打开文件"), QStringLiteral("打开文件")},
        {"CmdSave", QStringLiteral("保存文件"), QStringLiteral("保存文件")},
        {"CmdLock", QStringLiteral("加密文件"), QStringLiteral("点此按钮进行文件加密")},
        {"CmdUnlock", QStringLiteral("解密文件"), QStringLiteral("点此按钮进行文件解密")},
        {"CmdClear", QStringLiteral("清空"), QStringLiteral("清空")},
        {"CmdExit", QString(), QStringLiteral("退出文件加密")},
    };
    // Each control is found by object name, so renaming a widget fails here. The caption is read
    // by widget type; buttons come first, which also covers the check box, and any other type
    // keeps an empty caption.
    for (const Control &c : controls) {
        const auto *widget = lock->findChild<QWidget *>(QString::fromLatin1(c.name));
        ASSERT_NE(widget, nullptr) << c.name;
        QString caption;
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            caption = button->text();
        else if (const auto *frame = qobject_cast<const QGroupBox *>(widget))
            caption = frame->title();
        else if (const auto *label = qobject_cast<const QLabel *>(widget))
            caption = label->text();
        else if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
            caption = edit->text();
        EXPECT_EQ(caption, c.caption) << c.name;
        EXPECT_EQ(widget->toolTip(), c.toolTip) << c.name;
    }
    EXPECT_EQ(lock->windowTitle(), lockTitle);
    EXPECT_EQ(lock->Rtb->objectName(), QStringLiteral("Rtb"));
    EXPECT_EQ(lock->fraPassword->objectName(), QStringLiteral("fraPassword"));
}

TEST_F(FrmLockTest, ColoursAndPlacesAreTheDesignedOnes)
{
    // Colours are BBGGRR numbers: 80C0FF is red FF, green C0, blue 80.
    EXPECT_EQ(lock->palette().color(QPalette::Window), QColor(0xFF, 0xC0, 0x80));
    // These single checks cover colour roles the table below does not.
    EXPECT_EQ(lock->fraLock->palette().color(QPalette::Window), QColor(0xFF, 0x80, 0x80));
    EXPECT_EQ(lock->fraCmds->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0xFF));
    EXPECT_EQ(lock->txtPassword->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0x80));
    EXPECT_EQ(lock->CmdLock->palette().color(QPalette::Button), QColor(0xFF, 0x80, 0xFF));
    EXPECT_EQ(lock->CmdClear->palette().color(QPalette::Button), QColor(0x80, 0xFF, 0x80));
    struct Colour {
        QWidget *widget;
        QPalette::ColorRole role;
        QColor colour;
    };
    // The trailing comments give each colour as the window's BBGGRR number.
    const Colour colours[] = {
        {lock->fraPassword, QPalette::Window, QColor(0xC0, 0xFF, 0xFF)},   // FFFFC0
        {lock->Check, QPalette::Window, QColor(0xC0, 0xFF, 0xFF)},         // FFFFC0
        {lock->fraCmds, QPalette::Window, QColor(0xC0, 0xFF, 0xC0)},       // C0FFC0
        {lock->CmdUnlockOpen, QPalette::Button, QColor(0xC0, 0xC0, 0xFF)}, // FFC0C0
        {lock->CmdSave, QPalette::Button, QColor(0xFF, 0xC0, 0x80)},       // 80C0FF
        {lock->CmdUnlock, QPalette::Button, QColor(0x80, 0x80, 0xFF)},     // FF8080
        {lock->CmdExit, QPalette::Button, QColor(0xFF, 0x80, 0x80)},       // 8080FF
        {lock->fraLock, QPalette::WindowText, lock->palette().color(QPalette::Highlight)},
    };
    for (const Colour &c : colours)
        EXPECT_EQ(c.widget->palette().color(c.role), c.colour) << c.widget->objectName().toStdString();

    // Converts a rectangle given in twips one field at a time, so rounding matches what the window
    // does when it places each control.
    const auto twips = [](int left, int top, int width, int height) {
        return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
    };
    EXPECT_EQ(lock->CmdUnlockOpen->geometry(), twips(120, 600, 855, 495));
    EXPECT_EQ(lock->CmdClear->geometry(), twips(120, 3480, 855, 495));
    EXPECT_EQ(lock->CmdExit->geometry(), twips(360, 4320, 400, 400));
    EXPECT_EQ(lock->labPassword->geometry(), twips(120, 195, 375, 255));
    EXPECT_FALSE(lock->CmdExit->icon().isNull());
    EXPECT_FALSE(lock->windowIcon().isNull());
}

TEST_F(FrmLockTest, LoadDisablesTheThreeButtonsAndLeavesTopmost)
{
    // Load leaves an empty document, so none of the three document buttons is usable yet.
    EXPECT_EQ(buttons(), (std::array{false, false, false}));
    EXPECT_EQ(topmost.stateOf(lock), false);
    EXPECT_TRUE(lock->CmdUnlockOpen->isEnabled());
    EXPECT_TRUE(lock->CmdClear->isEnabled());
}

// Only moves the window itself receives over its bare margin change the topmost state. The calls
// from load are cleared first so that only this test's calls are counted.
TEST_F(FrmLockTest, MovingOverTheMarginsOnlyLeavesTopmost)
{
    topmost.calls.clear();
    QMouseEvent overFrame(QEvent::MouseMove, QPointF(lock->fraLock->geometry().center()), QPointF(), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
    // The event goes to the window at the frame's centre; no topmost call may follow.
    QCoreApplication::sendEvent(lock, &overFrame);
    EXPECT_TRUE(topmost.calls.empty());
    QMouseEvent overMargin(QEvent::MouseMove, QPointF(2, 2), QPointF(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(lock, &overMargin);
    EXPECT_EQ(topmost.stateOf(lock), false);
    EXPECT_EQ(topmost.calls.size(), 1u);
}

// The button column keeps its distance from the right edge and the editor grows with the frame,
// 1,600 twips narrower. A tolerance of 2 pixels allows for rounding in twipsToPixels.
TEST_F(FrmLockTest, ResizingMovesTheButtonColumnWithTheRightEdge)
{
    const int before = lock->fraCmds->x();
    lock->resize(lock->width() + twipsToPixels(1500), lock->height());
    QCoreApplication::processEvents();
    EXPECT_NEAR(lock->fraCmds->x() - before, twipsToPixels(1500), 2);
    EXPECT_NEAR(lock->Rtb->width(), lock->fraLock->width() - twipsToPixels(1600), 2);
}

// ---- the Change handler

TEST_F(FrmLockTest, ChangeEnablesTheButtonsAndGuessesEncryptedText)
{
    // `unlock` is whether the text is guessed to be encrypted; Save and Lock are expected on for
    // any text that is not empty.
    struct Case {
        QString text;
        bool unlock;
    };
    const Case cases[] = {
        {QStringLiteral("1"), false},
        {QStringLiteral("12345678BC"), true},
        {QStringLiteral("09AF09AF09"), false},
        {QStringLiteral("abcdefabcd"), false},
        // Positions 2 and 4 are sampled three times each: a count of 6.
        {QStringLiteral("a1b2c"), true},
        {QStringLiteral("x1x2x3xBxC"), true},
        {QStringLiteral("x1x2x3xBxx"), false},
    };
    for (const Case &c : cases) {
        setDocument(c.text);
        EXPECT_EQ(buttons(), (std::array{true, true, c.unlock})) << c.text.toStdString();
    }
    // Emptying the document turns all three buttons off again.
    setDocument(QString());
    EXPECT_EQ(buttons(), (std::array{false, false, false}));
}

TEST_F(FrmLockTest, TypingOneCharacterEnablesSaveAndEncryptOnly)
{
    // Real key events reach the same handler as setPlainText does.
    QTest::keyClicks(lock->Rtb, QStringLiteral("5"));
    EXPECT_EQ(document(), QStringLiteral("5"));
    EXPECT_EQ(buttons(), (std::array{true, true, false}));
}

TEST_F(FrmLockTest, LineBreaksCountAsCrLfInTheGuess)
{
    // CR LF text "12\r\n34\r\n56\r\nBC": ten units, seven of them counting.
    setDocument(QStringLiteral("12\n34\n56\nBC"));
    // The guess reads documentText(), so the editor's LF breaks count as two units each.
    EXPECT_EQ(lock->documentText(), QStringLiteral("12\r\n34\r\n56\r\nBC"));
    EXPECT_TRUE(lock->CmdUnlock->isEnabled());
}

// ---- mask and clear

TEST_F(FrmLockTest, CheckMasksThePasswordWithStars)
{
    // The check box toggles the echo mode, and the style must draw '*' for hidden characters.
    lock->Check->click();
    EXPECT_EQ(lock->txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(lock->txtPassword->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, lock->txtPassword),
              int(u'*'));
    lock->Check->click();
    EXPECT_EQ(lock->txtPassword->echoMode(), QLineEdit::Normal);
}

// Clear empties the name, document, password and the file name kept from the last dialog, but
// keeps the mask choice and shows no message.
TEST_F(FrmLockTest, ClearEmptiesEverythingButTheMask)
{
    const QString path = writeFile("a.txt", "12345678BC");
    dialogs.openNames.push_back(path);
    lock->CmdUnlockOpen->click();
    lock->txtPassword->setText(QStringLiteral("secret"));
    lock->Check->click();

    lock->CmdClear->click();
    EXPECT_TRUE(lock->LabFileName->text().isEmpty());
    EXPECT_TRUE(document().isEmpty());
    EXPECT_TRUE(lock->txtPassword->text().isEmpty());
    EXPECT_EQ(buttons(), (std::array{false, false, false}));
    EXPECT_TRUE(lock->Check->isChecked());
    EXPECT_EQ(lock->txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(lock->Cd.FileName.isEmpty());
    EXPECT_TRUE(messages.shown.empty());
}

// ---- open

TEST_F(FrmLockTest, OpenLoadsTheFileAndShowsItsPath)
{
    const QString path = writeFile("doc.txt", "41\xBA\xBA\r\nB"); // 汉 is BA BA in code page 936
    dialogs.openNames.push_back(path);

    // The file's text is not guessed to be encrypted, so Unlock stays off.
    lock->CmdUnlockOpen->click();
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].filter, QStringLiteral("文本文档(*.txt);;所有文件(*.*)"));
    EXPECT_EQ(lock->LabFileName->text(), QStringLiteral("路径:") + path);
    EXPECT_EQ(lock->documentText(), QStringLiteral("41汉\r\nB"));
    EXPECT_EQ(buttons(), (std::array{true, true, false}));

    // The dialog offers the last path again; cancelling it changes nothing.
    lock->CmdUnlockOpen->click();
    // Nothing is queued for this second dialog, so it is cancelled after offering the last path.
    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_EQ(dialogs.requests[1].fileName, path);
    EXPECT_EQ(lock->LabFileName->text(), QStringLiteral("路径:") + path);
    EXPECT_EQ(lock->documentText(), QStringLiteral("41汉\r\nB"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FrmLockTest, AFileThatCannotBeReadLeavesTheDocument)
{
    // A FIFO would block the window for good and /dev/zero never ends: only regular files are read.
    const QString fifo = dir.filePath(QStringLiteral("fifo.txt"));
    // A FIFO with owner read and write only, inside the temporary directory.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.txt"));
    // A symbolic link, so the name ends in .txt while pointing at a device.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    setDocument(QStringLiteral("keep"));
    const std::pair<QString, QString> cases[] = {
        {dir.filePath(QStringLiteral("missing.txt")), QStringLiteral("文件不存在")},
        {fifo, QStringLiteral("不是普通文件")},
        {zero, QStringLiteral("不是普通文件")},
        {dir.path(), QStringLiteral("这个名称是一个文件夹")},
    };
    // Each failure shows one error naming the path and the reason, keeps the text the editor
    // already had, and leaves the path label empty.
    for (const auto &[path, reason] : cases) {
        messages.shown.clear();
        dialogs.openNames.push_back(path);
        lock->CmdUnlockOpen->click();
        expectMessages({{QStringLiteral("无法打开文件“%1”:%2").arg(path, reason), MessageIcon::Error, lockTitle}});
        EXPECT_EQ(document(), QStringLiteral("keep"));
        EXPECT_TRUE(lock->LabFileName->text().isEmpty());
    }
    // No error came up under the busy pointer, and no override cursor is left behind.
    EXPECT_EQ(messages.shownBusy, 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// 𠀀 U+20000 is 95 32 82 36 in GB18030; E9 20 is no character of code page 936, E8 6D is 鑝.
TEST_F(FrmLockTest, OpeningAFileWithBytesThatCannotBeReadWarnsWhereTheFirstIs)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QString shown;
        int firstUnread; // 1-based; 0 when every byte reads
    };
    const Case cases[] = {
        {"gb18030.txt", "\xBA\xBA\x95\x32\x82\x36", QStringLiteral("汉\U00020000"), 0},
        {"latin1.txt", "Caf\xE9 cr\xE8me", QStringLiteral("Caf\uFFFD cr鑝e"), 4},
    };
    // The document shows what could be read, and the path label is set even when a warning
    // follows.
    for (const Case &c : cases) {
        messages.shown.clear();
        const QString path = writeFile(c.name, c.bytes);
        dialogs.openNames.push_back(path);
        lock->CmdUnlockOpen->click();
        EXPECT_EQ(document(), c.shown) << c.name;
        EXPECT_EQ(lock->LabFileName->text(), QStringLiteral("路径:") + path);
        if (c.firstUnread == 0) {
            EXPECT_TRUE(messages.shown.empty()) << c.name;
            continue;
        }
        // Matched as a prefix because the message goes on; the check after it only requires the
        // rest to mention saving.
        expectMessages(
            {{QStringLiteral("文件“%1”中有无法识别的字节,第一个在第%2个字节处。").arg(path).arg(c.firstUnread),
              MessageIcon::Warning, lockTitle, true}});
        EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("保存时"))) << c.name;
    }
}

TEST_F(FrmLockTest, OpenReadsARichTextFileAsItsWords)
{
    const QString path =
        writeFile("doc.rtf", R"({\rtf1\ansi\ansicpg936{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}}\f0\fs20 )"
                             R"(\'ba\'ba\u23383?\b  bold\b0\par RTF\par})");
    dialogs.openNames.push_back(path);
    lock->CmdUnlockOpen->click();
    // Only the words of the rich text reach the document; each paragraph mark becomes a CR LF, the
    // last one included.
    EXPECT_EQ(lock->documentText(), QStringLiteral("汉字 bold\r\nRTF\r\n"));
    EXPECT_TRUE(messages.shown.empty());
}

// ---- save

TEST_F(FrmLockTest, SaveWritesOnlyNamesEndingInTxt)
{
    struct Case {
        const char *name;
        bool saved;
    };
    // Names ending in txt are saved whatever their case, even without a dot, as "mytxt" shows;
    // others are refused with one message.
    const Case cases[] = {{"out.txt", true}, {"OUT2.TXT", true}, {"mytxt", true}, {"out.doc", false}, {"notes", false}};
    setDocument(QStringLiteral("汉A\nB"));
    for (const Case &c : cases) {
        messages.shown.clear();
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        dialogs.saveNames.push_back(path);
        lock->CmdSave->click();
        EXPECT_EQ(QFile::exists(path), c.saved) << c.name;
        if (c.saved) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // The LF breaks are written as CR LF and 汉 as its code page 936 bytes, the same two
            // bytes that open reads back.
            EXPECT_EQ(file.readAll(), QByteArray("\xBA\xBA"
                                                 "A\r\nB"))
                << c.name;
            EXPECT_TRUE(messages.shown.empty()) << c.name;
        } else {
            ASSERT_EQ(messages.shown.size(), 1u) << c.name;
            EXPECT_EQ(messages.shown[0].title, lockTitle);
        }
    }
}

TEST_F(FrmLockTest, SaveKeepsCharactersOutsideCodePage936AsUtf8)
{
    setDocument(QStringLiteral("汉\U0001F600"));
    const QString path = dir.filePath(QStringLiteral("emoji.txt"));
    dialogs.saveNames.push_back(path);
    lock->CmdSave->click();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One character outside code page 936 makes the whole file UTF-8 with a byte order mark, 汉
    // included.
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("汉\U0001F600").toUtf8());
}

TEST_F(FrmLockTest, SaveReportsATargetThatCannotBeWrittenAndACancelDoesNothing)
{
    setDocument(QStringLiteral("x"));
    // No save name is queued, so the dialog is cancelled and nothing is shown.
    lock->CmdSave->click(); // cancelled
    EXPECT_TRUE(messages.shown.empty());
    const QString path = dir.filePath(QStringLiteral("no/such/folder/x.txt"));
    dialogs.saveNames.push_back(path);
    lock->CmdSave->click();
    expectMessages({{QStringLiteral("无法保存文件“%1”:文件夹不存在").arg(path), MessageIcon::Error, lockTitle}});
}

TEST_F(FrmLockTest, AFailedSaveKeepsTheOldFileAndNamesTheFileAndTheReason)
{
    const QString path = writeFile("old.txt", "old text");
    // Each repeat is 11 bytes in code page 936 with CR LF, so the text is about 2,200,000 bytes,
    // far above the limit set below.
    setDocument(QStringLiteral("汉字 text\n").repeated(200'000));
    dialogs.saveNames.push_back(path);
    {
        // The limit holds only while this scope lasts, so the test's own reads afterwards are not
        // limited.
        const test::FileSizeLimit limit(638'976);
        lock->CmdSave->click();
    }
    QFile file(path);
    expectMessages(
        {{QStringLiteral("无法保存文件“%1”:文件超过了系统允许的大小").arg(path), MessageIcon::Error, lockTitle}});
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old text"));
    // Hidden files are listed too, so no partly written file may be left next to the old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.txt")});
    EXPECT_EQ(messages.shownBusy, 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// ---- close

TEST_F(FrmLockTest, ClosingShowsTheMainWindowAndTheNextWindowStartsAfresh)
{
    setDocument(QStringLiteral("12345678BC"));
    lock->txtPassword->setText(QStringLiteral("pw"));
    // Exit shows the main window again; the lock window is only deleted once deferred deletions
    // are handled.
    lock->CmdExit->click();
    EXPECT_TRUE(mainWindow.isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The QPointer is null only after the deferred delete has run.
    EXPECT_TRUE(lock.isNull());

    // A second window shows none of the first one's text or password.
    lock = new frmLock(&mainWindow);
    lock->show();
    EXPECT_TRUE(document().isEmpty());
    EXPECT_TRUE(lock->txtPassword->text().isEmpty());
    EXPECT_EQ(buttons(), (std::array{false, false, false}));
}

// ---- encrypt and decrypt

TEST_F(FrmLockTest, EncryptWithoutPasswordWritesTheCodes)
{
    // Without a password each unit becomes two hex digits: A gives 41, the line break 00, and B
    // 42.
    setDocument(QStringLiteral("A\nB"));
    lock->CmdLock->click();
    EXPECT_EQ(document(), QStringLiteral("410042"));
    expectMessages({
        {QStringLiteral("您没有输入密码!文件将只是转为对应的ASCII编码!"), MessageIcon::Information, lockTitle},
        {QStringLiteral("加密过程用时 "), MessageIcon::Information, QStringLiteral("加密"), true},
        {QStringLiteral("文件加密成功完成!"), MessageIcon::Information, lockTitle},
    });
    // The progress window stands in for this one while the cipher runs.
    ASSERT_EQ(messages.windows.size(), 3u);
    // The first message comes before the cipher, the timing message while only the progress window
    // is up, and the success message after the lock window is back.
    EXPECT_TRUE(messages.windows[0].lock && !messages.windows[0].progress);
    EXPECT_TRUE(!messages.windows[1].lock && messages.windows[1].progress);
    EXPECT_EQ(messages.windows[1].percent, QStringLiteral("100%"));
    EXPECT_TRUE(messages.windows[2].lock && !messages.windows[2].progress);
    // The progress window is gone at the end, and the new text is guessed to be encrypted, so
    // Unlock is on.
    EXPECT_EQ(lock->findChild<frmProgress *>(), nullptr);
    EXPECT_TRUE(lock->isVisible());
    EXPECT_EQ(buttons(), (std::array{true, true, true}));
}

TEST_F(FrmLockTest, EncryptAndDecryptWithPassword)
{
    // MD5("abc") = 900150983cd24fb0d6963f7d28e17f72 (RFC 1321): key digits 9, 0, 0, 1.
    setDocument(QStringLiteral("AB汉"));
    lock->txtPassword->setText(QStringLiteral("abc"));
    lock->CmdLock->click();
    // A's 41 plus the first key digit, 9, gives 4A, while B and the single token for 汉 take the
    // digits 0 and 0 and keep 42 and BABA.
    EXPECT_EQ(document(), QStringLiteral("4A42BABA"));
    expectMessages({
        {QStringLiteral("加密过程用时 "), MessageIcon::Information, QStringLiteral("加密"), true},
        {QStringLiteral("文件加密成功完成!"), MessageIcon::Information, lockTitle},
    });

    messages.shown.clear();
    lock->CmdUnlock->click();
    // Decrypting with the same password gives the original text back.
    EXPECT_EQ(document(), QStringLiteral("AB汉"));
    expectMessages({
        {QStringLiteral("检查过程用时 "), MessageIcon::Information, QStringLiteral("解密"), true},
        {QStringLiteral("文件解密成功完成!"), MessageIcon::Information, lockTitle},
    });
}

TEST_F(FrmLockTest, DecryptWithoutPasswordWarnsFirst)
{
    setDocument(QStringLiteral("410042"));
    lock->CmdUnlock->click();
    // Without a password, 41 00 42 reads back as A, a CR LF and B.
    EXPECT_EQ(lock->documentText(), QStringLiteral("A\r\nB"));
    expectMessages({
        {QStringLiteral("您没有输入密码!文件将以ASCII编码的方式进行转换!"), MessageIcon::Information, lockTitle},
        {QStringLiteral("检查过程用时 "), MessageIcon::Information, QStringLiteral("解密"), true},
        {QStringLiteral("文件解密成功完成!"), MessageIcon::Information, lockTitle},
    });
}

TEST_F(FrmLockTest, EmptyDocumentOnlyShowsTheCommandsError)
{
    // The buttons are turned on by hand because an empty document turns them off; each command
    // then shows only its error and never opens a progress window.
    lock->CmdLock->setEnabled(true);
    lock->CmdLock->click();
    lock->CmdUnlock->setEnabled(true);
    lock->CmdUnlock->click();
    expectMessages({
        {QStringLiteral("你没有打开需要加密的文件,请打开后再按加密按钮!"), MessageIcon::Error, lockTitle},
        {QStringLiteral("你没有打开加密文件,请打开后再按解密按钮!"), MessageIcon::Error, lockTitle},
    });
    EXPECT_EQ(lock->findChild<frmProgress *>(), nullptr);
}

TEST_F(FrmLockTest, DecryptFailsOnAnIllegalCharacterAndSelectsIt)
{
    struct Case {
        QString editorText;
        int selectionStart;
        int selectionEnd;
    };
    // In "4142\r\n41" the CR is the first illegal unit; the editor selects the line break.
    const Case cases[] = {{QStringLiteral("41G2"), 2, 3}, {QStringLiteral("4142\n41"), 4, 5}};
    for (const Case &c : cases) {
        messages.shown.clear();
        messages.windows.clear();
        setDocument(c.editorText);
        // Both texts are guessed to be encrypted, so Unlock can be clicked.
        ASSERT_TRUE(lock->CmdUnlock->isEnabled());
        lock->CmdUnlock->click();
        // The illegal character error comes before the timing and failure messages, and the check
        // time reads 0:00:00.
        expectMessages({
            {QStringLiteral("您没有输入密码!文件将以ASCII编码的方式进行转换!"), MessageIcon::Information, lockTitle},
            {QStringLiteral(
                 "解密文件中有非法字符!请确认该文件是经本软件加密并未被修改,如果不小心修改了,请去掉除了16进制"
                 "字符和百分号已外的字符后再解密!"),
             MessageIcon::Error, lockTitle},
            {QStringLiteral("检查过程用时 0:00:00,解密过程用时 "), MessageIcon::Information, QStringLiteral("解密"),
             true},
            {QStringLiteral("文件解密失败!"), MessageIcon::Error, lockTitle},
        });
        // A failed decryption leaves the text alone and selects the offending unit in the editor.
        EXPECT_EQ(document(), c.editorText);
        EXPECT_EQ(lock->Rtb->textCursor().selectionStart(), c.selectionStart);
        EXPECT_EQ(lock->Rtb->textCursor().selectionEnd(), c.selectionEnd);
        EXPECT_TRUE(lock->CmdUnlock->isEnabled());
        EXPECT_TRUE(lock->isVisible());
        ASSERT_EQ(messages.windows.size(), 4u);
        // The timing message, the third, comes while both the lock and the progress window are
        // shown.
        EXPECT_TRUE(messages.windows[2].lock && messages.windows[2].progress);
    }
}

// MD5("zelvorin") = d9b69e6294354b4f216329745b0cdba4 (md5sum): no two
// neighbouring digits are equal, so once a token is read out of step every
// token after it is read with the wrong digit and comes back different.
const QString zelvorin = QStringLiteral("zelvorin");

TEST_F(FrmLockTest, EncryptAsksBeforeLosingCharactersAndSaysHowMany)
{
    struct Case {
        const char *name;
        QString editorText;
        QString Password;
        QString question;
        QString selected;
    };
    const Case cases[] = {
        // 41 00 42 80: the last token would need four digits.
        {"EuroAtTheEnd", QStringLiteral("A\nB\u20AC"), QString(),
         QStringLiteral("第 5 个字符“\u20AC”(U+20AC)不能加密还原:解密后将有 1 个字符与原文不同。仍然加密吗?"),
         QStringLiteral("\u20AC")},
        // 丂 (81 40) takes the third digit, 11, and 814B reads as the single
        // byte 81 - 11; A and B before it come back, the 15 from it on do not.
        {"ShortText", QStringLiteral("AB丂CDEFG中文测试一二三四五"), zelvorin,
         QStringLiteral("第 3 个字符“丂”(U+4E02)不能加密还原:解密后将有 15 个字符与原文不同。仍然加密吗?"),
         QStringLiteral("丂")},
    };
    for (const Case &c : cases) {
        messages.shown.clear();
        messages.windows.clear();
        setDocument(c.editorText);
        lock->txtPassword->setText(c.Password);
        // No answers are queued, so the fake answers the question with No.
        lock->CmdLock->click(); // the question is answered No
        ASSERT_FALSE(messages.shown.empty()) << c.name;
        // The question is the last message, because answering No stops the command.
        const MessageRequest &question = messages.shown.back();
        EXPECT_EQ(question.text, c.question) << c.name;
        EXPECT_EQ(question.icon, MessageIcon::Question);
        EXPECT_EQ(question.title, lockTitle);
        EXPECT_EQ(question.buttons, MessageButtons::YesNo);
        EXPECT_EQ(question.defaultAnswer, MessageAnswer::No);
        // Asked over this window, the character selected, the trial's progress window gone.
        EXPECT_TRUE(messages.windows.back().lock && !messages.windows.back().progress) << c.name;
        EXPECT_EQ(lock->Rtb->textCursor().selectedText(), c.selected) << c.name;
        // Declining leaves the document as it was.
        EXPECT_EQ(document(), c.editorText) << c.name;
        EXPECT_EQ(lock->findChild<frmProgress *>(), nullptr) << c.name;
    }
}

// The shape of a long document with one character the format cannot carry
// near its start: after Yes and a decryption with the same password, the
// document agrees with the original up to that character and not from it on.
TEST_F(FrmLockTest, ALongDocumentIsToldHowMuchOfItWouldBeLost)
{
    // 97 units of letters with a line break among them, 丂, then letters and line breaks
    // to 24,787 units. 丂 is the 97th token and takes the first digit, 13:
    // 814D reads as the single byte 81 - 13. The letters and line breaks
    // after it keep their two digits under any digit and are read whole, each
    // with the digit after its own: all 24,690 units from 丂 on differ.
    QString text;
    // Counts the letters in the current line; a line break does not count and resets it to 0.
    qsizetype column = 0;
    // Letters run A to Z by index, with a CR LF after 59 letters when at least two units remain
    // and 丂 at index 97.
    while (text.size() < 24'787) {
        if (text.size() == 97) {
            text += u'丂';
        } else if (column == 59 && 24'787 - text.size() >= 2) {
            text += QStringLiteral("\r\n");
            column = 0;
            // Skips the increment so the new line starts at column 0.
            continue;
        } else {
            text += QChar(char16_t(u'A' + text.size() % 26));
        }
        ++column;
    }
    // The editor takes LF breaks; the assertion after it checks that the view turns them back into
    // this CR LF text.
    setDocument(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    ASSERT_EQ(lock->documentText(), text);
    lock->txtPassword->setText(zelvorin);
    // Answer Yes to the question so the encryption goes ahead.
    messages.answers = {MessageAnswer::Yes};
    lock->CmdLock->click();
    ASSERT_FALSE(messages.shown.empty());
    // Index 97 is the 98th character, and 24,787 - 97 gives the 24,690 units that differ.
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("第 98 个字符“丂”(U+4E02)不能加密还原:解密后将有 24,690 个字符与原文不同。仍然加密吗?"));
    EXPECT_EQ(messages.shown.back().text, QStringLiteral("文件加密成功完成!"));

    lock->CmdUnlock->click();
    EXPECT_EQ(messages.shown.back().text, QStringLiteral("文件解密成功完成!"));
    const QString decrypted = lock->documentText();
    EXPECT_EQ(decrypted.left(97), text.left(97));
    EXPECT_NE(decrypted[97], text[97]);
}

// A token that does not read back on its own may still come back with its
// neighbour: 80 43 is read as the pair 80 43, which gives € and C again.
TEST_F(FrmLockTest, EncryptDoesNotAskWhenTheTextComesBackAfterAll)
{
    // € gives 80 and C gives 43, as the expected text shows.
    setDocument(QStringLiteral("A\nB\u20ACC"));
    lock->CmdLock->click();
    EXPECT_EQ(document(), QStringLiteral("4100428043"));
    // No Yes/No question may come up, because the text reads back whole.
    EXPECT_TRUE(std::none_of(messages.shown.begin(), messages.shown.end(),
                             [](const MessageRequest &shown) { return shown.buttons == MessageButtons::YesNo; }));
    lock->CmdUnlock->click();
    EXPECT_EQ(document(), QStringLiteral("A\nB\u20ACC"));
}

// The editor takes a large text for seconds: the busy pointer shows then,
// and is gone again before any message.
TEST_F(FrmLockTest, TheBusyPointerShowsWhileTheEditorTakesATextAndNeverOverAMessage)
{
    std::vector<bool> busyWhileChanging;
    // Records at each change of the editor's contents whether the wait pointer is showing.
    QObject::connect(lock->Rtb->document(), &QTextDocument::contentsChanged, lock, [&] {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        busyWhileChanging.push_back(cursor && cursor->shape() == Qt::WaitCursor);
    });
    const QString path = writeFile("a.txt", "AB\r\nC");
    dialogs.openNames.push_back(path);
    lock->CmdUnlockOpen->click();
    lock->CmdLock->click();
    lock->CmdUnlock->click();
    EXPECT_EQ(lock->documentText(), QStringLiteral("AB\r\nC"));
    ASSERT_FALSE(busyWhileChanging.empty());
    // Every change, from open, encrypt and decrypt alike, happened under the wait pointer.
    EXPECT_EQ(std::count(busyWhileChanging.begin(), busyWhileChanging.end(), false), 0);
    // Two messages per command come from the cipher and its success, and the third from the
    // missing password.
    EXPECT_EQ(messages.shown.size(), 6u); // each command: no password, the cipher's times, success
    EXPECT_EQ(messages.shownBusy, 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// ---- progress

TEST_F(FrmLockTest, ProgressShowsPercentageAndRemainingTime)
{
    struct Case {
        float x;
        float Max;
        const char *percent;
    };
    // The percentages round halves to even: 1/200 gives 0.5 and so 0%, 3/200 gives 1.5 and so 2%,
    // 5/200 gives 2.5 and so 2%, 1/8 gives 12.5 and so 12%, and 3/8 gives 37.5 and so 38%.
    const Case cases[] = {{1, 200, "0%"}, {3, 200, "2%"}, {5, 200, "2%"}, {1, 8, "12%"}, {3, 8, "38%"}};
    for (const Case &c : cases) {
        // Start times are in days, as currentDays() gives them; the progress window is made on the
        // first call.
        lock->Progress(c.x, c.Max, currentDays());
        EXPECT_EQ(lock->progressWindow()->LabPercent->text(), QString::fromLatin1(c.percent)) << c.x << "/" << c.Max;
    }

    // Ten seconds expressed as a fraction of a day.
    const double tenSecondsAgo = currentDays() - 10.0 / 86400.0;
    // The bar's maximum, so its value can be compared with the count directly.
    lock->setProgressMaximum(200);
    lock->Progress(100, 200, tenSecondsAgo);
    frmProgress *progress = lock->progressWindow();
    // Ten seconds for half the work leaves ten seconds more, which is the time shown.
    EXPECT_EQ(progress->LabTime->text(), QStringLiteral("0:00:10"));
    EXPECT_EQ(progress->LabNow->text(), QStringLiteral("100"));
    EXPECT_EQ(progress->LabTotal->text(), QStringLiteral("200"));
    EXPECT_EQ(progress->ProgressBar->value(), 100);

    lock->Progress(200, 200, tenSecondsAgo);
    EXPECT_EQ(progress->LabPercent->text(), QStringLiteral("100%"));
    // Once all the work is done, no time is left.
    EXPECT_EQ(progress->LabTime->text(), QStringLiteral("0:00:00"));
    EXPECT_EQ(progress->ProgressBar->value(), 200);
}

} // namespace
