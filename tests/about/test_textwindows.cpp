/*
 * Tests the three text windows opened from the about box: help, version history and thanks. One
 * parameterised case per window drives the same checks, reaching its button through a member
 * pointer. The checks cover caption, fixed size, box placement, taskbar presence, icon, the
 * decoded text's line count and chosen lines, scroll and wrap settings, and read-only editing.
 * Another test checks the enabled state of the about box and main window while the window is open
 * and after it closes. A further test checks that the help text fits its box unwrapped.
 * StoredTextTest checks the stored files' byte sizes, CR LF line ends and, for help, the longest
 * line.
 */
#include "about/aboutassets.h"
#include "about/frmHelp.h"
#include "about/frmThanks.h"
#include "about/frmVer.h"
#include "aboutfixture.h"
#include "assets/assets.h"
#include "ui/twips.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QWindow>

namespace zelvorin::test {
namespace {

// Each QTextBlock is one line of the document split at line breaks, so a text ending in a line
// break yields a final empty entry.
QStringList linesOf(const QPlainTextEdit *box)
{
    QStringList lines;
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

// button points to the frmAbout member holding the button that opens the window; window and box
// are the object names looked up after the click.
struct TextWindowCase {
    const char *name;
    QPushButton *frmAbout::*button;
    const char *window;
    const char *box;
    QString caption;
    QSize client;                                   // twips
    QRect boxPlace;                                 // twips, relative to the box's parent
    int lines;                                      // lines of the stored text, each ended by CR LF
    std::vector<std::pair<int, QString>> spotLines; // 0-based
    // true: the vertical scroll bar is always shown; false: always hidden.
    bool verticalScrollBar;
    // Only a window without a transient parent counts as shown in the taskbar.
    bool inTaskbar;
    // Resource path of the icon whose 32-pixel image the window icon must match.
    QString icon;
};

const QString hyphens = QString(83, QLatin1Char('-'));

class TextWindowTest : public AboutTest, public ::testing::WithParamInterface<TextWindowCase> {
protected:
    // Clicks the case's button on the given about box and returns the window's text box. It
    // returns null when either object name is not found, which each test stops on with ASSERT_NE.
    QPlainTextEdit *open(frmAbout *about)
    {
        const TextWindowCase &c = GetParam();
        (about->*c.button)->click();
        QWidget *window = findWindow<QWidget>(c.window);
        return window ? window->findChild<QPlainTextEdit *>(QLatin1String(c.box)) : nullptr;
    }
};

TEST_P(TextWindowTest, ShowsItsTextDecodedAndLocked)
{
    const TextWindowCase &c = GetParam();
    frmAbout *about = openAbout();
    ASSERT_NE(about, nullptr);
    QPlainTextEdit *box = open(about);
    ASSERT_NE(box, nullptr);
    QWidget *window = box->window();

    EXPECT_EQ(window->windowTitle(), c.caption);
    // Each twip dimension is converted on its own with twipsToPixels before comparing with the
    // window's pixel size.
    EXPECT_EQ(window->size(), QSize(twipsToPixels(c.client.width()), twipsToPixels(c.client.height())));
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(box->geometry(), QRect(twipsToPixels(c.boxPlace.x()), twipsToPixels(c.boxPlace.y()),
                                     twipsToPixels(c.boxPlace.width()), twipsToPixels(c.boxPlace.height())));
    // In the cases, only the version history window expects no transient parent.
    EXPECT_EQ(window->windowHandle()->transientParent() == nullptr, c.inTaskbar);
    EXPECT_EQ(window->windowIcon().pixmap(32).toImage(), QIcon(c.icon).pixmap(32).toImage());

    // Every line ends with CR LF, so the text ends with an empty line.
    const QStringList lines = linesOf(box);
    // For help, 48 stored lines give 49 blocks, the last one empty.
    ASSERT_EQ(lines.size(), c.lines + 1);
    EXPECT_TRUE(lines.last().isEmpty());
    // Indices are block numbers in the box's document.
    for (const auto &[index, text] : c.spotLines)
        EXPECT_EQ(lines[index], text) << "line " << index;

    EXPECT_EQ(box->verticalScrollBarPolicy(), c.verticalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);

    // Locked: typing changes nothing, selecting and copying work.
    const QString before = box->toPlainText();
    // Focus is needed for the key clicks to reach the box.
    box->setFocus();
    QTest::keyClicks(box, "abc");
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->toPlainText(), before);
    // Ctrl+Home then Shift+End selects exactly the first line, so the clipboard must hold
    // lines.first().
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    box->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), lines.first());
}

