/*
 * Checks how the main window starts: with no settings file, with the example line, and with
 * one-line settings files of sixteen space-separated fields. Those fields set the background kind
 * and picture, the icon interval, three separators, topmost, the split option and eight box
 * colours. Each test writes a file through the fixture, calls start() or startActive(), then
 * inspects the window's fields, the recorded message boxes and the fake topmost switch. A valid
 * line shows no message and keeps its file. An invalid or unreadable file gives exactly one error
 * message and is deleted, while the window still opens.
 */
#include "mainwin/textbox.h"
#include "mainwin/topmostcheck.h"
#include "mainwinfixture.h"
#include "ui/colors.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <sys/stat.h>

namespace zelvorin::test {
namespace {

// The exact text the fallback's error message must carry; it is compared verbatim against the
// first recorded message in each invalid-file case.
const QString InvalidFileText = QStringLiteral("配置文件TXT2CODE.ini非法,该文件将被删除!设置将恢复到默认设置.");

bool sameImage(const QPixmap &a, const QPixmap &b)
{
    // A null first pixmap never matches, even against a null second one. Both sides are converted
    // to ARGB32 first, so a difference in pixel format alone does not count as a different
    // picture.
    return !a.isNull() &&
           a.toImage().convertToFormat(QImage::Format_ARGB32) == b.toImage().convertToFormat(QImage::Format_ARGB32);
}

bool showsBackground(const frmVantrel &w, int n)
{
    // True when the background label shows built-in background number n from istBack, compared
    // pixel by pixel.
    return sameImage(w.ImgBack->pixmap(), w.istBack.picture(n));
}

// The box colours as 0x00BBGGRR numbers: back, text of TxtAsc, TxtNumH, TxtNumD, TxtUni.
std::vector<qint32> boxColors(const frmVantrel &w)
{
    std::vector<qint32> colors;
    // Pairs come out box by box, so index 2k is the back colour and 2k+1 the text colour of the
    // k-th box. Fields nine to sixteen of a settings line fill the same slots in the same order,
    // as the ColourOutOfRange and FifteenFields cases show.
    for (const QWidget *box : {w.TxtAsc, w.TxtNumH, w.TxtNumD, w.TxtUni}) {
        colors.push_back(numberFromColor(backColor(box)));
        colors.push_back(numberFromColor(foreColor(box)));
    }
    return colors;
}

// The design colours of the four boxes.
const std::vector<qint32> DesignColors = {0xFFC0C0, 0xFF0000, 0xFF8080, 0x00FF00,
                                          0xFF0000, 0xFFFFFF, 0xC00000, 0x80C0FF};

// The state after a start that applied no settings, or after the fallback. It expects background
// kind 1 with built-in picture 2, separators %, comma and comma, topmost and split option 0, a
// running 1000 ms icon timer, a hidden progress bar and the design colours. PicPath and IconSpeed
// are left to each test because the no-file and example-line starts differ there.
void expectDefaults(const frmVantrel &w)
{
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Zelvorin v2.3.2"));
    EXPECT_EQ(w.LabVer->text(), QStringLiteral("版本 2.03.0002"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.ProgressBar->isVisible());
    EXPECT_TRUE(showsBackground(w, 2));
    EXPECT_EQ(w.PicStyle, 1);
    EXPECT_EQ(w.SignNumH, QStringLiteral("%"));
    EXPECT_EQ(w.SignNumD, QStringLiteral(","));
    EXPECT_EQ(w.SignUni, QStringLiteral(","));
    EXPECT_EQ(w.SetTop, 0);
    EXPECT_EQ(w.SetNumH, 0);
    EXPECT_EQ(w.CheckTop->value(), 0);
    EXPECT_EQ(w.timIcon->interval(), 1000);
    EXPECT_TRUE(w.timIcon->isActive());
    EXPECT_EQ(boxColors(w), DesignColors);
}

// Without a file nothing is reported, topmost is never touched and no file is created. IconSpeed
// stays 0 although the timer runs at 1000 ms, and the character box has focus with the convert
// button as default.
TEST_F(MainWindowTest, StartsWithDefaultsWithoutSettingsFile)
{
    frmVantrel &w = startActive();
    expectDefaults(w);
    EXPECT_EQ(w.PicPath, QStringLiteral("2"));
    EXPECT_EQ(w.IconSpeed, 0);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(topmost.calls.empty());
    EXPECT_TRUE(w.TxtAsc->hasFocus());
    EXPECT_TRUE(w.CmdTxt2Code->isDefault());
    EXPECT_FALSE(settingsFilePresent());
}

// The example line is valid and reproduces the defaults. It also fills the temporary copies
// PicStyleTemp and PicPathTemp and sets IconSpeed to 1000, and the file stays where it is.
TEST_F(MainWindowTest, ExampleSettingsLineGivesTheDefaults)
{
    writeSettings(ExampleLine);
    frmVantrel &w = start();
    expectDefaults(w);
    EXPECT_EQ(w.PicPath, QStringLiteral("2"));
    EXPECT_EQ(w.PicStyleTemp, 1);
    EXPECT_EQ(w.PicPathTemp, QStringLiteral("2"));
    EXPECT_EQ(w.IconSpeed, 1000);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(settingsFilePresent());
    // Enter converts from the start, even before the window is activated.
    EXPECT_TRUE(w.CmdTxt2Code->isDefault());
}

TEST_F(MainWindowTest, SettingsFileNameIgnoresLetterCase)
{
    // The file is written under a mixed-case name. One message and the file's removal show that it
    // was found and read: its picture path names a file that does not exist.
    writeSettings("2 " + QFile::encodeName(path(QStringLiteral("none.jpg"))) + " 1000 37 44 44 0 0 1 2 3 4 5 6 7 8",
                  QStringLiteral("Txt2Code.ini"));
    frmVantrel &w = start();
    // The picture file is missing: the file is invalid and deleted under its own name.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_FALSE(settingsFilePresent());
    EXPECT_TRUE(showsBackground(w, 2));
}

TEST_F(MainWindowTest, PictureFileBecomesTheBackground)
{
    // Kind 2 takes field two as a picture file name in code page 936, next to the settings file;
    // the saved 8x8 red picture must come back unchanged.
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path(QStringLiteral("红.png"))));
    QByteArray line = "2 ";
    line += QByteArray("\xBA\xEC.png"); // 红 in code page 936
    line += " 1000 37 44 44 0 0 16761024 16711680 16744576 65280 16711680 16777215 12582912 8438015";
    writeSettings(line);
    frmVantrel &w = start();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(w.PicStyle, 2);
    EXPECT_EQ(w.PicPath, QStringLiteral("红.png"));
    EXPECT_TRUE(sameImage(w.ImgBack->pixmap(), picture));
}

// One parameter case: the name given to the generated test, the settings line written verbatim,
// and extra checks run on the started window and the fake topmost switch.
struct ValidLine {
    const char *name;
    QByteArray line;
    std::function<void(const frmVantrel &, const FakeTopmost &)> check;
};

class ValidSettingsTest : public MainWindowTest, public ::testing::WithParamInterface<ValidLine> {};

TEST_P(ValidSettingsTest, IsAppliedAndKept)
{
    // Every valid line must show no message, keep its file and leave the window visible before the
    // case's own checks run.
    writeSettings(GetParam().line);
    frmVantrel &w = start();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(settingsFilePresent());
    EXPECT_TRUE(w.isVisible());
    GetParam().check(w, topmost);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ValidSettingsTest,
    ::testing::Values(
        ValidLine{"ExtraSpaces",
                  "   1  2 1000  37 44 44 0 0 16761024 16711680 16744576 65280 16711680 16777215 12582912 8438015  ",
                  [](const frmVantrel &w, const FakeTopmost &) {
                      // Leading, trailing and doubled spaces between fields are accepted and the
                      // values match the defaults.
                      expectDefaults(w);
                      EXPECT_EQ(w.IconSpeed, 1000);
                  }},
        ValidLine{"TopmostAtStart", "3 0 1000 37 44 44 1 0 0 0 0 0 0 0 0 0",
                  [](const frmVantrel &w, const FakeTopmost &fake) {
                      // Kind 3 shows no picture, and topmost 1 at start switches topmost on
                      // through the fake.
                      EXPECT_EQ(w.CheckTop->value(), 1);
                      EXPECT_EQ(fake.stateOf(&w), std::optional<bool>(true));
                      EXPECT_TRUE(w.ImgBack->pixmap().isNull());
                      // Colour fields of 0 are applied as they stand, to all eight slots.
                      EXPECT_EQ(boxColors(w), std::vector<qint32>(8, 0));
                  }},
        ValidLine{"GreyedTopmostActsAsTicked", "1 3 1000 37 44 44 2 2 0 0 0 0 0 0 0 0",
                  [](const frmVantrel &w, const FakeTopmost &fake) {
                      // Value 2 stays in the check box yet turns topmost on, as a ticked box
                      // would.
                      EXPECT_EQ(w.CheckTop->value(), 2);
                      EXPECT_EQ(fake.stateOf(&w), std::optional<bool>(true));
                      EXPECT_EQ(w.SetNumH, 2);
                      EXPECT_TRUE(showsBackground(w, 3));
                  }},
        ValidLine{"BackgroundKindFourShowsNoPicture", "4 x 1 37 44 44 0 1 0 0 0 0 0 0 0 0",
                  [](const frmVantrel &w, const FakeTopmost &fake) {
                      // With kind 4 the non-numeric field two is not refused, and an interval of 1
                      // is accepted. Topmost 0 at start leaves the switch untouched, so stateOf
                      // has no value.
                      EXPECT_EQ(w.PicStyle, 4);
                      EXPECT_TRUE(w.ImgBack->pixmap().isNull());
                      EXPECT_EQ(w.timIcon->interval(), 1);
                      EXPECT_FALSE(fake.stateOf(&w).has_value());
                  }},
        ValidLine{"FullWidthCommaSeparator", "1 1 2000 -23636 35 -23636 0 0 0 0 0 0 0 0 0 16777215",
                  [](const frmVantrel &w, const FakeTopmost &) {
                      // -23636 is A3 AC, the full-width comma, in code page 936.
                      EXPECT_EQ(w.SignNumH, QStringLiteral("，"));
                      // 35 in field five gives '#', so the separator fields are character codes.
                      // The negative value is a two-byte code read as a signed 16-bit number:
                      // 0xA3AC is 41900, and 41900 - 65536 = -23636.
                      EXPECT_EQ(w.SignNumD, QStringLiteral("#"));
                      EXPECT_EQ(w.SignUni, QStringLiteral("，"));
                      EXPECT_EQ(w.timIcon->interval(), 2000);
                      EXPECT_TRUE(showsBackground(w, 1));
                      EXPECT_EQ(numberFromColor(foreColor(w.TxtUni)), 0xFFFFFF);
                  }}),
    [](const ::testing::TestParamInfo<ValidLine> &info) { return std::string(info.param.name); });

// Same shape as ValidLine; the check runs after the common fallback checks.
struct InvalidLine {
    const char *name;
    QByteArray line;
    std::function<void(const frmVantrel &, const FakeTopmost &)> check;
};

class InvalidSettingsTest : public MainWindowTest, public ::testing::WithParamInterface<InvalidLine> {};

// Whatever failed, the fallback reports it, deletes the file and puts back
// the separators, the background and its kind; the rest stays as applied.
TEST_P(InvalidSettingsTest, FallsBackAndDeletesTheFile)
{
    writeSettings(GetParam().line);
    frmVantrel &w = start();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, InvalidFileText);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("配置文件错误"));
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_FALSE(settingsFilePresent());
    EXPECT_TRUE(w.isVisible());
    // ends stays 0: an invalid file never ends the program.
    EXPECT_EQ(ends, 0);
    // These five checks are the fixed result of the fallback, whichever field failed.
    EXPECT_EQ(w.SignNumH, QStringLiteral("%"));
    EXPECT_EQ(w.SignNumD, QStringLiteral(","));
    EXPECT_EQ(w.SignUni, QStringLiteral(","));
    EXPECT_EQ(w.PicStyle, 1);
    EXPECT_TRUE(showsBackground(w, 2));
    GetParam().check(w, topmost);
}

