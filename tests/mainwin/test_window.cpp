/*
 * Tests the running main window: its controls against the design, the layout that follows the
 * window size in twips, and the animated icon. It also covers conversion between the character box
 * and the three code boxes, the separator/space toggle, clear, per-box key filters, the topmost
 * check box, and behaviour while a dialog disables the window. Helpers convert between pixels and
 * twips, type characters as key events, and grab the window to find where text is drawn. Tests
 * start through the fixture, then drive widgets directly, setting fields such as SignNumH or
 * SetNumH in place to reach further cases.
 */
#include "mainwin/textbox.h"
#include "mainwin/topmostcheck.h"
#include "mainwinfixture.h"
#include "ui/fittedlabel.h"
#include "ui/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <vector>

namespace zelvorin::test {
namespace {

// Types text as keys, one code unit at a time (QTest::keyClicks takes ASCII only).
void type(QWidget *box, const QString &text)
{
    for (const QChar unit : text) {
        // Each UTF-16 unit becomes one key click whose text carries the character. Only backspace
        // gets a real key code, so the filters judge every other unit by its text alone.
        const Qt::Key key = unit == u'\b' ? Qt::Key_Backspace : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, box, key, QString(unit), Qt::NoModifier);
    }
}

void pressEnter(QWidget *box)
{
    QTest::keyClick(box, Qt::Key_Return);
}

// ---- layout ------------------------------------------------------------

double twips(int pixels)
{
    return pixelsToTwips(pixels);
}

int pixels(double twips)
{
    // twipsToPixels(1440) is the pixel count of one inch, so this scales and rounds. At 96 pixels
    // per inch, 375 twips give qRound(375 * 96 / 1440) = 25 pixels.
    return qRound(twips * twipsToPixels(1440) / 1440.0);
}

// ---- controls as designed ----------------------------------------------

// A colour number as the platform writes it, 0x00BBGGRR: red in the lowest byte.
QColor bgr(int number)
{
    // For example 0xFF8080 gives red 0x80, green 0x80 and blue 0xFF.
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

// One control's expected text, tool tip, colours and height. Empty text and tip are compared too,
// so a control must have none where the case gives none.
struct DesignCase {
    const char *name;
    QString text;
    QString tip;
    int back;   // -1: not set
    int fore;   // -1: not set
    int height; // twips
};

// The exact text Label4 must show, checked against the design and again after the usage-text
// test's resizes.
const QString Usage = QStringLiteral(
    "    使用方法：在“字符”文本框输入字或字符，点击“↓↓”转为16和10进制；16进制文本框中按“%+X”或“(空格)+X”的格式输入，"
    "点击“↑”转为字符；10进制文本框中按“(逗号)+X”或“(空格)+X”的格式输入，点击“↑”转为字符；Unicode文本框中按“(逗号)+X”"
    "或“(空格)+X”的格式输入。");

// Captions, tool tips, colours and heights of the controls as the window's design gives them.
const DesignCase Design[] = {
    {"TxtAsc", "", "", 0xFFC0C0, 0xFF0000, 375},
    {"TxtNumH", "", "", 0xFF8080, 0x00FF00, 375},
    {"TxtNumD", "", "", 0xFF0000, 0xFFFFFF, 375},
    {"TxtUni", "", "", 0xC00000, 0x80C0FF, 375},
    {"CmdTxt2Code", "↓↓", "将字符转为各种编码", 0xFFC0FF, -1, 375},
    {"CmdNumH2ASC", "↑", "将16进制ASCII码转为字符", 0xFFC0FF, -1, 375},
    {"CmdNumD2ASC", "↑", "将10进制ASCII码转为字符", 0xFFC0FF, -1, 375},
    {"CmdUni2Asc", "↑", "将Unicode码转为字符", 0xFFC0FF, -1, 375},
    {"CmdClear", "清空", "清空", 0x80FF80, -1, 375},
    {"CmdConvert", "分隔符→空格", "将分隔符转为空格", 0x8080FF, -1, 375},
    {"CmdAbout", "", "关于", 0xFF80FF, -1, 495},
    {"CmdExit", "", "退出Zelvorin", 0x00C0C0, -1, 495},
    {"CmdLock", "文件加密", "进入文件加密模块", 0x80FFFF, -1, 375},
    {"cmdOptions", "选项", "", 0xFFFFC0, -1, 375},
    {"CheckTop", "", "使本软件始终在最前面", 0xC000C0, -1, 300},
    {"Label1", "字符", "", -1, 0xC00000, 255},
    {"Label2", "16进制", "", -1, 0x0000FF, 255},
    {"Label3", "10进制", "", -1, 0x00FFFF, 255},
    {"Label6", "Unicode", "", -1, 0xC0FFFF, 255},
    {"Label4", Usage, "", -1, 0xFF8080, 975},
    {"Label5", "输入的分隔符是半角字符", "", -1, 0x0000C0, 255},
    {"Label7", "使本软件始终在最前面", "", -1, 0x0080FF, 255},
    {"LabVer", "版本 2.03.0002", "", -1, 0x80FF80, 255},
};

QString textOf(const QWidget *control)
{
    // Text of a label, a button, or failing both a TextBox; the design table names controls of
    // these three kinds only.
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    return qobject_cast<const TextBox *>(control)->text();
}

TEST_F(MainWindowTest, ControlsShowTheirDesign)
{
    frmVantrel &w = start();
    // The window's own back colour is checked first, then each control found by its object name.
    EXPECT_EQ(w.palette().color(QPalette::Window), bgr(0xFF8080));
    for (const DesignCase &c : Design) {
        SCOPED_TRACE(c.name);
        const auto *control = w.findChild<QWidget *>(QLatin1String(c.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(textOf(control), c.text);
        EXPECT_EQ(control->toolTip(), c.tip);
        EXPECT_EQ(control->height(), pixels(c.height));
        // Text boxes carry their colours in the Base and Text roles, the other controls in Button
        // and WindowText; a field of -1 skips that check.
        const bool box = qobject_cast<const TextBox *>(control) != nullptr;
        if (c.back >= 0) {
            EXPECT_EQ(control->palette().color(box ? QPalette::Base : QPalette::Button), bgr(c.back));
        }
        if (c.fore >= 0) {
            EXPECT_EQ(control->palette().color(box ? QPalette::Text : QPalette::WindowText), bgr(c.fore));
        }
        if (const auto *label = qobject_cast<const QLabel *>(control)) {
            // Labels must not fill their own background, so the background picture shows behind
            // their text, and they align to the top.
            EXPECT_FALSE(label->autoFillBackground());
            EXPECT_TRUE(label->alignment() & Qt::AlignTop);
        }
    }
    EXPECT_TRUE(w.LabVer->alignment() & Qt::AlignRight);
    EXPECT_TRUE(w.Label4->wordWrap());
    // The places the layout never changes.
    EXPECT_EQ(w.Label4->pos(), QPoint(pixels(1080), pixels(240)));
    EXPECT_EQ(w.LabVer->y(), 0);
    EXPECT_EQ(w.CmdTxt2Code->y(), pixels(1560));
    EXPECT_EQ(w.CheckTop->y(), pixels(1080));
    EXPECT_EQ(w.Label5->y(), pixels(1155));
    EXPECT_EQ(w.Label7->y(), pixels(1155));
    // The left column: these three start at x 0 whatever the layout does.
    for (const QWidget *control : {static_cast<QWidget *>(w.CmdLock), static_cast<QWidget *>(w.cmdOptions),
                                   static_cast<QWidget *>(w.ProgressBar)})
        EXPECT_EQ(control->x(), 0);
    for (const QWidget *control : {w.Label2, w.Label3, w.Label6})
        EXPECT_EQ(control->x(), pixels(240));
    // The picture buttons keep fixed icon sizes, 32 for About and 22 for Exit.
    EXPECT_EQ(w.CmdAbout->iconSize(), QSize(32, 32));
    EXPECT_EQ(w.CmdExit->iconSize(), QSize(22, 22));
}

// Adds resizing and the frame's outer size in twips; the layout rules are stated against the outer
// frame, not the client area.
class LayoutTest : public MainWindowTest {
protected:
    frmVantrel &resized(int width, int height)
    {
        // Works on the fixture's current window, so start() must have run first.
        frmVantrel &w = *window;
        w.resize(width, height);
        return w;
    }
    double outerWidth() const { return twips(window->frameGeometry().width()); }
    double outerHeight() const { return twips(window->frameGeometry().height()); }
};

TEST_F(LayoutTest, FollowsTheWindowSize)
{
    start();
    frmVantrel &w = resized(600, 420);
    // W and H are the outer size in twips, and T is the character box's top, from which the lower
    // rows are spread.
    const double W = outerWidth();
    const double H = outerHeight();
    const double T = twips(w.TxtAsc->y());
    EXPECT_EQ(w.ImgBack->geometry(), QRect(0, 0, pixels(W), pixels(H)));
    for (const QWidget *box : {w.TxtAsc, w.TxtNumH, w.TxtNumD, w.TxtUni}) {
        EXPECT_EQ(box->width(), pixels(W - 2400));
        EXPECT_EQ(box->x(), pixels(960));
    }
    for (const QWidget *button : {w.CmdTxt2Code, w.CmdNumH2ASC, w.CmdNumD2ASC, w.CmdUni2Asc})
        EXPECT_EQ(button->x(), pixels(W - 1100));
    // Rows below the character box step by sevenths of H - T. With T = 1560 and H = 6460 the step
    // is 700 twips, so TxtNumH sits at 2260 and CmdConvert at 5060.
    EXPECT_EQ(w.TxtNumH->y(), pixels(T + (H - T) * 1 / 7));
    EXPECT_EQ(w.TxtNumD->y(), pixels(T + (H - T) * 2 / 7));
    EXPECT_EQ(w.TxtUni->y(), pixels(T + (H - T) * 3 / 7));
    EXPECT_EQ(w.CmdUni2Asc->y(), w.TxtUni->y());
    EXPECT_EQ(w.CmdClear->y(), pixels(T + (H - T) * 4 / 7));
    EXPECT_EQ(w.CmdConvert->y(), pixels(T + (H - T) * 5 / 7));
    // CmdLock stays 500 twips above the bottom edge, and cmdOptions sits directly on top of it.
    EXPECT_EQ(w.CmdLock->y(), pixels(H - twips(w.CmdLock->height()) - 500));
    EXPECT_EQ(w.cmdOptions->y() + w.cmdOptions->height(), w.CmdLock->y());
    EXPECT_EQ(w.ProgressBar->width(), pixels(W));
    EXPECT_EQ(w.Label4->width(), pixels(W - 2 * 1080));
    // CheckTop is centred; CmdAbout and CmdExit hang off CmdClear, 1200 twips to its left and 2040
    // to its right.
    EXPECT_EQ(w.CheckTop->x(), pixels((W - twips(w.CheckTop->width())) / 2));
    EXPECT_EQ(w.CmdAbout->x(), pixels(twips(w.CmdClear->x()) - 1200));
    EXPECT_EQ(w.CmdExit->x(), pixels(twips(w.CmdClear->x()) + 2040));
    EXPECT_EQ(w.CmdExit->y(), w.CmdAbout->y());
    EXPECT_EQ(w.Label3->y(), pixels(twips(w.TxtNumD->y()) + 40));
    // The character box and its label never move.
    EXPECT_EQ(w.TxtAsc->pos(), QPoint(pixels(960), pixels(1560)));
    EXPECT_EQ(w.Label1->pos(), QPoint(pixels(360), pixels(1680)));
}

TEST_F(LayoutTest, WideningBy720TwipsMovesRightAndCentredControls)
{
    start();
    frmVantrel &w = resized(600, 420);
    const int boxWidth = w.TxtNumD->width();
    const int arrowLeft = w.CmdNumD2ASC->x();
    const int verLeft = w.LabVer->x();
    const int clearLeft = w.CmdClear->x();
    const int label7Left = w.Label7->x();
    const int barWidth = w.ProgressBar->width();
    const int usageWidth = w.Label4->width();
    resized(600 + pixels(720), 420);
    EXPECT_EQ(w.TxtNumD->width(), boxWidth + pixels(720));
    EXPECT_EQ(w.ProgressBar->width(), barWidth + pixels(720));
    EXPECT_EQ(w.Label4->width(), usageWidth + pixels(720));
    EXPECT_EQ(w.CmdNumD2ASC->x(), arrowLeft + pixels(720));
    EXPECT_EQ(w.LabVer->x(), verLeft + pixels(720));
    EXPECT_EQ(w.CmdClear->x(), clearLeft + pixels(360));
    EXPECT_EQ(w.Label7->x(), label7Left + pixels(360));
}

TEST_F(LayoutTest, BelowMinimumWidthOnlyTheBackgroundFollows)
{
    start();
    frmVantrel &w = resized(600, 420);
    const QRect box = w.TxtUni->geometry();
    const QRect arrow = w.CmdUni2Asc->geometry();
    const QRect clear = w.CmdClear->geometry();
    // pixels(2250) is below the layout's minimum width, so only the background follows and the
    // other controls keep their 600x420 geometry.
    resized(pixels(2250), 300);
    EXPECT_EQ(w.ImgBack->size(), QSize(pixels(outerWidth()), pixels(outerHeight())));
    EXPECT_EQ(w.TxtUni->geometry(), box);
    EXPECT_EQ(w.CmdUni2Asc->geometry(), arrow);
    EXPECT_EQ(w.CmdClear->geometry(), clear);
    // Back above the minimum, the width rules apply again.
    resized(500, 400);
    EXPECT_EQ(w.TxtUni->width(), pixels(outerWidth() - 2400));
    EXPECT_EQ(w.CmdUni2Asc->x(), pixels(outerWidth() - 1100));
}

TEST_F(LayoutTest, BelowTheCharacterBoxTheCodeBoxesGoAboveIt)
{
    start();
    frmVantrel &w = resized(600, pixels(900));
    // T is the character box's fixed top of 1560 twips. With the outer height below it, H - T is
    // negative and every row lands above TxtAsc: H = 1400 puts TxtNumH near 1560 - 160 / 7, about
    // 1537.
    const double T = 1560;
    const double H = outerHeight();
    ASSERT_LT(H, T);
    EXPECT_EQ(w.TxtNumH->y(), pixels(T + (H - T) / 7));
    EXPECT_EQ(w.CmdConvert->y(), pixels(T + (H - T) * 5 / 7));
    for (const QWidget *control :
         std::initializer_list<const QWidget *>{w.TxtNumH, w.TxtNumD, w.TxtUni, w.CmdClear, w.CmdConvert})
        EXPECT_LT(control->y(), w.TxtAsc->y());
}

// Runs of rows where the usage text is drawn, top to bottom: the window
// grabbed with the text against the window grabbed without it.
std::vector<std::pair<int, int>> usageTextRows(frmVantrel &w)
{
    // A row counts as ink when any pixel differs between the grab with Label4 and the one without
    // it. Consecutive ink rows merge into one run, and Label4 is shown again so later checks see
    // it.
    const QImage with = w.grab().toImage();
    w.Label4->hide();
    const QImage without = w.grab().toImage();
    w.Label4->show();
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < with.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < with.width() && !ink; ++x)
            ink = with.pixel(x, y) != without.pixel(x, y);
        if (!ink)
            continue;
        if (!runs.empty() && runs.back().second == y - 1)
            runs.back().second = y;
        else
            runs.push_back({y, y});
    }
    return runs;
}

// How many lines a plain label wraps the text into at that width and font.
int labelLines(const QLabel *label)
{
    const QFontMetrics metrics(label->font());
    // The 10000-pixel height keeps the bounding box from being clipped; dividing by the height of
    // one line of a single character gives the line count.
    const QRect place(0, 0, label->width(), 10000);
    return metrics.boundingRect(place, Qt::TextWordWrap, label->text()).height() /
           metrics.boundingRect(place, Qt::TextWordWrap, QStringLiteral("字")).height();
}

// The usage text is drawn from its label's top and ends above the check box
// and the two labels laid over the label's lower edge, none of it cut and no
// line run into the next, at the first size and at widths from the narrowest
// the layout lays out to far beyond the screen. Where the window's font has
// room, the text shows in as many lines as a plain label wraps it into.
TEST_F(LayoutTest, UsageTextEndsAboveTheControlsOverIt)
{
    frmVantrel &w = start();
    const QSize design = w.size();
    const int screen = w.screen()->availableGeometry().width();
    // The highest top among the controls laid over the label's lower edge; every ink row must be
    // above it.
    const int free = std::min({w.CheckTop->y(), w.Label5->y(), w.Label7->y()});
    const int lineHeight = QFontMetrics(w.Label4->font()).height();
    // roomy marks widths where the line count must also match a plain label's wrap. At the narrow
    // widths the text only has to stay unclipped and not run lines together.
    const struct {
        int width;
        bool roomy;
    } cases[] = {{design.width(), true}, {pixels(2400), false}, {320, false}, {400, false},
                 {480, false},           {screen, true},        {4000, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width);
        resized(c.width, design.height());
        const auto rows = usageTextRows(w);
        // The narrowest label may have no room for even its first letter.
        if (rows.empty() && c.width == pixels(2400))
            continue;
        ASSERT_FALSE(rows.empty());
        EXPECT_GE(rows.front().first, w.Label4->y());
        EXPECT_LT(rows.back().second, free);
        for (const auto &[top, bottom] : rows)
            EXPECT_LE(bottom - top + 1, lineHeight) << "rows " << top << " to " << bottom;
        if (c.roomy) {
            EXPECT_EQ(int(rows.size()), labelLines(w.Label4));
        }
    }
    // However often it was resized, the label still holds the full design text.
    EXPECT_EQ(w.Label4->text(), Usage);
}

// ---- icon animation ----------------------------------------------------

TEST_F(MainWindowTest, IconFramesRunTwoThreeFourOne)
{
    frmVantrel &w = start();
    QSignalSpy spy(&w, &QWidget::windowIconChanged);
    // A 1 ms interval makes the timer tick fast; the five changes recorded must show frames 2, 3,
    // 4, 1, 2, so the cycle wraps from 4 back to 1.
    w.timIcon->setInterval(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.size() >= 5; }));
    w.timIcon->stop();
    const int expected[] = {2, 3, 4, 1, 2};
    for (int i = 0; i < 5; ++i) {
        const QIcon icon = spy.at(i).at(0).value<QIcon>();
        const QImage shown = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, w.istIcon.picture(expected[i]).toImage().convertToFormat(QImage::Format_ARGB32))
            << "tick " << i + 1;
    }
}

