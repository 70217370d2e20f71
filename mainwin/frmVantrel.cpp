/*
 * The main window of a character-code converter. Construction builds its controls, placed in
 * twips, then wires the buttons and key filters, then runs startUp. startUp reads a settings file
 * if one is found, or applies defaults, and either shows the window or reports why it cannot
 * start. The options dialog is created on first use by options() and kept for the window's life;
 * applying settings pushes values into both the window and that dialog. arrangeControls re-places
 * everything from the outer frame size whenever the size, the window state or the frame changes.
 * Dialogs hold the window disabled and not topmost until they release it. The wrappers near the
 * end pass the window itself to the free conversion functions, alongside methods that drive the
 * progress bar, report errors and select text in a code box.
 */
#include "frmVantrel.h"

#include "about/frmAbout.h"
#include "assets/assets.h"
#include "common/appinfo.h"
#include "common/codepage.h"
#include "convert/forward.h"
#include "lockwin/frmLock.h"
#include "mainwin/frmOptions.h"
#include "mainwin/keyfilter.h"
#include "mainwin/programend.h"
#include "mainwin/settingsfile.h"
#include "mainwin/textbox.h"
#include "mainwin/topmostcheck.h"
#include "ui/colors.h"
#include "ui/fittedlabel.h"
#include "ui/messagebox.h"
#include "ui/topmost.h"
#include "ui/twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

namespace zelvorin {
namespace {

// Twips to whole pixels; fractional twips from the layout are rounded once.
int toPixels(double twips)
{
    // twipsToPixels(1440) is the pixel count of one inch, since 1440 twips make an inch. If it
    // gives 96, a 375-twip box is 375 * 96 / 1440 = 25 pixels.
    return qRound(twips * twipsToPixels(1440) / 1440.0);
}

// Places as the controls report them back, in twips.
double leftOf(const QWidget *widget)
{
    // These read back the rounded pixel places, so any later layout step built on them carries
    // that rounding.
    return pixelsToTwips(widget->x());
}

double topOf(const QWidget *widget)
{
    return pixelsToTwips(widget->y());
}

double widthOf(const QWidget *widget)
{
    return pixelsToTwips(widget->width());
}

double heightOf(const QWidget *widget)
{
    return pixelsToTwips(widget->height());
}

void setLeft(QWidget *widget, float twips)
{
    widget->move(toPixels(twips), widget->y());
}

void setTop(QWidget *widget, float twips)
{
    widget->move(widget->x(), toPixels(twips));
}

// A negative width is refused, which ends the layout.
bool setWidth(QWidget *widget, float twips)
{
    // arrangeControls stops at the first false, which happens once the window is too narrow for W
    // - 2400 or for Label4's margins.
    if (twips < 0)
        return false;
    widget->resize(toPixels(twips), widget->height());
    return true;
}

void setColors(QWidget *widget, qint32 back, qint32 fore)
{
    setBackColor(widget, colorFromNumber(back));
    setForeColor(widget, colorFromNumber(fore));
}

template <class Label = QLabel> Label *makeLabel(QWidget *parent, const char *name, const QString &text, qint32 color)
{
    // The label type must take (text, parent) in its constructor; FittedLabel is used this way for
    // the usage text.
    auto *label = new Label(text, parent);
    label->setObjectName(QLatin1String(name));
    // Captions start at the top of their place, however tall it is.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setForeColor(label, colorFromNumber(color));
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text, const QString &tip, qint32 color)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    setBackColor(button, colorFromNumber(color));
    return button;
}

TextBox *makeBox(QWidget *parent, const char *name, qint32 back, qint32 fore)
{
    auto *box = new TextBox(parent);
    box->setObjectName(QLatin1String(name));
    setColors(box, back, fore);
    return box;
}

// A button picture that keeps its colours while the window is disabled.
QIcon unchangedWhenDisabled(const QString &path)
{
    // The same pixmap is also given for the Disabled mode, so the picture is not greyed while
    // holdForDialog keeps the window disabled.
    const QPixmap picture(path);
    QIcon icon(picture);
    icon.addPixmap(picture, QIcon::Disabled);
    return icon;
}

ImageList loadImageList(int count, QString (*path)(int), const QString &tag)
{
    // Pictures are read for the numbers 1 to count, in order. Tag holds a number as text, which is
    // "2" for both lists here.
    ImageList list;
    for (int n = 1; n <= count; ++n)
        list.pictures << QPixmap(path(n));
    list.Tag = tag;
    return list;
}

// The toggle button's captions and tips for its two states; setToggleState picks between them.
const QString SeparatorsToSpaces = QStringLiteral("分隔符→空格");
const QString SeparatorsToSpacesTip = QStringLiteral("将分隔符转为空格");
const QString SpacesToSeparators = QStringLiteral("分隔符←空格");
const QString SpacesToSeparatorsTip = QStringLiteral("将空格转为分隔符");

} // namespace