// Opening a text window disables both the about box and the main window; closing it re-enables the
// about box while the main window stays disabled.
TEST_P(TextWindowTest, ClosingEnablesOnlyTheAboutBox)
{
    frmAbout *about = openAbout();
    ASSERT_NE(about, nullptr);
    QPlainTextEdit *box = open(about);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(about->isEnabled());
    EXPECT_FALSE(main->isEnabled());

    // QPointer turns null once the widget is deleted, so the wait shows the closed window is
    // destroyed rather than hidden.
    QPointer<QWidget> window = box->window();
    window->close();
    EXPECT_TRUE(about->isEnabled());
    EXPECT_FALSE(main->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); })) << "made afresh at every opening";

    // A second opening reads the text afresh.
    box = open(about);
    ASSERT_NE(box, nullptr);
    // The new box is non-empty, so the text is loaded again on this opening.
    EXPECT_FALSE(box->toPlainText().isEmpty());
}

// The lines that the texts are built around: the help text's first line, its
// section heads and signature; the version history's entries, each closed by
// 83 hyphens, and its quoted lines; the acknowledgement's closing ":P".
INSTANTIATE_TEST_SUITE_P(
    Windows, TextWindowTest,
    ::testing::Values(TextWindowCase{"Help",
                                     &frmAbout::CmdHelp,
                                     "frmHelp",
                                     "TxtHelp",
                                     QStringLiteral("帮助"),
                                     QSize(10125, 9105),
                                     QRect(120, 120, 9855, 8895),
                                     48,
                                     {{0, QStringLiteral("ZelvorinV2.3.2")},
                                      {6, QStringLiteral("功能简介:")},
                                      {11, QStringLiteral("使用说明:")},
                                      {12, QStringLiteral("1.关于字符转编码。")},
                                      {16, QStringLiteral("    按下“分隔符→空格”按钮，") +
                                               QStringLiteral("三个文本框中的分隔符都会换成空格；") +
                                               QStringLiteral("再按一次，又会换回原来的分隔符。")},
                                      {18, QStringLiteral("2.关于编码转字符。")},
                                      {23, QStringLiteral("3.关于加密。")},
                                      {28, QStringLiteral("注：")},
                                      {33, QStringLiteral("      解密时要按照与加密时相反的顺序输入密码，"
                                                          "也就是“先进后出，后进先出”。")},
                                      {45, QString(78, QLatin1Char(' ')) + QStringLiteral("作者：Oru")},
                                      {47, QString(78, QLatin1Char(' ')) + QStringLiteral("2006年9月9日")}},
                                     false,
                                     false,
                                     helpIconPath()},
                      TextWindowCase{
                          "VersionHistory",
                          &frmAbout::cmdVer,
                          "frmVer",
                          "txtVer",
                          QStringLiteral("版本历史"),
                          QSize(8370, 6930),
                          QRect(240, 240, 7935, 6495),
                          45,
                          {{0, QStringLiteral("版本:V2.3.2")},
                           {1, QStringLiteral("更新日期:2006.9.9")},
                           {2, QStringLiteral("更新说明:")},
                           {9, QStringLiteral("\t4.还存在一点问题,就是本地图片的路径中不能有空格.")},
                           {10, hyphens},
                           {11, QStringLiteral("版本:V2.3.1")},
                           {12, QStringLiteral("更新日期:2006.8.7")},
                           {17, QStringLiteral("以及是否把汉字的16进制ASCII码分开显示，例如：汉 %BA%BA。")},
                           {23, QStringLiteral("\t6.用户的设置存在于软件所在路径下的配置文件TXT2CODE.ini中。")},
                           {24, QStringLiteral("\t7.配置文件TXT2CODE.ini中的内容依次为:背景的类型,背景图片的路径,"
                                               "左上角图标转动")},
                           {25, QStringLiteral("的时间,16进制ASCII码分隔符的ASCII码值,10进制ASCII码分隔符的ASCII码值,"
                                               "Unicode码分隔符的ASCII码值,是否在启动时自动将主窗体设为")},
                           {26, QStringLiteral("顶层,是否将汉字的16进制ASCII码分开显示。")},
                           {27, hyphens},
                           {28, QStringLiteral("版本:V2.2.12")},
                           {29, QStringLiteral("更新日期:2006.6.29")},
                           {40, QStringLiteral("存在的不足：")},
                           {44, hyphens}},
                          true,
                          true,
                          appIconPath()},
                      TextWindowCase{"Thanks",
                                     &frmAbout::cmdThanks,
                                     "frmThanks",
                                     "Text1",
                                     QStringLiteral("特别鸣谢..."),
                                     QSize(8310, 5310),
                                     QRect(120, 240, 7815, 4695),
                                     10,
                                     {{0, QStringLiteral("感谢网友青石和小满提出的宝贵意见:")},
                                      {1, QStringLiteral("\t1.16进制和10进制的文本框太小了，编码多了看起来很吃力。")},
                                      {5, QStringLiteral("\t5.希望能进行MD5转换。")},
                                      {9, QStringLiteral("用在了文件加密的密码上，单独的MD5转换以后再加吧:P")}},
                                     false,
                                     false,
                                     appIconPath()}),
    [](const ::testing::TestParamInfo<TextWindowCase> &info) { return std::string(info.param.name); });