// ---- conversions ---------------------------------------------------------

TEST_F(MainWindowTest, EnterInTheCharacterBoxFillsTheCodeBoxes)
{
    frmVantrel &w = startActive();
    type(w.TxtAsc, QStringLiteral("A汉"));
    pressEnter(w.TxtAsc);
    // A is the single byte 0x41 = 65. The second character is the two bytes 0xBA 0xBA, written as
    // one hex number BABA and as the signed 16-bit -17734 (47802 - 65536); in Unicode it is 6C49.
    EXPECT_EQ(w.TxtNumH->text(), QStringLiteral("%41%BABA"));
    EXPECT_EQ(w.TxtNumD->text(), QStringLiteral(",65,-17734"));
    EXPECT_EQ(w.TxtUni->text(), QStringLiteral(",0041,6C49"));
    EXPECT_FALSE(w.ProgressBar->isVisible());

    // SetNumH 1 puts the separator before every byte instead of before every character.
    w.SetNumH = 1;
    w.CmdTxt2Code->click();
    EXPECT_EQ(w.TxtNumH->text(), QStringLiteral("%41%BA%BA"));
}

TEST_F(MainWindowTest, EmptyCharacterBoxEmptiesTheCodeBoxes)
{
    frmVantrel &w = startActive();
    w.TxtNumH->setText(QStringLiteral("%41"));
    w.TxtNumD->setText(QStringLiteral(",65"));
    w.TxtUni->setText(QStringLiteral(",0041"));
    // An empty character box empties the three code boxes rather than leaving old codes in them.
    w.CmdTxt2Code->click();
    EXPECT_TRUE(w.TxtNumH->text().isEmpty());
    EXPECT_TRUE(w.TxtNumD->text().isEmpty());
    EXPECT_TRUE(w.TxtUni->text().isEmpty());
}