frmVantrel::frmVantrel(QWidget *parent) : QWidget(parent)
{
    // The controls must exist before they are connected, and startUp needs both, because it may
    // already build the options dialog, which reads this window.
    createControls();
    connectControls();
    startUp();
}

// The options dialog is a window of its own rather than a child, so it has to
// go with this window explicitly, without its close handling.
frmVantrel::~frmVantrel()
{
    // m_options may still be null if nothing asked for the dialog; deleting null does nothing.
    delete m_options;
}

frmOptions &frmVantrel::options()
{
    // The dialog is built lazily, so it loads from the window and the record as they are at the
    // first call. During start-up that is partway through applying the settings.
    if (!m_options)
        m_options = new frmOptions(*this);
    return *m_options;
}

void frmVantrel::createControls()
{
    setObjectName(QStringLiteral("frmVantrel"));
    // Only a placeholder title; startUp replaces it with the title and the version.
    setWindowTitle(QStringLiteral("Zelvorin V2.3"));
    QFont font = this->font();
    font.setPixelSize(12);
    setFont(font);
    setBackColor(this, colorFromNumber(0xFF8080));
    keepColorsWhenDisabled(this);
    setWindowIcon(QIcon(appIconPath()));
    // The cursor's hot spot is the picture's top-left corner.
    setCursor(QCursor(QPixmap(mousePointerPath()), 0, 0));
    // The window's design size in twips, 8340 by 5295, before arrangeControls adapts the controls
    // to the real frame.
    resize(toPixels(8340), toPixels(5295));

    ImgBack = new PictureBox(this);
    ImgBack->setObjectName(QStringLiteral("ImgBack"));
    // The arguments are left, top, width and height in twips, as the rows below show: each box is
    // 6135 wide, and the rows are 600 apart.
    placeInTwips(ImgBack, 120, 480, 195, 225);

    TxtAsc = makeBox(this, "TxtAsc", 0xFFC0C0, 0xFF0000);
    TxtNumH = makeBox(this, "TxtNumH", 0xFF8080, 0x00FF00);
    TxtNumD = makeBox(this, "TxtNumD", 0xFF0000, 0xFFFFFF);
    TxtUni = makeBox(this, "TxtUni", 0xC00000, 0x80C0FF);
    placeInTwips(TxtAsc, 960, 1560, 6135, 375);
    placeInTwips(TxtNumH, 960, 2160, 6135, 375);
    placeInTwips(TxtNumD, 960, 2760, 6135, 375);
    placeInTwips(TxtUni, 960, 3360, 6135, 375);

    CmdTxt2Code = makeButton(this, "CmdTxt2Code", QStringLiteral("↓↓"), QStringLiteral("将字符转为各种编码"), 0xFFC0FF);
    CmdNumH2ASC =
        makeButton(this, "CmdNumH2ASC", QStringLiteral("↑"), QStringLiteral("将16进制ASCII码转为字符"), 0xFFC0FF);
    CmdNumD2ASC =
        makeButton(this, "CmdNumD2ASC", QStringLiteral("↑"), QStringLiteral("将10进制ASCII码转为字符"), 0xFFC0FF);
    CmdUni2Asc = makeButton(this, "CmdUni2Asc", QStringLiteral("↑"), QStringLiteral("将Unicode码转为字符"), 0xFFC0FF);
    placeInTwips(CmdTxt2Code, 7320, 1560, 735, 375);
    placeInTwips(CmdNumH2ASC, 7320, 2160, 735, 375);
    placeInTwips(CmdNumD2ASC, 7320, 2760, 735, 375);
    placeInTwips(CmdUni2Asc, 7320, 3360, 735, 375);

    CmdClear = makeButton(this, "CmdClear", QStringLiteral("清空"), QStringLiteral("清空"), 0x80FF80);
    placeInTwips(CmdClear, 3600, 4080, 1335, 375);
    CmdConvert = makeButton(this, "CmdConvert", SeparatorsToSpaces, SeparatorsToSpacesTip, 0x8080FF);
    // Tag "0" means the code boxes show their separators; toggleSeparators reads this property and
    // setToggleState writes it.
    CmdConvert->setProperty("Tag", QStringLiteral("0"));
    placeInTwips(CmdConvert, 3600, 4560, 1335, 375);
    CmdAbout = makeButton(this, "CmdAbout", QString(), QStringLiteral("关于"), 0xFF80FF);
    CmdAbout->setIcon(unchangedWhenDisabled(aboutButtonPath()));
    CmdAbout->setIconSize(QSize(32, 32));
    placeInTwips(CmdAbout, 2400, 4200, 495, 495);
    CmdExit = makeButton(this, "CmdExit", QString(), QStringLiteral("退出Zelvorin"), 0x00C0C0);
    CmdExit->setIcon(unchangedWhenDisabled(exitButtonPath()));
    CmdExit->setIconSize(QSize(22, 22));
    placeInTwips(CmdExit, 5640, 4200, 495, 495);
    CmdLock = makeButton(this, "CmdLock", QStringLiteral("文件加密"), QStringLiteral("进入文件加密模块"), 0x80FFFF);
    placeInTwips(CmdLock, 0, 4920, 975, 375);
    cmdOptions = makeButton(this, "cmdOptions", QStringLiteral("选项"), QString(), 0xFFFFC0);
    placeInTwips(cmdOptions, 0, 4560, 975, 375);

    CheckTop = new TopmostCheck(this);
    CheckTop->setObjectName(QStringLiteral("CheckTop"));
    CheckTop->setToolTip(QStringLiteral("使本软件始终在最前面"));
    setBackColor(CheckTop, colorFromNumber(0xC000C0));
    placeInTwips(CheckTop, 4080, 1080, 320, 300);

    Label1 = makeLabel(this, "Label1", QStringLiteral("字符"), 0xC00000);
    placeInTwips(Label1, 360, 1680, 375, 255);
    Label2 = makeLabel(this, "Label2", QStringLiteral("16进制"), 0x0000FF);
    placeInTwips(Label2, 240, 2280, 615, 255);
    Label3 = makeLabel(this, "Label3", QStringLiteral("10进制"), 0x00FFFF);
    placeInTwips(Label3, 240, 2880, 615, 255);
    Label6 = makeLabel(this, "Label6", QStringLiteral("Unicode"), 0xC0FFFF);
    placeInTwips(Label6, 240, 3480, 735, 255);
    Label4 = makeLabel<FittedLabel>(
        this, "Label4",
        QStringLiteral(
            "    使用方法：在“字符”文本框输入字或字符，点击“↓↓”转为16和10进制；16进制文本框中按“%+X”或“(空格)+X”"
            "的格式输入，点击“↑”转为字符；10进制文本框中按“(逗号)+X”或“(空格)+X”的格式输入，点击“↑”转为字符；"
            "Unicode文本框中按“(逗号)+X”或“(空格)+X”的格式输入。"),
        0xFF8080);
    placeInTwips(Label4, 1080, 240, 5655, 975);
    Label5 = makeLabel(this, "Label5", QStringLiteral("输入的分隔符是半角字符"), 0x0000C0);
    placeInTwips(Label5, 1920, 1155, 2055, 255);
    Label7 = makeLabel(this, "Label7", QStringLiteral("使本软件始终在最前面"), 0x0080FF);
    placeInTwips(Label7, 4560, 1155, 1815, 255);
    // The three reach over the usage text's lower edge.
    Label4->keepAbove({CheckTop, Label5, Label7});
    LabVer = makeLabel(this, "LabVer", QString(), 0x80FF80);
    // The version text is right-aligned, so it ends at the label's right edge. arrangeControls
    // keeps that edge 200 twips from the window's right.
    LabVer->setAlignment(Qt::AlignRight | Qt::AlignTop);
    placeInTwips(LabVer, 6600, 0, 1575, 255);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    placeInTwips(ProgressBar, 0, 5160, 8415, 135);

    // The background picture goes below every other child, so it never covers a control.
    ImgBack->lower();

    timIcon = new QTimer(this);
    timIcon->setObjectName(QStringLiteral("timIcon"));
    // The icon starts animating at one frame per second; a settings file can replace the interval
    // with IconSpeed.
    timIcon->setInterval(1000);
    timIcon->start();
    istBack = loadImageList(3, backgroundPath, QStringLiteral("2"));
    istIcon = loadImageList(4, iconFramePath, QStringLiteral("2"));
}