// The help box has no scroll bars: its font lets all 48 lines show in the box
// as it is sized, and Chinese is drawn with a font that has it.
TEST_F(AboutTest, HelpTextFitsItsBox)
{
    frmAbout *about = openAbout();
    ASSERT_NE(about, nullptr);
    about->CmdHelp->click();
    auto *help = findWindow<frmHelp>("frmHelp");
    ASSERT_NE(help, nullptr);
    // The box must be shown and laid out before cursorRect and the block layouts give real
    // positions.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    const QPlainTextEdit *box = help->TxtHelp;

    // Block 47 is the 48th and last stored line; the block after it is the empty one that follows
    // the final CR LF.
    const QTextBlock lastLine = box->document()->findBlockByNumber(47);
    ASSERT_EQ(lastLine.text().trimmed(), QStringLiteral("2006年9月9日"));
    QTextCursor end(lastLine);
    end.movePosition(QTextCursor::EndOfBlock);
    // When the last character's cursor rectangle ends within the viewport's height, the whole text
    // shows without scrolling.
    EXPECT_LE(box->cursorRect(end).bottom(), box->viewport()->height());
    // Each block from the first through block 47 must lay out as one line, since a wrapped line
    // would push the text past the box.
    for (QTextBlock block = box->document()->begin(); block != lastLine.next(); block = block.next())
        EXPECT_EQ(block.layout()->lineCount(), 1) << "wrapped: line " << block.blockNumber();

    // QFontInfo reports the family actually resolved, which may differ from the one requested.
    const QString family = QFontInfo(box->font()).family();
    EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese))
        << family.toStdString();
}

// The stored texts: code page 936 with CR LF after every line, at the sizes
// the windows were laid out for (the help text's longest line fits its box).
struct StoredTextCase {
    const char *name;
    QString path;
    // Exact file size in bytes, every CR LF included.
    qsizetype bytes;
    // Lines in the file, each ended by CR LF.
    int lines;
    qsizetype longestLine; // bytes, 0: no limit
};

class StoredTextTest : public ::testing::TestWithParam<StoredTextCase> {};

TEST_P(StoredTextTest, HasItsSizeAndLineEnds)
{
    const StoredTextCase &c = GetParam();
    QFile file(c.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    EXPECT_EQ(data.size(), c.bytes);
    // Checked before chopping, so chopped(2) removes exactly the final CR LF.
    ASSERT_TRUE(data.endsWith("\r\n"));
    // Splitting the rest at LF: help's 48 lines leave 47 LFs and so 48 pieces, each but the last
    // ending in CR.
    const QList<QByteArray> lines = data.chopped(2).split('\n');
    EXPECT_EQ(lines.size(), c.lines);
    // lines.first(size - 1) is every piece but the last.
    for (const QByteArray &line : lines.first(lines.size() - 1))
        EXPECT_TRUE(line.endsWith('\r')) << "a bare LF";
    // The last piece lost its CR LF to chopped(2), so any CR still in it has no LF after it.
    EXPECT_FALSE(lines.last().contains('\r')) << "a bare CR";
    if (c.longestLine == 0)
        return;
    // Length is counted in bytes without the trailing CR; for help no line may pass 108 bytes.
    for (const QByteArray &line : lines)
        EXPECT_LE(line.size() - (line.endsWith('\r') ? 1 : 0), c.longestLine) << line.constData();
}

// Help, version history and thanks hold 2578, 2125 and 539 bytes in 48, 45 and 10 lines, the line
// counts TextWindowTest expects in the boxes.
INSTANTIATE_TEST_SUITE_P(Texts, StoredTextTest,
                         ::testing::Values(StoredTextCase{"Help", helpTextPath(), 2578, 48, 108},
                                           StoredTextCase{"VersionHistory", versionTextPath(), 2125, 45, 0},
                                           StoredTextCase{"Thanks", thanksTextPath(), 539, 10, 0}),
                         [](const ::testing::TestParamInfo<StoredTextCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace zelvorin::test