TEST_F(MainWindowTest, EnterInEachCodeBoxConvertsItBack)
{
    frmVantrel &w = startActive();
    const std::pair<TextBox *, QString> boxes[] = {{w.TxtNumH, QStringLiteral("%41%BABA")},
                                                   {w.TxtNumD, QStringLiteral(",65,-17734")},
                                                   {w.TxtUni, QStringLiteral(",0041,6C49")}};
    for (const auto &[box, codes] : boxes) {
        w.TxtAsc->setText(QStringLiteral("x"));
        box->setFocus();
        // Focus is awaited so that Enter goes to this box and its own default button.
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
        box->setText(codes);
        pressEnter(box);
        EXPECT_EQ(w.TxtAsc->text(), QStringLiteral("A汉")) << box->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, EnterOnAFocusedButtonPressesThatButton)
{
    frmVantrel &w = startActive();
    w.TxtAsc->setText(QStringLiteral("A"));
    w.CmdClear->setFocus();
    // Enter on the focused Clear button clears the boxes. It must not take the default role from
    // CmdTxt2Code.
    QTest::keyClick(w.CmdClear, Qt::Key_Return);
    EXPECT_TRUE(w.TxtAsc->text().isEmpty());
    EXPECT_TRUE(w.TxtNumH->text().isEmpty());
    EXPECT_TRUE(w.CmdTxt2Code->isDefault());
}

TEST_F(MainWindowTest, FocusMakesTheBoxsButtonTheDefault)
{
    frmVantrel &w = startActive();
    const std::pair<TextBox *, QPushButton *> pairs[] = {
        {w.TxtNumD, w.CmdNumD2ASC}, {w.TxtUni, w.CmdUni2Asc}, {w.TxtNumH, w.CmdNumH2ASC}, {w.TxtAsc, w.CmdTxt2Code}};
    for (const auto &[box, button] : pairs) {
        box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
        for (const QPushButton *arrow : {w.CmdTxt2Code, w.CmdNumH2ASC, w.CmdNumD2ASC, w.CmdUni2Asc})
            EXPECT_EQ(arrow->isDefault(), arrow == button) << box->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, IllegalCharacterIsSelectedAndTheCharacterBoxEmptied)
{
    frmVantrel &w = startActive();
    w.TxtAsc->setText(QStringLiteral("old"));
    w.TxtNumH->setText(QStringLiteral("%41%G1"));
    // In "%41%G1" the G sits at index 4; the character box is emptied and the code text stays as
    // typed.
    w.CmdNumH2ASC->click();
    EXPECT_TRUE(w.TxtAsc->text().isEmpty());
    EXPECT_EQ(w.TxtNumH->text(), QStringLiteral("%41%G1"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Zelvor"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.TxtNumH->hasFocus(); }));
    EXPECT_EQ(w.TxtNumH->selectedText(), QStringLiteral("G"));
    EXPECT_EQ(w.TxtNumH->selectionStart(), 4);
}

// An illegal code far along a long code string: the box scrolls to show it.
TEST_F(MainWindowTest, IllegalCharacterFarAlongIsScrolledIntoView)
{
    frmVantrel &w = startActive();
    // 100000 copies of three characters put the G at 300000 + 1 = 300001, far past the box's
    // width.
    const QString codes =
        QStringLiteral("%41").repeated(100000) + QStringLiteral("%G1") + QStringLiteral("%42").repeated(100000);
    w.TxtNumH->setText(codes);
    w.TxtNumH->setCursorPosition(0);
    ASSERT_EQ(w.TxtNumH->horizontalScroll(), 0);
    w.CmdNumH2ASC->click();
    EXPECT_EQ(w.TxtNumH->selectedText(), QStringLiteral("G"));
    EXPECT_EQ(w.TxtNumH->selectionStart(), 300001);
    EXPECT_GT(w.TxtNumH->horizontalScroll(), 0);
    // The caret, placed at the selection, must be scrolled within the box's visible width.
    const int caret = w.TxtNumH->cursorRect().center().x();
    EXPECT_GE(caret, 0);
    EXPECT_LT(caret, w.TxtNumH->width());
}

TEST_F(MainWindowTest, BoxesTakeTextLongerThanTheDefaultCap)
{
    frmVantrel &w = start();
    // 40000 characters exceed 32767, QLineEdit's default maximum length.
    const QString text(40000, u'x');
    w.TxtAsc->setText(text);
    EXPECT_EQ(w.TxtAsc->text().size(), 40000);
    EXPECT_TRUE(w.TxtNumH->dragEnabled());
}

// ---- separator/space toggle and clear ------------------------------------

void expectToggle(const frmVantrel &w, bool spacesShown)
{
    // Tag "1" means the code boxes show spaces; the caption and tip change with it.
    EXPECT_EQ(w.CmdConvert->property("Tag").toString(), spacesShown ? QStringLiteral("1") : QStringLiteral("0"));
    EXPECT_EQ(w.CmdConvert->text(), spacesShown ? QStringLiteral("分隔符←空格") : QStringLiteral("分隔符→空格"));
    EXPECT_EQ(w.CmdConvert->toolTip(),
              spacesShown ? QStringLiteral("将空格转为分隔符") : QStringLiteral("将分隔符转为空格"));
}

TEST_F(MainWindowTest, ToggleSwapsSeparatorsAndSpaces)
{
    frmVantrel &w = start();
    expectToggle(w, false);
    w.TxtAsc->setText(QStringLiteral("A汉"));
    w.CmdTxt2Code->click();
    // ",7" is not the hex box's own separator, so the toggle must leave it alone.
    w.TxtNumH->setText(w.TxtNumH->text() + QStringLiteral(",7"));
    w.CmdConvert->click();
    expectToggle(w, true);
    // Only each box's own separator becomes a space.
    EXPECT_EQ(w.TxtNumH->text(), QStringLiteral(" 41 BABA,7"));
    EXPECT_EQ(w.TxtNumD->text(), QStringLiteral(" 65 -17734"));
    EXPECT_EQ(w.TxtUni->text(), QStringLiteral(" 0041 6C49"));

    // A space typed into the decimal box becomes that box's separator on the way back.
    w.TxtNumD->setText(w.TxtNumD->text() + QStringLiteral(" 1"));
    w.CmdConvert->click();
    expectToggle(w, false);
    EXPECT_EQ(w.TxtNumH->text(), QStringLiteral("%41%BABA,7"));
    EXPECT_EQ(w.TxtNumD->text(), QStringLiteral(",65,-17734,1"));
    EXPECT_EQ(w.TxtUni->text(), QStringLiteral(",0041,6C49"));

    w.CmdConvert->click();
    // Converting while spaces are shown resets the toggle and refills the boxes with separators.
    w.CmdTxt2Code->click();
    expectToggle(w, false);
    EXPECT_EQ(w.TxtNumH->text(), QStringLiteral("%41%BABA"));
}

TEST_F(MainWindowTest, ToggleWithEmptyBoxesOnlyChangesTheButton)
{
    frmVantrel &w = start();
    QSignalSpy shown(w.ProgressBar, &QProgressBar::valueChanged);
    w.CmdConvert->click();
    expectToggle(w, true);
    // Nothing to convert, so the progress bar stays hidden and only the button changes.
    EXPECT_FALSE(w.ProgressBar->isVisible());
    EXPECT_TRUE(w.TxtNumH->text().isEmpty());
}

TEST_F(MainWindowTest, ClearEmptiesAllBoxesAndKeepsTheToggle)
{
    frmVantrel &w = start();
    w.TxtAsc->setText(QStringLiteral("A"));
    w.CmdTxt2Code->click();
    w.CmdConvert->click();
    w.CmdClear->click();
    // Clear empties every box but leaves the toggle showing spaces.
    for (const TextBox *box : {w.TxtAsc, w.TxtNumH, w.TxtNumD, w.TxtUni})
        EXPECT_TRUE(box->text().isEmpty());
    expectToggle(w, true);
}

// ---- key filters -----------------------------------------------------------

struct KeyCase {
    const char *name;
    const char *box;
    QString separator; // put into the box's separator first; empty keeps the default
    QString typed;
    QString entered;
};

class KeyFilterTest : public MainWindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyFilterTest, JudgesTypedCharacters)
{
    frmVantrel &w = start();
    const KeyCase &c = GetParam();
    // The same separator goes into all three records, so the named box sees it whichever box it
    // is.
    if (!c.separator.isEmpty())
        w.SignNumH = w.SignNumD = w.SignUni = c.separator;
    auto *box = w.findChild<TextBox *>(QLatin1String(c.box));
    ASSERT_NE(box, nullptr);
    type(box, c.typed);
    EXPECT_EQ(box->text(), c.entered);
}

// An empty separator in a case keeps the default separators.
const QString Any;

// Hex and Unicode boxes take 0-9 and A-F, upper-casing a-f; the decimal box takes digits and
// minus. Every box takes space and the characters held as separators, a letter one unchanged;
// anything else is dropped.
INSTANTIATE_TEST_SUITE_P(Keys, KeyFilterTest,
                         ::testing::Values(KeyCase{"HexLowerBecomesUpper", "TxtNumH", Any, "b", "B"},
                                           KeyCase{"HexDigitsAndLetters", "TxtNumH", Any, "09AFaf", "09AFAF"},
                                           KeyCase{"HexDiscardsG", "TxtNumH", Any, "gG", ""},
                                           KeyCase{"HexDiscardsMinus", "TxtNumH", Any, "-", ""},
                                           KeyCase{"HexDiscardsChinese", "TxtNumH", Any, "汉", ""},
                                           KeyCase{"HexSeparators", "TxtNumH", Any, " %,", " %,"},
                                           KeyCase{"UniLowerBecomesUpper", "TxtUni", Any, "c", "C"},
                                           KeyCase{"UniDiscards", "TxtUni", Any, "g-汉", ""},
                                           KeyCase{"DecMinusAndDigits", "TxtNumD", Any, "-123", "-123"},
                                           KeyCase{"DecDiscardsLetters", "TxtNumD", Any, "aAfF", ""},
                                           KeyCase{"DecSeparators", "TxtNumD", Any, " %,", " %,"},
                                           KeyCase{"OwnSeparatorPasses", "TxtNumH", "#", "#", "#"},
                                           KeyCase{"OtherSeparatorDiscarded", "TxtNumD", "#", "!", ""},
                                           KeyCase{"MinusSeparatorPassesInHex", "TxtUni", "-", "-", "-"},
                                           KeyCase{"LetterSeparatorKeepsItsCase", "TxtNumH", "a", "ab", "aB"},
                                           KeyCase{"FullWidthSeparatorPasses", "TxtUni", "，", "，", "，"},
                                           KeyCase{"BackspacePasses", "TxtNumH", Any, "12\b", "1"}),
                         [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

// X11 gives the Delete key the text DEL (127); it still deletes.
TEST_F(MainWindowTest, DeleteKeyEditsTheCodeBoxes)
{
    frmVantrel &w = start();
    for (TextBox *box : {w.TxtNumH, w.TxtNumD, w.TxtUni}) {
        box->setText(QStringLiteral("%41"));
        box->setCursorPosition(0);
        // Each code box must delete the % after the caret, leaving "41".
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_Delete, QStringLiteral("\x7f"), Qt::NoModifier);
        EXPECT_EQ(box->text(), QStringLiteral("41")) << box->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, SeparatorChangeInTheRecordAppliesAtTheNextKey)
{
    frmVantrel &w = start();
    // The first # is dropped under the default separator; once the record holds #, the next one
    // passes without reopening the window.
    type(w.TxtNumH, QStringLiteral("#"));
    w.SignNumH = QStringLiteral("#");
    type(w.TxtNumH, QStringLiteral("#"));
    EXPECT_EQ(w.TxtNumH->text(), QStringLiteral("#"));
    EXPECT_TRUE(w.TxtUni->text().isEmpty());
}

TEST_F(MainWindowTest, InputMethodTextIsFiltered)
{
    frmVantrel &w = startActive();
    for (TextBox *box : {w.TxtNumH, w.TxtAsc}) {
        // A committed input-method string is filtered character by character in a code box but
        // passes whole into the character box.
        QInputMethodEvent event;
        event.setCommitString(QStringLiteral("汉字b1"));
        QCoreApplication::sendEvent(box, &event);
    }
    EXPECT_EQ(w.TxtNumH->text(), QStringLiteral("B1"));
    EXPECT_EQ(w.TxtAsc->text(), QStringLiteral("汉字b1"));
}

TEST_F(MainWindowTest, PastedTextIsNotFiltered)
{
    frmVantrel &w = start();
    // insert() goes round the key events, so the decimal box takes letters.
    w.TxtNumD->insert(QStringLiteral("abc"));
    EXPECT_EQ(w.TxtNumD->text(), QStringLiteral("abc"));
}

// ---- topmost and the buttons that open other windows ------------------------

TEST_F(MainWindowTest, CheckTopSwitchesTopmost)
{
    frmVantrel &w = start();
    EXPECT_EQ(w.CheckTop->toolTip(), QStringLiteral("使本软件始终在最前面"));
    // A click ticks the box and switches topmost on; the next click switches it off.
    w.CheckTop->click();
    EXPECT_EQ(w.CheckTop->value(), 1);
    EXPECT_EQ(topmost.stateOf(&w), std::optional<bool>(true));
    w.CheckTop->click();
    EXPECT_EQ(topmost.stateOf(&w), std::optional<bool>(false));
    // A greyed box goes back to clear on a click, and then to two states.
    w.CheckTop->setValue(2);
    EXPECT_EQ(topmost.stateOf(&w), std::optional<bool>(true));
    // A click on the greyed value 2 clears it to 0, and two further clicks go 1 then 0, never back
    // to 2.
    w.CheckTop->click();
    EXPECT_EQ(w.CheckTop->value(), 0);
    w.CheckTop->click();
    w.CheckTop->click();
    EXPECT_EQ(w.CheckTop->value(), 0);
}

TEST_F(MainWindowTest, AboutSavesAndClearsTopmost)
{
    // Topmost 1 in the file switches topmost on at start.
    writeSettings("1 2 1000 37 44 44 1 0 0 0 0 0 0 0 0 0");
    frmVantrel &w = start();
    ASSERT_EQ(topmost.stateOf(&w), std::optional<bool>(true));
    w.CmdAbout->click();
    // frmtop keeps the topmost value from before About opened, while the box and the window's
    // topmost are cleared.
    EXPECT_EQ(w.frmtop, 1);
    EXPECT_EQ(w.CheckTop->value(), 0);
    EXPECT_EQ(topmost.stateOf(&w), std::optional<bool>(false));
}

// The close box and Alt+F4 reach a disabled window as a close request; while
// the options dialog or the About box is open it does nothing.
TEST_F(MainWindowTest, CloseRequestWaitsUntilTheDialogIsClosed)
{
    const struct {
        const char *dialog;
        QPushButton *frmVantrel::*opener;
    } cases[] = {{"frmOptions", &frmVantrel::cmdOptions}, {"frmAbout", &frmVantrel::CmdAbout}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dialog);
        ends = 0;
        frmVantrel &w = start();
        (w.*c.opener)->click();
        // The dialog this window opened, not one left open by an earlier test.
        QWidget *dialog = nullptr;
        // Only a visible top-level widget of that name whose window is transient for this main
        // window counts.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String(c.dialog) && top->isVisible() &&
                top->windowHandle()->transientParent() == w.windowHandle())
                dialog = top;
        ASSERT_NE(dialog, nullptr);
        ASSERT_FALSE(w.isEnabled());

        QCloseEvent request;
        QApplication::sendEvent(&w, &request);
        // A close event sent straight to the disabled window is not accepted: the program does not
        // end and both windows stay visible.
        EXPECT_FALSE(request.isAccepted());
        EXPECT_EQ(ends, 0);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(dialog->isVisible());

        // Once the dialog is closed, the window closes normally and ends the program once.
        dialog->close();
        EXPECT_TRUE(w.close());
        EXPECT_EQ(ends, 1);
    }
}

// A window disabled while a dialog is open shows its background and button
// pictures as they were; only its input stops.
TEST_F(MainWindowTest, DisabledWindowKeepsItsPicturesAndColours)
{
    frmVantrel &w = start();
    const QImage enabled = w.grab().toImage();
    w.setEnabled(false);
    const QImage disabled = w.grab().toImage();
    ASSERT_EQ(enabled.size(), disabled.size());
    int backgroundPixels = 0;
    int changed = 0;
    for (int y = 0; y < enabled.height(); ++y) {
        for (int x = 0; x < enabled.width(); ++x) {
            // Only pixels where the background label is the widget hit are compared; the
            // background must cover more than half the window.
            if (w.childAt(x, y) != w.ImgBack)
                continue;
            ++backgroundPixels;
            if (enabled.pixel(x, y) != disabled.pixel(x, y))
                ++changed;
        }
    }
    EXPECT_GT(backgroundPixels, enabled.width() * enabled.height() / 2);
    EXPECT_EQ(changed, 0);
    for (const QPushButton *button : {w.CmdAbout, w.CmdExit}) {
        // Shrunk by 2 pixels on each side of the icon size around the button's centre, so only the
        // picture itself is compared.
        const QSize inner = button->iconSize() - QSize(4, 4);
        const QRect picture(button->geometry().center() - QPoint(inner.width() / 2, inner.height() / 2), inner);
        EXPECT_TRUE(enabled.copy(picture) == disabled.copy(picture)) << button->objectName().toStdString();
    }
    // Captions keep their colours as well.
    for (const QWidget *control : {static_cast<QWidget *>(w.CmdClear), static_cast<QWidget *>(w.Label5)}) {
        const QPalette::ColorRole role = control->foregroundRole();
        // The disabled colour group must match the active one for each control's own foreground
        // role.
        EXPECT_EQ(control->palette().color(QPalette::Disabled, role), control->palette().color(QPalette::Active, role))
            << control->objectName().toStdString();
    }
}

// Relative luminance and contrast ratio as WCAG 2 defines them.
double luminance(QRgb rgb)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        // sRGB channel linearisation: a straight line up to 0.04045, above it a power curve with
        // exponent 2.4.
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

double contrast(double a, double b)
{
    // White (1.0) on black (0.0) gives 1.05 / 0.05 = 21; identical colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Every label, in its fixed colour, reads on each built-in background at the
// design size and enlarged: behind its text, the background contrasts with
// the text colour by at least 3 to 1, but for a few stray pixels (the least
// favourable 2%).
TEST_F(MainWindowTest, LabelsReadOnEveryBuiltInBackground)
{
    frmVantrel &w = start();
    const QSize design = w.size();
    const QSize sizes[] = {design, QSize(1280, design.height()), QSize(design.width(), 800), QSize(1280, 800)};
    for (int n = 1; n <= 3; ++n) {
        // Each built-in background 1 to 3 is set straight into the background label, then measured
        // at four sizes.
        w.ImgBack->setPixmap(w.istBack.picture(n));
        for (const QSize size : sizes) {
            w.resize(size);
            const QImage back = w.ImgBack->grab().toImage();
            for (const QLabel *label : std::initializer_list<const QLabel *>{w.Label1, w.Label2, w.Label3, w.Label6,
                                                                             w.Label4, w.Label5, w.Label7, w.LabVer}) {
                SCOPED_TRACE(testing::Message() << "picture " << n << ", " << size.width() << "x" << size.height()
                                                << ", " << label->objectName().toStdString());
                const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
                // The text rectangle is laid out as the label lays it out, moved into window
                // coordinates and clipped to the grabbed background.
                const QRect text = label->fontMetrics()
                                       .boundingRect(label->contentsRect(), flags, label->text())
                                       .translated(label->pos())
                                       .intersected(back.rect());
                ASSERT_FALSE(text.isEmpty());
                const double ink = luminance(label->palette().color(QPalette::WindowText).rgb());
                std::vector<double> ratios;
                for (int y = text.top(); y <= text.bottom(); ++y)
                    for (int x = text.left(); x <= text.right(); ++x)
                        ratios.push_back(contrast(ink, luminance(back.pixel(x, y))));
                std::sort(ratios.begin(), ratios.end());
                // After sorting, index size/50 is the 2nd percentile. With 1000 pixels the 21st
                // lowest ratio must be at least 3, so up to 20 pixels may fall below.
                EXPECT_GE(ratios[ratios.size() / 50], 3.0);
            }
        }
    }
}

TEST_F(MainWindowTest, LockHidesTheWindowAndKeepsTheTexts)
{
    frmVantrel &w = start();
    w.TxtAsc->setText(QStringLiteral("汉"));
    w.CmdLock->click();
    // The lock button hides the main window; the typed text is still in the character box.
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.TxtAsc->text(), QStringLiteral("汉"));
}

} // namespace
} // namespace zelvorin::test