void frmVantrel::connectControls()
{
    connect(CmdTxt2Code, &QPushButton::clicked, this, &frmVantrel::convertForward);
    // Each lambda reads the separator at click time, so the current SignNumH, SignNumD or SignUni
    // is used.
    connect(CmdNumH2ASC, &QPushButton::clicked, this, [this] { TxtAsc->setText(NumH2Asc(TxtNumH->text(), SignNumH)); });
    connect(CmdNumD2ASC, &QPushButton::clicked, this, [this] { TxtAsc->setText(NumD2Asc(TxtNumD->text(), SignNumD)); });
    connect(CmdUni2Asc, &QPushButton::clicked, this, [this] { TxtAsc->setText(Uni2Asc(TxtUni->text(), SignUni)); });
    connect(CmdConvert, &QPushButton::clicked, this, &frmVantrel::toggleSeparators);
    connect(CmdClear, &QPushButton::clicked, this, &frmVantrel::clearBoxes);
    connect(CmdExit, &QPushButton::clicked, this, [] { endProgram(); });
    connect(CmdLock, &QPushButton::clicked, this, &frmVantrel::openLock);
    connect(CmdAbout, &QPushButton::clicked, this, &frmVantrel::openAbout);
    connect(cmdOptions, &QPushButton::clicked, this, &frmVantrel::openOptions);
    connect(CheckTop, &QCheckBox::stateChanged, this, &frmVantrel::switchTopmost);
    connect(timIcon, &QTimer::timeout, this, &frmVantrel::nextIconFrame);

    // When a box gains the focus, its own button becomes the default, so Enter in keyPressEvent
    // runs that box's conversion.
    const std::pair<TextBox *, QPushButton *> defaults[] = {
        {TxtAsc, CmdTxt2Code}, {TxtNumH, CmdNumH2ASC}, {TxtNumD, CmdNumD2ASC}, {TxtUni, CmdUni2Asc}};
    for (const auto &[box, button] : defaults)
        connect(box, &TextBox::gotFocus, this, [this, button = button] { makeDefault(button); });

    // The separators are read at every key, so a change in the options applies at once.
    const auto filterFor = [](CodeKeys kind, const QString *separator) {
        // filterKey gets the typed key's ANSI code and the separator's code. A result of 0 drops
        // the key, the same code keeps the typed character, and any other code puts that ANSI
        // character in its place.
        return [kind, separator](char16_t typed) {
            const qint16 code = ansiCode(typed);
            const std::optional<qint16> sign =
                separator->size() == 1 ? std::optional<qint16>(ansiCode(separator->at(0).unicode())) : std::nullopt;
            const qint16 entered = filterKey(kind, code, sign);
            if (entered == 0)
                return QString();
            return entered == code ? QString(QChar(typed)) : ansiChar(static_cast<quint16>(entered));
        };
    };
    TxtNumH->setKeyFilter(filterFor(CodeKeys::Hexadecimal, &SignNumH));
    TxtNumD->setKeyFilter(filterFor(CodeKeys::Decimal, &SignNumD));
    TxtUni->setKeyFilter(filterFor(CodeKeys::Hexadecimal, &SignUni));
}