// For lines refused before the interval, topmost or colours take effect: the timer stays at 1000,
// topmost is never set and the colours keep their design.
const auto untouched = [](const frmVantrel &w, const FakeTopmost &fake) {
    EXPECT_EQ(w.timIcon->interval(), 1000);
    EXPECT_FALSE(fake.stateOf(&w).has_value());
    EXPECT_EQ(boxColors(w), DesignColors);
};

// Untouched cases cover a wrong field count, a comma inside a number, an empty file, kind 0, and
// intervals of 0, -5 and non-numeric text. They also cover separator code 32768, picture number 4
// and topmost 3. Intervals of 2001 and 2500 are applied yet refused. Split option 3 keeps its
// interval, and colours are applied up to the first bad one.
INSTANTIATE_TEST_SUITE_P(
    Lines, InvalidSettingsTest,
    ::testing::Values(InvalidLine{"SeventeenFields", "1 2 1000 37 44 44 1 0 0 0 0 0 0 0 0 0 0", untouched},
                      InvalidLine{"Comma", "1 2 1000 37 44,44 1 0 0 0 0 0 0 0 0 0", untouched},
                      InvalidLine{"EmptyFile", "", untouched},
                      InvalidLine{"KindZero", "0 2 1000 37 44 44 1 0 0 0 0 0 0 0 0 0", untouched},
                      InvalidLine{"IntervalZero", "1 2 0 37 44 44 1 0 0 0 0 0 0 0 0 0", untouched},
                      InvalidLine{"NotANumber", "1 2 1e3x 37 44 44 0 0 0 0 0 0 0 0 0 0", untouched},
                      InvalidLine{"SeparatorOutOfRange", "1 2 1000 32768 44 44 0 0 0 0 0 0 0 0 0 0", untouched},
                      InvalidLine{"PictureNumberFour", "1 4 1000 35 35 35 1 0 0 0 0 0 0 0 0 0",
                                  [](const frmVantrel &w, const FakeTopmost &fake) {
                                      // The record names the picture shown, not the refused one.
                                      EXPECT_EQ(w.PicPath, QStringLiteral("2"));
                                      untouched(w, fake);
                                  }},
                      InvalidLine{
                          "Interval2001", "1 2 2001 37 44 44 0 0 0 0 0 0 0 0 0 0",
                          [](const frmVantrel &w, const FakeTopmost &) { EXPECT_EQ(w.timIcon->interval(), 2001); }},
                      InvalidLine{"Interval2500KeepsTopmostAndInterval", "3 0 2500 37 44 44 1 0 0 0 0 0 0 0 0 0",
                                  [](const frmVantrel &w, const FakeTopmost &fake) {
                                      // The 2500 interval and, from kind 3 with topmost 1, the
                                      // topmost state stay in force; only separators, background
                                      // and kind are put back.
                                      EXPECT_EQ(w.timIcon->interval(), 2500);
                                      EXPECT_EQ(fake.stateOf(&w), std::optional<bool>(true));
                                      EXPECT_EQ(boxColors(w), DesignColors);
                                  }},
                      InvalidLine{"NegativeInterval", "1 2 -5 37 44 44 0 0 0 0 0 0 0 0 0 0", untouched},
                      InvalidLine{"TopmostThree", "1 2 1000 37 44 44 3 0 0 0 0 0 0 0 0 0", untouched},
                      InvalidLine{"SplitOptionThree", "1 2 1500 37 44 44 0 3 0 0 0 0 0 0 0 0",
                                  [](const frmVantrel &w, const FakeTopmost &) {
                                      EXPECT_EQ(w.timIcon->interval(), 1500);
                                      EXPECT_EQ(boxColors(w), DesignColors);
                                  }},
                      InvalidLine{"ColourOutOfRange", "1 2 1000 37 44 44 0 0 0 0 16777216 0 0 0 0 0",
                                  [](const frmVantrel &w, const FakeTopmost &) {
                                      // The first two colour fields, both 0, were applied.
                                      // 16777216, one past 0xFFFFFF, in the third field leaves
                                      // TxtNumH's design back colour.
                                      EXPECT_EQ(numberFromColor(backColor(w.TxtAsc)), 0);
                                      EXPECT_EQ(numberFromColor(backColor(w.TxtNumH)), 0xFF8080);
                                  }},
                      InvalidLine{"FifteenFields", "1 2 1200 35 35 35 1 1 1 2 3 4 5 6 7",
                                  [](const frmVantrel &w, const FakeTopmost &fake) {
                                      // Everything up to the fifteenth field stays in force.
                                      EXPECT_EQ(w.timIcon->interval(), 1200);
                                      // Field seven (topmost 1) and field eight (split option 1)
                                      // were applied before the missing sixteenth field was
                                      // noticed.
                                      EXPECT_EQ(fake.stateOf(&w), std::optional<bool>(true));
                                      EXPECT_EQ(w.SetNumH, 1);
                                      // The seven colours given fill the first seven slots; the
                                      // eighth keeps its design value.
                                      EXPECT_EQ(boxColors(w), (std::vector<qint32>{1, 2, 3, 4, 5, 6, 7, 0x80C0FF}));
                                  }}),
    [](const ::testing::TestParamInfo<InvalidLine> &info) { return std::string(info.param.name); });