void frmVantrel::startUp()
{
    // The record starts on built-in picture "2", so a file that never sets the background still
    // has a known one.
    PicStyle = 1;
    PicPath = QStringLiteral("2");
    // The window stays hidden until start-up has succeeded; only the failure paths and the final
    // show() make it visible.
    hide();
    // Centred before anything can fail, so that the start-up messages, which
    // centre on this window, appear in the middle of the screen too.
    centre();
    setWindowTitle(QStringLiteral("%1 v%2.%3.%4").arg(appTitle()).arg(appMajor).arg(appMinor).arg(appRevision));
    // The minor part is zero-padded to two digits and the revision to four, so 2, 3 and 15 read
    // "版本 2.03.0015".
    LabVer->setText(QStringLiteral("版本 %1.%2.%3")
                        .arg(appMajor)
                        .arg(appMinor, 2, 10, QLatin1Char('0'))
                        .arg(appRevision, 4, 10, QLatin1Char('0')));
    ProgressBar->hide();

    const QString settingsFile = findSettingsFile();
    // An empty path means no settings file was found, and the defaults are used instead.
    const bool started = settingsFile.isEmpty() ? applyDefaults() : applySettingsFile(settingsFile);
    // A refused file leads to the fallback, which still shows the window. Failing defaults mean a
    // built-in picture is missing, and the program closes.
    if (!started) {
        if (!settingsFile.isEmpty())
            invalidFileFallback(settingsFile);
        else
            missingComponent();
        return;
    }
    show();
    // The first box takes the focus, so typing goes straight into the character box.
    TxtAsc->setFocus();
    // The focus event waits until the window is activated, which may be later
    // or never without a window manager; Enter must work from the start.
    makeDefault(CmdTxt2Code);
}