// The start-up messages centre on the window, which is still hidden then; it
// is already in the middle of the screen, and so are they.
TEST_F(MainWindowTest, StartUpMessageFindsTheWindowCentred)
{
    // Records the centre of the parent widget at the moment a message is asked for, then lets the
    // normal fake record the message.
    struct Recorder : FakeMessageBoxes {
        MessageAnswer ask(QWidget *parent, const MessageRequest &request) override
        {
            centre = parent->geometry().center();
            return FakeMessageBoxes::ask(parent, request);
        }
        QPoint centre;
    } recorder;
    // Kind 0 makes the file invalid, so exactly one message is asked for during start.
    writeSettings("0 2 1000 37 44 44 0 0 0 0 0 0 0 0 0 0");
    frmVantrel &w = start();
    ASSERT_EQ(recorder.shown.size(), 1u);
    // A tolerance of 2 in Manhattan distance allows for integer rounding of the two centres.
    EXPECT_LE((recorder.centre - w.screen()->availableGeometry().center()).manhattanLength(), 2);
}

TEST_F(MainWindowTest, InvalidFileStartsWithDefaultsNextTime)
{
    // The first start deletes the invalid file. The window is then destroyed and the messages
    // cleared, so the second start must find no file and report nothing.
    writeSettings("0 2 1000 37 44 44 0 0 0 0 0 0 0 0 0 0");
    start();
    window.reset();
    messages.shown.clear();
    expectDefaults(start());
    EXPECT_TRUE(messages.shown.empty());
}

// Anything named like the settings file that is no regular file of a line's
// length is an invalid file: reported, removed, and the window starts.
TEST_F(MainWindowTest, UnreadableSettingsFileFallsBack)
{
    // Each case puts something other than a short regular file under the upper-case settings name.
    // The cases are a FIFO, a symbolic link to /dev/zero, and a file whose valid first line is
    // followed by MaxSettingsFileBytes newlines.
    const struct {
        const char *name;
        std::function<void(const QString &)> make;
    } cases[] = {
        {"fifo", [](const QString &file) { ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0600), 0); }},
        {"link to /dev/zero", [](const QString &file) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), file)); }},
        {"oversized",
         [](const QString &file) {
             QFile big(file);
             ASSERT_TRUE(big.open(QIODevice::WriteOnly));
             big.write(ExampleLine + "\r\n" + QByteArray(MaxSettingsFileBytes, '\n'));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so that each case must add exactly one message of its own.
        messages.shown.clear();
        c.make(path(QStringLiteral("TXT2CODE.ini")));
        frmVantrel &w = start();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, InvalidFileText);
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("TXT2CODE.ini"))));
        // QFileInfo::exists follows symbolic links, so a link left behind with a missing target
        // would pass the first check; isSymLink looks at the link itself.
        EXPECT_FALSE(QFileInfo(path(QStringLiteral("TXT2CODE.ini"))).isSymLink());
        EXPECT_TRUE(w.isVisible());
        expectDefaults(w);
    }
}

TEST_F(MainWindowTest, FallbackDeletesOnlyTheFileItRead)
{
    // Two files differ only in letter case. The upper-case one is invalid and is the one read, so
    // it alone is deleted and the valid lower-case file is left.
    writeSettings("0 2 1000 37 44 44 0 0 0 0 0 0 0 0 0 0");
    writeSettings(ExampleLine, QStringLiteral("txt2code.ini"));
    start();
    ASSERT_EQ(messages.shown.size(), 1u);
    // QDir::Files lists regular files only, so this is the whole set of files left in the
    // directory.
    EXPECT_EQ(QDir(path(QString())).entryList(QDir::Files), QStringList{QStringLiteral("txt2code.ini")});
}

TEST_F(MainWindowTest, ExitButtonAndCloseBoxEndTheProgram)
{
    frmVantrel &w = start();
    w.CmdExit->click();
    // ends counts requests to end the program: one from the exit button, one more from closing the
    // window.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(w.CmdExit->toolTip(), QStringLiteral("退出Zelvorin"));
    w.close();
    EXPECT_EQ(ends, 2);
}

} // namespace
} // namespace zelvorin::test