// Applies what the reading gives, step by step, up to the step that refuses
// the file; what was applied before that step stays in force.
bool frmVantrel::applySettingsFile(const QString &path)
{
    // The fields and the record are copied before any step is checked, so a refused file's values
    // are already in the record.
    const SettingsReading read = readSettingsFile(path, *this);
    IniFields = read.fields;
    // Casting to the base class assigns only the SettingsRecord part of this window and leaves the
    // widgets alone.
    static_cast<SettingsRecord &>(*this) = read.record;
    if (!read.passes(SettingsStep::Background))
        return false;

    // Style 1 is a built-in picture by number, 2 is the picture read from the file, and 3 is no
    // picture. Any other value leaves the background as it is.
    switch (PicStyle) {
    case 1:
        if (!setBuiltInBackground(PicPath))
            return false;
        // The combo box gets the number before the option is selected, because selectOption runs
        // the option's click handling.
        options().cmbPic->setCurrentText(PicPath);
        options().selectOption(options().Option1);
        break;
    case 2:
        ImgBack->setPixmap(QPixmap::fromImage(read.picture));
        options().txtFileName->setText(PicPath);
        options().selectOption(options().Option2);
        break;
    case 3:
        ImgBack->clear();
        options().selectOption(options().Option3);
        break;
    default:
        break;
    }

    if (!read.passes(SettingsStep::Topmost))
        return false;
    CheckTop->setValue(SetTop);

    if (!read.passes(SettingsStep::IconTimer))
        return false;
    timIcon->setInterval(IconSpeed);

    if (!read.passes(SettingsStep::SpeedBar))
        return false;
    // The speed bar shows the interval the timer now runs at.
    options().hsbSpeed->setValue(timIcon->interval());

    if (!read.passes(SettingsStep::SplitOption))
        return false;
    options().takeSettings();

    TextBox *const boxes[] = {TxtAsc, TxtNumH, TxtNumD, TxtUni};
    // The colours come in back/fore pairs, one pair per box in row order. Index 5, for example,
    // goes to boxes[2] (TxtNumD) as its foreground. They are applied before the Colours step is
    // checked.
    for (std::size_t i = 0; i < read.colours.size(); ++i) {
        const QColor colour = colorFromNumber(read.colours[i]);
        if (i % 2 == 0)
            setBackColor(boxes[i / 2], colour);
        else
            setForeColor(boxes[i / 2], colour);
    }
    if (!read.passes(SettingsStep::Colours))
        return false;
    // The dialog took the design colours when it was loaded; Apply and OK
    // would put those back unless it sees the stored ones.
    options().takeBoxColors();
    return true;
}

bool frmVantrel::applyDefaults()
{
    // The defaults are the standard separators, not topmost, hexadecimal style 0, and the built-in
    // picture named by istBack.Tag.
    setDefaultSeparators();
    SetTop = 0;
    SetNumH = 0;
    if (!setBuiltInBackground(istBack.Tag))
        return false;
    options().selectOption(options().Option1);
    PicStyle = 1;
    return true;
}

void frmVantrel::invalidFileFallback(const QString &path)
{
    // The user is told first; then the file is removed and the defaults replace what the refused
    // file had set.
    messageBox(this, QStringLiteral("配置文件TXT2CODE.ini非法,该文件将被删除!设置将恢复到默认设置."),
               MessageIcon::Error, QStringLiteral("配置文件错误"));
    QFile::remove(path);
    setDefaultSeparators();
    setBuiltInBackground(istBack.Tag);
    PicStyle = 1;
    // The record and the options dialog, whether start-up had loaded it or
    // not, then say what the window runs on, so that OK stores that and not
    // the refused file.
    PicPath = istBack.Tag;
    // The topmost flag keeps whatever the check box now shows, including a value the refused file
    // may have set before its refusal.
    SetTop = static_cast<qint16>(CheckTop->value());
    options().takeMainWindow();
    show();
}

void frmVantrel::missingComponent()
{
    // close() goes through closeEvent, and the window is enabled at start-up, so the program ends
    // there.
    messageBox(
        this,
        QStringLiteral("您可能缺少某个控件,请将压缩包内的相关控件解压到C:\\Windows\\system32目录下,然后再启动程序."),
        MessageIcon::Information, appTitle());
    close();
}

void frmVantrel::setDefaultSeparators()
{
    // These match the usage text: "%" before hexadecimal codes and a comma before decimal and
    // Unicode codes.
    SignNumH = QStringLiteral("%");
    SignNumD = QStringLiteral(",");
    SignUni = QStringLiteral(",");
}

bool frmVantrel::setBuiltInBackground(const QString &number)
{
    // Text that is not a picture number, or a number with no picture, gives a null pixmap and
    // false, and the background is left unchanged.
    const std::optional<int> n = builtInPictureNumber(number);
    const QPixmap picture = n ? istBack.picture(*n) : QPixmap();
    if (picture.isNull())
        return false;
    ImgBack->setPixmap(picture);
    return true;
}

void frmVantrel::centre()
{
    // screen() may be null before the window has a screen. Centring with an available area of
    // 1920x1040 and a 556x353 window puts the top-left corner at (682, 344).
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void frmVantrel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeControls();
}

void frmVantrel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Minimising, maximising and restoring lay the controls out again; while minimised, the
    // background picture is left as it was.
    if (event->type() == QEvent::WindowStateChange)
        arrangeControls();
}

// The window manager adds the frame after the window is first shown, without a
// resize; the layout works from the outer size, so it runs again then.
void frmVantrel::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Comparing with the last laid-out frame keeps plain moves from re-running the layout.
    if (frameGeometry().size() != m_laidOutFrame)
        arrangeControls();
}

void frmVantrel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    arrangeControls();
}

void frmVantrel::closeEvent(QCloseEvent *event)
{
    // A disabled window takes no input, its close box and Alt+F4 included.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    endProgram();
}

void frmVantrel::keyPressEvent(QKeyEvent *event)
{
    // With no enabled button in focus, Enter runs whichever of the four conversion buttons is the
    // default and enabled. Any other key goes the usual way.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A button that has the focus takes Enter itself, as buttons do on the desktop.
        if (auto *focused = qobject_cast<QPushButton *>(focusWidget()); focused && focused->isEnabled()) {
            focused->click();
            return;
        }
        for (QPushButton *button : {CmdTxt2Code, CmdNumH2ASC, CmdNumD2ASC, CmdUni2Asc}) {
            if (button->isDefault() && button->isEnabled()) {
                button->click();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

// Each step uses the places earlier steps gave, as the controls report them
// back; a step that fails leaves the later controls where they were.
void frmVantrel::arrangeControls()
{
    // W and H are the outer frame size, title bar included, in twips. T, the top of the character
    // row, never moves and anchors the rows below.
    m_laidOutFrame = frameGeometry().size();
    const double W = pixelsToTwips(m_laidOutFrame.width());
    const double H = pixelsToTwips(m_laidOutFrame.height());
    const double T = topOf(TxtAsc);

    if (!isMinimized())
        ImgBack->setGeometry(0, 0, toPixels(W), toPixels(H));
    for (TextBox *box : {TxtAsc, TxtNumH, TxtNumD, TxtUni}) {
        // The boxes leave 2400 twips for the labels and buttons: with W = 8340 they are 5940 wide,
        // and the buttons sit at 7240.
        if (!setWidth(box, W - 2400))
            return;
    }
    for (QPushButton *button : {CmdTxt2Code, CmdNumH2ASC, CmdNumD2ASC, CmdUni2Asc})
        setLeft(button, W - 1100);
    setLeft(LabVer, W - widthOf(LabVer) - 200);
    if (!setWidth(ProgressBar, W))
        return;
    // The usage text keeps equal margins: with its left at 1080 and W = 8340, the width is 6180.
    if (!setWidth(Label4, W - 2 * leftOf(Label4)))
        return;
    // The check box and the Clear button are centred; Convert, About, Exit and the two captions
    // are then placed relative to them.
    setLeft(CheckTop, (W - widthOf(CheckTop)) / 2);
    setLeft(CmdClear, (W - widthOf(CmdClear)) / 2);
    setLeft(CmdConvert, leftOf(CmdClear));
    setLeft(CmdAbout, leftOf(CmdClear) - 1200);
    setLeft(CmdExit, leftOf(CmdClear) + 2040);
    setLeft(Label5, leftOf(CheckTop) - 2160);
    setLeft(Label7, leftOf(CheckTop) + 480);
    const std::pair<TextBox *, QPushButton *> rows[] = {
        {TxtNumH, CmdNumH2ASC}, {TxtNumD, CmdNumD2ASC}, {TxtUni, CmdUni2Asc}};
    // The three code rows, Clear and Convert take sevenths of the height below T. With T = 1560
    // and H = 5295 each step is about 533.6 twips, giving rows near 2094, 2627 and 3161, Clear
    // near 3694 and Convert near 4228.
    for (int k = 1; k <= 3; ++k) {
        setTop(rows[k - 1].first, T + (H - T) * k / 7);
        setTop(rows[k - 1].second, topOf(rows[k - 1].first));
    }
    setTop(CmdClear, T + (H - T) * 4 / 7);
    setTop(CmdConvert, T + (H - T) * 5 / 7);
    setTop(CmdLock, H - heightOf(CmdLock) - 500);
    setTop(ProgressBar, H - heightOf(ProgressBar) - 500);
    // About is centred vertically on the span from Clear's top to Convert's bottom, and Exit takes
    // the same top.
    setTop(CmdAbout, (topOf(CmdClear) + topOf(CmdConvert) + heightOf(CmdConvert) - heightOf(CmdAbout)) / 2);
    setTop(CmdExit, topOf(CmdAbout));
    setTop(cmdOptions, topOf(CmdLock) - heightOf(cmdOptions));
    setTop(Label2, topOf(TxtNumH) + 40);
    setTop(Label3, topOf(TxtNumD) + 40);
    setTop(Label6, topOf(TxtUni) + 40);
}

void frmVantrel::switchTopmost()
{
    // Any non-zero check value makes the window topmost; 0 ends it.
    setTopmost(this, CheckTop->value() != 0);
}

void frmVantrel::nextIconFrame()
{
    // Each timer tick sets the next frame of the icon list, and istIcon.Tag is passed along with
    // it.
    setWindowIcon(QIcon(nextFrame(istIcon, istIcon.Tag)));
}

void frmVantrel::openLock()
{
    // The main window is hidden while the file-locking window is open.
    hide();
    (new frmLock(this))->show();
}

void frmVantrel::openAbout()
{
    (new frmAbout(*this, [this](bool held) { holdForDialog(held); }))->show();
}

void frmVantrel::openOptions()
{
    // The window is held before the dialog appears; the dialog's close handling releases it.
    holdForDialog(true);
    options().show();
}

void frmVantrel::holdForDialog(bool held)
{
    if (held) {
        // The topmost state is saved in frmtop and switched off while held, then restored from
        // frmtop on release.
        frmtop = static_cast<qint16>(CheckTop->value());
        CheckTop->setValue(0);
        setEnabled(false);
    } else {
        setEnabled(true);
        CheckTop->setValue(frmtop);
    }
}

void frmVantrel::convertForward()
{
    // Fresh output carries separators, so the toggle returns to its "separators shown" state.
    setToggleState(false);
    // SetNumH is passed as the style of the hexadecimal output.
    TxtNumH->setText(Txt2CodeH(TxtAsc->text(), SignNumH, SetNumH));
    TxtNumD->setText(Txt2CodeD(TxtAsc->text(), SignNumD));
    TxtUni->setText(Asc2Uni(TxtAsc->text(), SignUni));
}

void frmVantrel::toggleSeparators()
{
    const std::pair<TextBox *, const QString *> boxes[] = {
        {TxtNumH, &SignNumH}, {TxtNumD, &SignNumD}, {TxtUni, &SignUni}};
    const QString space = QStringLiteral(" ");
    // In state 0, space is passed first and the toggle then marks spaces as shown; state 1
    // reverses the two strings. Any other Tag value does nothing.
    switch (CmdConvert->property("Tag").toString().toInt()) {
    case 0:
        for (const auto &[box, separator] : boxes)
            box->setText(Convert(box->text(), space, *separator));
        setToggleState(true);
        break;
    case 1:
        for (const auto &[box, separator] : boxes)
            box->setText(Convert(box->text(), *separator, space));
        setToggleState(false);
        break;
    default:
        break;
    }
}

void frmVantrel::setToggleState(bool spacesShown)
{
    CmdConvert->setProperty("Tag", spacesShown ? QStringLiteral("1") : QStringLiteral("0"));
    CmdConvert->setText(spacesShown ? SpacesToSeparators : SeparatorsToSpaces);
    CmdConvert->setToolTip(spacesShown ? SpacesToSeparatorsTip : SeparatorsToSpacesTip);
}

void frmVantrel::clearBoxes()
{
    // Clearing does not touch the toggle's state.
    for (TextBox *box : {TxtAsc, TxtNumD, TxtNumH, TxtUni})
        box->setText(QString());
}

void frmVantrel::UnDefault()
{
    // Clearing all four first leaves at most one default button, which keyPressEvent relies on.
    for (QPushButton *button : {CmdTxt2Code, CmdNumH2ASC, CmdNumD2ASC, CmdUni2Asc})
        button->setDefault(false);
}

void frmVantrel::makeDefault(QPushButton *button)
{
    UnDefault();
    button->setDefault(true);
}

TextBox *frmVantrel::codeBox(CodeBox box) const
{
    // CodeBox::Uni, and any value not listed, falls through to the Unicode box.
    switch (box) {
    case CodeBox::NumH:
        return TxtNumH;
    case CodeBox::NumD:
        return TxtNumD;
    case CodeBox::Uni:
        break;
    }
    return TxtUni;
}

QString frmVantrel::Txt2CodeH(const QString &Smsg, const QString &Sign, qint16 Style)
{
    // Each wrapper hands the window itself to the free conversion function, together with its
    // arguments.
    return zelvorin::Txt2CodeH(Smsg, Sign, Style, *this);
}

QString frmVantrel::Txt2CodeD(const QString &Smsg, const QString &Sign)
{
    return zelvorin::Txt2CodeD(Smsg, Sign, *this);
}

QString frmVantrel::Asc2Uni(const QString &Smsg, const QString &Sign)
{
    return zelvorin::Asc2Uni(Smsg, Sign, *this);
}

QString frmVantrel::Convert(const QString &Smsg, const QString &RePlace, const QString &BeRePlace)
{
    return zelvorin::Convert(Smsg, RePlace, BeRePlace, *this);
}

QString frmVantrel::NumH2Asc(const QString &Smsg, const QString &Sign)
{
    return zelvorin::NumH2Asc(Smsg, Sign, *this);
}

QString frmVantrel::NumD2Asc(const QString &Smsg, const QString &Sign)
{
    return zelvorin::NumD2Asc(Smsg, Sign, *this);
}

QString frmVantrel::Uni2Asc(const QString &Smsg, const QString &Sign)
{
    return zelvorin::Uni2Asc(Smsg, Sign, *this);
}

void frmVantrel::setShown(bool shown)
{
    // The progress bar is hidden at start-up and appears only through this call.
    ProgressBar->setVisible(shown);
}

void frmVantrel::setMaximum(int maximum)
{
    ProgressBar->setMaximum(maximum);
}

void frmVantrel::setValue(int value)
{
    ProgressBar->setValue(value);
}

void frmVantrel::showError(const QString &text, const QString &title)
{
    messageBox(this, text, MessageIcon::Error, title);
}

void frmVantrel::focusAndSelect(CodeBox box, int start, int length)
{
    TextBox *target = codeBox(box);
    target->setFocus();
    // The focus is set before the selection, so the selection is made in the focused box.
    target->setSelection(start, length);
}

} // namespace zelvorin
