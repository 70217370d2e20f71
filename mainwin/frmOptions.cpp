#include "frmOptions.h"

#include "common/appinfo.h"
#include "mainwin/frmVantrel.h"
#include "mainwin/programend.h"
#include "mainwin/settingsfile.h"
#include "mainwin/settingssave.h"
#include "mainwin/textbox.h"
#include "ui/colors.h"
#include "ui/filedialogs.h"
#include "ui/messagebox.h"
#include "ui/twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

namespace zelvorin {
namespace {

// The outer size of the dialog, frame and caption included, and the client
// area that this leaves inside a fixed dialog frame.
constexpr int DialogWidth = 6150;
constexpr int DialogHeight = 4920;
constexpr int ClientWidth = 6060;
constexpr int ClientHeight = 4500;

template <typename Widget> Widget *make(QWidget *parent, const char *name)
{
    auto *widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

template <typename Widget> Widget *make(QWidget *parent, const char *name, const QString &text)
{
    auto *widget = make<Widget>(parent, name);
    widget->setText(text);
    return widget;
}

QGroupBox *makeFrame(QWidget *parent, const char *name, const QString &caption)
{
    auto *frame = make<QGroupBox>(parent, name);
    frame->setTitle(caption);
    return frame;
}

// Check boxes hold the settings' states 0 clear, 1 ticked, 2 greyed; only a
// stored value makes one greyed, a click never does.
void setState(QCheckBox *box, int state)
{
    box->setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

int stateOf(const QCheckBox *box)
{
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    case Qt::Unchecked:
        break;
    }
    return 0;
}

// The pictures the background choices show, by the rules start-up applies
// to the same texts.
QPixmap builtInPicture(const ImageList &list, const QString &number)
{
    const std::optional<int> n = builtInPictureNumber(number);
    return n ? list.picture(*n) : QPixmap();
}

QPixmap pictureFile(const QString &path)
{
    return QPixmap::fromImage(loadPicture(path));
}

const QString EmptySeparatorText = QStringLiteral("分隔符不能为空,请为每种编码输入一个分隔符!");

// What keeps a value out of the settings file, in the words of the control
// that holds it.
QString problemText(const SettingsLineProblem &problem, qint16 picStyle)
{
    static const QString separatorNames[] = {QStringLiteral("十六进制"), QStringLiteral("十进制"),
                                             QStringLiteral("Unicode")};
    if (problem.field == 2 && picStyle == 1)
        return QStringLiteral("软件自带图片只有1、2、3三张,请在列表中选择其中一张!");
    if (problem.field == 2) {
        switch (problem.problem) {
        case LineProblem::EmptyPath:
            return QStringLiteral("背景图片的路径为空,配置文件无法保存它.请选择一个图片或选择其他背景!");
        case LineProblem::SpaceInPath:
            return QStringLiteral("背景图片的路径中含有空格,配置文件无法保存它.请将图片放到不含空格的路径下再选择!");
        case LineProblem::CommaInPath:
            return QStringLiteral("背景图片的路径中含有逗号,配置文件无法保存它.请将图片放到不含逗号的路径下再选择!");
        case LineProblem::LineTooLong:
            return QStringLiteral("背景图片的路径太长,配置文件无法保存它.请将图片放到较短的路径下再选择!");
        case LineProblem::Refused:
            return QStringLiteral("无法载入本地图片:文件不存在、不是JPG或BMP图片,或者图片太大.请选择其他图片!");
        case LineProblem::EmptySeparator:
        case LineProblem::Lost:
            break;
        }
        return QStringLiteral("背景图片的路径中含有无法保存的字符,配置文件无法保存它.请将图片放到其他路径下再选择!");
    }
    if (problem.field >= 4 && problem.field <= 6) {
        if (problem.problem == LineProblem::EmptySeparator)
            return EmptySeparatorText;
        return QStringLiteral("%1分隔符是配置文件无法保存的字符,请换一个分隔符!")
            .arg(separatorNames[problem.field - 4]);
    }
    return QStringLiteral("这项设置无法保存到配置文件中,请重新设置!");
}

} // namespace

frmOptions::frmOptions(frmVantrel &main) : QWidget(nullptr), m_main(main)
{
    // A window of its own rather than a child of the main window: the main
    // window is disabled while the dialog is open, and a child window would be
    // disabled along with it.
    setObjectName(QStringLiteral("frmOptions"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("启动"));
    setFixedSize(twipsToPixels(ClientWidth), twipsToPixels(ClientHeight));
    createControls();
    connectControls();
    Load();
}

void frmOptions::createControls()
{
    SSTab1 = make<QTabWidget>(this, "SSTab1");
    placeInTwips(SSTab1, 120, 120, 5820, 3720);
    auto *startPage = new QWidget;
    auto *backPage = new QWidget;
    auto *colorPage = new QWidget;
    SSTab1->addTab(startPage, QStringLiteral("启动"));
    SSTab1->addTab(backPage, QStringLiteral("背景"));
    SSTab1->addTab(colorPage, QStringLiteral("颜色"));

    // The buttons come first so that they lead the tab order and "确定" has the
    // focus when the dialog opens.
    cmdOK = make<QPushButton>(this, "cmdOK", QStringLiteral("确定"));
    placeInTwips(cmdOK, 3240, 3960, 855, 375);
    cmdCancel = make<QPushButton>(this, "cmdCancel", QStringLiteral("取消"));
    placeInTwips(cmdCancel, 4155, 3960, 855, 375);
    cmdApply = make<QPushButton>(this, "cmdApply", QStringLiteral("应用"));
    placeInTwips(cmdApply, 5070, 3960, 855, 375);
    cmdReset = make<QPushButton>(this, "cmdReset", QStringLiteral("恢复默认设置"));
    placeInTwips(cmdReset, 120, 3960, 1455, 375);

    createStartTab(startPage);
    createBackgroundTab(backPage);
    createColorTab(colorPage);
    // Set once the tabs are filled, so that their controls follow the tab bar.
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, cmdApply);
    setTabOrder(cmdApply, cmdReset);
    setTabOrder(cmdReset, SSTab1);

    // No button is the dialog's default, but a button that has the focus
    // takes Enter, as it does in any dialog.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(true);

    timSpeed = new QTimer(this);
    timSpeed->setObjectName(QStringLiteral("timSpeed"));
}

void frmOptions::createStartTab(QWidget *page)
{
    fraSpeed = makeFrame(page, "fraSpeed", QStringLiteral("左上角图标转动速度:"));
    placeInTwips(fraSpeed, 120, 60, 5535, 1095);
    labFast = make<QLabel>(fraSpeed, "labFast", QStringLiteral("快"));
    placeInTwips(labFast, 240, 300, 255, 255);
    LabSlow = make<QLabel>(fraSpeed, "LabSlow", QStringLiteral("慢"));
    placeInTwips(LabSlow, 3195, 300, 255, 255);
    hsbSpeed = make<QScrollBar>(fraSpeed, "hsbSpeed");
    hsbSpeed->setOrientation(Qt::Horizontal);
    hsbSpeed->setRange(IconSpeedMin, IconSpeedMax);
    hsbSpeed->setPageStep(10);
    hsbSpeed->setSingleStep(1);
    hsbSpeed->setValue(10);
    hsbSpeed->setFocusPolicy(Qt::StrongFocus);
    // A scroll bar's keys run against its arrows unless told otherwise; the
    // page keys, which that leaves running against them, go through the
    // event filter.
    hsbSpeed->setInvertedControls(false);
    hsbSpeed->installEventFilter(this);
    placeInTwips(hsbSpeed, 240, 600, 3195, 255);
    ImgSpeed = make<QLabel>(fraSpeed, "ImgSpeed");
    placeInTwips(ImgSpeed, 3660, 360, 480, 480);
    m_imgSpeedTag = QStringLiteral("1");
    LabSpeed = make<QLabel>(fraSpeed, "LabSpeed");
    LabSpeed->setFrameShape(QFrame::Box);
    LabSpeed->setAlignment(Qt::AlignCenter);
    placeInTwips(LabSpeed, 4320, 480, 1035, 315);

    fraSign = makeFrame(page, "fraSign", QStringLiteral("分隔符"));
    placeInTwips(fraSign, 120, 1260, 5535, 1035);
    const struct {
        QGroupBox *&frame;
        const char *frameName;
        const char *caption;
        QLineEdit *&box;
        const char *boxName;
        const char *text;
        int left;
    } signs[] = {
        {fraNumH, "fraNumH", "十六进制", txtSignNumH, "txtSignNumH", "%", 240},
        {fraNumD, "fraNumD", "十进制", txtSignNumD, "txtSignNumD", ",", 1980},
        {frmUni, "frmUni", "Unicode", txtSignUni, "txtSignUni", ",", 3720},
    };
    for (const auto &sign : signs) {
        sign.frame = makeFrame(fraSign, sign.frameName, QString::fromUtf8(sign.caption));
        placeInTwips(sign.frame, sign.left, 300, 1575, 615);
        sign.box = make<QLineEdit>(sign.frame, sign.boxName, QString::fromUtf8(sign.text));
        sign.box->setMaxLength(1);
        sign.box->setAlignment(Qt::AlignCenter);
        placeInTwips(sign.box, 540, 270, 495, 285);
        sign.box->installEventFilter(this);
    }

    chkTop = make<QCheckBox>(page, "chkTop", QStringLiteral("每次启动时自动将主窗体设为顶层"));
    placeInTwips(chkTop, 120, 2400, 5535, 300);
    chkNumH = make<QCheckBox>(page, "chkNumH", QStringLiteral("是否将汉字的16进制ASCII码分开显示(如:汉 %BA%BA)"));
    placeInTwips(chkNumH, 120, 2760, 5535, 300);
}

void frmOptions::createBackgroundTab(QWidget *page)
{
    fraSetBack = makeFrame(page, "fraSetBack", QStringLiteral("设置软件背景"));
    placeInTwips(fraSetBack, 120, 60, 2775, 3195);
    Option1 = make<QRadioButton>(fraSetBack, "Option1", QStringLiteral("软件自带图片"));
    placeInTwips(Option1, 120, 300, 2400, 300);
    cmbPic = make<QComboBox>(fraSetBack, "cmbPic");
    cmbPic->setEditable(true);
    // Typed text is no pick from the list: neither Enter nor leaving the box
    // adds it to the list or takes it as a pick.
    cmbPic->setInsertPolicy(QComboBox::NoInsert);
    QObject::disconnect(cmbPic->lineEdit(), &QLineEdit::editingFinished, cmbPic, nullptr);
    cmbPic->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    cmbPic->setCurrentIndex(-1);
    placeInTwips(cmbPic, 360, 660, 1095, 315);
    Option2 = make<QRadioButton>(fraSetBack, "Option2", QStringLiteral("本地图片"));
    placeInTwips(Option2, 120, 1140, 1215, 300);
    cmdOpen = make<QPushButton>(fraSetBack, "cmdOpen", QStringLiteral("打开.."));
    placeInTwips(cmdOpen, 1440, 1110, 855, 345);
    txtFileName = make<QLineEdit>(fraSetBack, "txtFileName");
    placeInTwips(txtFileName, 360, 1560, 2295, 315);
    Option3 = make<QRadioButton>(fraSetBack, "Option3", QStringLiteral("无背景图片"));
    placeInTwips(Option3, 120, 2040, 2400, 300);

    // The options exclude each other, yet a background kind other than the
    // three leaves all of them clear; the group is made exclusive only while
    // one is selected.
    m_options = new QButtonGroup(this);
    m_options->setExclusive(false);
    m_options->addButton(Option1);
    m_options->addButton(Option2);
    m_options->addButton(Option3);

    fraPreview = makeFrame(page, "fraPreview", QStringLiteral("预览图片:"));
    placeInTwips(fraPreview, 3000, 60, 2655, 3195);
    ImgPic = make<QLabel>(fraPreview, "ImgPic");
    ImgPic->setFrameShape(QFrame::Box);
    ImgPic->setScaledContents(true);
    placeInTwips(ImgPic, 120, 300, 2415, 2775);
}

void frmOptions::createColorTab(QWidget *page)
{
    const struct {
        QGroupBox *&frame;
        const char *frameName;
        const char *caption;
        QPushButton *&boxSwatch;
        const char *boxSwatchName;
        QPushButton *&fontSwatch;
        const char *fontSwatchName;
        QLineEdit *&preview;
        const char *previewName;
    } rows[] = {
        {fraASCIIColor, "fraASCIIColor", "字符文本框", cmdASCIItxtBoxColor, "cmdASCIItxtBoxColor", cmdASCIIFontColor,
         "cmdASCIIFontColor", txtASCIIColor, "txtASCIIColor"},
        {frmNumHColor, "frmNumHColor", "16进制文本框", cmdNumHtxtBoxColor, "cmdNumHtxtBoxColor", cmdNumHFontColor,
         "cmdNumHFontColor", txtNumHColor, "txtNumHColor"},
        {fraNumDColor, "fraNumDColor", "10进制文本框", cmdNumDtxtBoxColor, "cmdNumDtxtBoxColor", cmdNumDFontColor,
         "cmdNumDFontColor", txtNumDColor, "txtNumDColor"},
        {fraUnicodeColor, "fraUnicodeColor", "Unicode文本框", cmdUnitxtBoxColor, "cmdUnitxtBoxColor", cmdUniFontColor,
         "cmdUniFontColor", txtUniColor, "txtUniColor"},
    };
    int top = 60;
    for (const auto &row : rows) {
        row.frame = makeFrame(page, row.frameName, QString::fromUtf8(row.caption));
        placeInTwips(row.frame, 120, top, 5535, 780);
        auto *boxLabel = new QLabel(QStringLiteral("文本框颜色"), row.frame);
        placeInTwips(boxLabel, 120, 360, 975, 255);
        row.boxSwatch = make<QPushButton>(row.frame, row.boxSwatchName);
        placeInTwips(row.boxSwatch, 1095, 300, 375, 375);
        auto *fontLabel = new QLabel(QStringLiteral("字体颜色"), row.frame);
        placeInTwips(fontLabel, 1680, 360, 780, 255);
        row.fontSwatch = make<QPushButton>(row.frame, row.fontSwatchName);
        placeInTwips(row.fontSwatch, 2460, 300, 375, 375);
        row.preview = make<QLineEdit>(row.frame, row.previewName, appTitle());
        row.preview->setReadOnly(true);
        row.preview->setAlignment(Qt::AlignCenter);
        placeInTwips(row.preview, 3060, 300, 2355, 375);
        top += 810;
    }
    for (const ColorRow &row : colorRows()) {
        // A flat button paints its palette's button colour and nothing else.
        for (QPushButton *swatch : {row.boxSwatch, row.fontSwatch}) {
            swatch->setFlat(true);
            swatch->setAutoFillBackground(true);
        }
    }
}

std::array<frmOptions::ColorRow, 4> frmOptions::colorRows() const
{
    return {{
        {m_main.TxtAsc, cmdASCIItxtBoxColor, cmdASCIIFontColor, txtASCIIColor},
        {m_main.TxtNumH, cmdNumHtxtBoxColor, cmdNumHFontColor, txtNumHColor},
        {m_main.TxtNumD, cmdNumDtxtBoxColor, cmdNumDFontColor, txtNumDColor},
        {m_main.TxtUni, cmdUnitxtBoxColor, cmdUniFontColor, txtUniColor},
    }};
}

void frmOptions::connectControls()
{
    connect(cmdApply, &QPushButton::clicked, this, &frmOptions::Apply);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::OK);
    connect(cmdReset, &QPushButton::clicked, this, &frmOptions::Reset);

    connect(hsbSpeed, &QScrollBar::valueChanged, this, &frmOptions::hsbSpeed_Change);
    connect(timSpeed, &QTimer::timeout, this, &frmOptions::timSpeed_Timer);

    for (QCheckBox *box : {chkTop, chkNumH}) {
        connect(box, &QCheckBox::stateChanged, box, [box](int state) {
            if (state != Qt::PartiallyChecked)
                box->setTristate(false);
        });
    }

    for (QRadioButton *option : {Option1, Option2, Option3})
        connect(option, &QRadioButton::clicked, this, [this, option] { selectOption(option); });
    connect(cmbPic, &QComboBox::activated, this, &frmOptions::cmbPic_Click);
    connect(cmdOpen, &QPushButton::clicked, this, &frmOptions::cmdOpen_Click);

    for (const ColorRow &row : colorRows()) {
        connect(row.boxSwatch, &QPushButton::clicked, this,
                [this, row] { pickColor(row.boxSwatch, row.preview, setBackColor); });
        connect(row.fontSwatch, &QPushButton::clicked, this,
                [this, row] { pickColor(row.fontSwatch, row.preview, setForeColor); });
    }
}

void frmOptions::Load()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.left() + (screen.width() - twipsToPixels(DialogWidth)) / 2,
         screen.top() + (screen.height() - twipsToPixels(DialogHeight)) / 2);
    takeMainWindow();
    cmdOK->setFocus();
}

void frmOptions::takeMainWindow()
{
    cmbPic->setCurrentText(m_main.istBack.Tag);
    switch (m_main.PicStyle) {
    case 1:
        cmbPic->setCurrentText(m_main.PicPath);
        selectOption(Option1);
        break;
    case 2:
        txtFileName->setText(m_main.PicPath);
        selectOption(Option2);
        break;
    case 3:
        selectOption(Option3);
        break;
    default:
        break;
    }

    // The label and the preview timer follow the scroll bar, also when it
    // already stands where the interval puts it.
    {
        const QSignalBlocker quiet(hsbSpeed);
        hsbSpeed->setValue(m_main.timIcon->interval());
    }
    hsbSpeed_Change(hsbSpeed->value());

    takeSettings();
    takeBoxColors();
}

void frmOptions::takeSettings()
{
    txtSignNumH->setText(m_main.SignNumH);
    txtSignNumD->setText(m_main.SignNumD);
    txtSignUni->setText(m_main.SignUni);
    setState(chkTop, m_main.SetTop);
    setState(chkNumH, m_main.SetNumH);
}

void frmOptions::takeBoxColors()
{
    const auto rows = colorRows();
    for (const auto &row : rows) {
        setBackColor(row.boxSwatch, backColor(row.box));
        setBackColor(row.fontSwatch, foreColor(row.box));
    }
    for (const auto &row : rows) {
        setBackColor(row.preview, backColor(row.boxSwatch));
        setForeColor(row.preview, backColor(row.fontSwatch));
    }
}

bool frmOptions::separatorsGiven()
{
    for (QLineEdit *box : {txtSignNumH, txtSignNumD, txtSignUni}) {
        if (box->text().isEmpty()) {
            refuse(box, EmptySeparatorText);
            return false;
        }
    }
    return true;
}

void frmOptions::refuse(QWidget *control, const QString &text)
{
    for (int i = 0; i < SSTab1->count(); ++i) {
        if (SSTab1->widget(i)->isAncestorOf(control))
            SSTab1->setCurrentIndex(i);
    }
    messageBox(this, text, MessageIcon::Information, appTitle());
    control->setFocus();
}

QWidget *frmOptions::controlOf(int field) const
{
    switch (field) {
    case 1:
        return Option1;
    case 2:
        return m_main.PicStyleTemp == 2 ? static_cast<QWidget *>(txtFileName) : cmbPic;
    case 3:
        return hsbSpeed;
    case 4:
        return txtSignNumH;
    case 5:
        return txtSignNumD;
    case 6:
        return txtSignUni;
    case 7:
        return chkTop;
    case 8:
        return chkNumH;
    default:
        break;
    }
    // Fields 9 to 16: the back and text colour swatch of each box in turn.
    const ColorRow row = colorRows().at((field - 9) / 2);
    return field % 2 == 1 ? row.boxSwatch : row.fontSwatch;
}

void frmOptions::Apply()
{
    if (separatorsGiven())
        applyChecked();
}

void frmOptions::applyChecked()
{
    m_main.ImgBack->setPixmap(ImgPic->pixmap());
    m_main.timIcon->setInterval(hsbSpeed->value());
    m_main.PicStyle = m_main.PicStyleTemp;
    m_main.PicPath = m_main.PicPathTemp;
    m_main.SignNumH = txtSignNumH->text();
    m_main.SignNumD = txtSignNumD->text();
    m_main.SignUni = txtSignUni->text();
    m_main.SetNumH = qint16(stateOf(chkNumH));
    // Kept in the record as well, so that a dialog opened again shows the
    // choice that a later OK will write.
    m_main.SetTop = qint16(stateOf(chkTop));
    const auto rows = colorRows();
    for (const auto &row : rows)
        setBackColor(row.box, backColor(row.preview));
    for (const auto &row : rows)
        setForeColor(row.box, foreColor(row.preview));
}

SettingsLineValues frmOptions::settingsLine() const
{
    // What Apply is about to put into the record, so that the file can be
    // written before anything is applied.
    SettingsLineValues line{
        .picStyle = m_main.PicStyleTemp,
        .picPath = m_main.PicPathTemp,
        .iconInterval = hsbSpeed->value(),
        .signNumH = txtSignNumH->text(),
        .signNumD = txtSignNumD->text(),
        .signUni = txtSignUni->text(),
        .topState = stateOf(chkTop),
        .splitState = stateOf(chkNumH),
    };
    auto colour = line.colours.begin();
    for (const ColorRow &row : colorRows()) {
        *colour++ = numberFromColor(backColor(row.preview));
        *colour++ = numberFromColor(foreColor(row.preview));
    }
    return line;
}

void frmOptions::OK()
{
    takeAbsolutePicturePath();
    // Checked by reading the line back as the next start will, so that the
    // file never holds what that start would refuse or show otherwise.
    const SettingsLineValues values = settingsLine();
    if (const auto problem = settingsLineProblem(values)) {
        refuse(controlOf(problem->field), problemText(*problem, values.picStyle));
        return;
    }
    // Written first and applied after: a file that cannot be written leaves
    // everything as it was.
    const QString folder = programFolder();
    if (const auto reason = writeSettingsFile(folder, settingsFileBytes(formatSettingsLine(values)))) {
        const QString path = QDir::toNativeSeparators(QDir(folder).filePath(IniPath));
        messageBox(this, QStringLiteral("无法保存配置文件%1:%2").arg(path, *reason), MessageIcon::Error, appTitle());
        return;
    }
    applyChecked();
    messageBox(this, QStringLiteral("设置成功!"), MessageIcon::Information, appTitle());
    close();
}

void frmOptions::takeAbsolutePicturePath()
{
    // The next start may run in another folder: a relative path would find
    // no picture there, and the file would be thrown away as invalid.
    if (m_main.PicStyleTemp != 2 || m_main.PicPathTemp.isEmpty())
        return;
    const QString absolute = QFileInfo(m_main.PicPathTemp).absoluteFilePath();
    if (txtFileName->text() == m_main.PicPathTemp)
        txtFileName->setText(absolute);
    m_main.PicPathTemp = absolute;
}

void frmOptions::Reset()
{
    MessageRequest question;
    question.text = QStringLiteral("确认恢复到默认设置?");
    question.title = appTitle();
    question.buttons = MessageButtons::YesNo;
    question.defaultAnswer = MessageAnswer::Yes;
    if (messageBox(this, question) != MessageAnswer::Yes)
        return;
    if (const auto reason = deleteSettingsFile()) {
        const QString path = QDir::toNativeSeparators(QDir::current().absoluteFilePath(findSettingsFile()));
        messageBox(this, QStringLiteral("无法删除配置文件%1:%2").arg(path, *reason), MessageIcon::Error, appTitle());
        return;
    }
    messageBox(this, QStringLiteral("已恢复到默认设置,请重新启动软件!"), MessageIcon::Information, appTitle());
    // Closing the main window ends the program, but not while this dialog holds it.
    endProgram();
}

void frmOptions::closeEvent(QCloseEvent *event)
{
    m_main.holdForDialog(false);
    event->accept();
}

void frmOptions::keyPressEvent(QKeyEvent *event)
{
    // Esc reaches the dialog from whichever control had the focus and let it pass.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdCancel->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmOptions::showEvent(QShowEvent *event)
{
    // Kept out of the task bar and above the main window, as a dialog of it.
    if (windowHandle() && m_main.windowHandle())
        windowHandle()->setTransientParent(m_main.windowHandle());
    QWidget::showEvent(event);
}

bool frmOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == hsbSpeed) {
        // PageUp goes toward "快", the left end, as Left and Home do.
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->modifiers() == Qt::NoModifier &&
                (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)) {
                hsbSpeed->triggerAction(key->key() == Qt::Key_PageUp ? QAbstractSlider::SliderPageStepSub
                                                                     : QAbstractSlider::SliderPageStepAdd);
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    // The separator box's own focus handling runs after this filter and may
    // move the selection; selecting afterwards lets a typed character
    // replace the separator however the box got the focus.
    if (event->type() == QEvent::FocusIn) {
        auto *box = static_cast<QLineEdit *>(watched);
        QMetaObject::invokeMethod(
            box, [box] { box->setSelection(0, 1); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void frmOptions::hsbSpeed_Change(int position)
{
    timSpeed->start(position);
    LabSpeed->setText(QStringLiteral("%1 ms").arg(position));
}

void frmOptions::timSpeed_Timer()
{
    ImgSpeed->setPixmap(nextFrame(m_main.istIcon, m_imgSpeedTag));
}

void frmOptions::selectOption(QRadioButton *option)
{
    m_options->setExclusive(true);
    option->setChecked(true);
    optionClicked(option);
}

void frmOptions::optionClicked(QRadioButton *option)
{
    cmbPic->setEnabled(option == Option1);
    txtFileName->setEnabled(option == Option2);
    cmdOpen->setEnabled(option == Option2);
    if (option == Option1) {
        showPreview(builtInPicture(m_main.istBack, cmbPic->currentText()));
        m_main.PicStyleTemp = 1;
        m_main.PicPathTemp = cmbPic->currentText();
    } else if (option == Option2) {
        showPreview(pictureFile(txtFileName->text()));
        m_main.PicStyleTemp = 2;
        m_main.PicPathTemp = txtFileName->text();
    } else {
        showPreview(QPixmap());
        m_main.PicStyleTemp = 3;
        m_main.PicPathTemp = QStringLiteral("0");
    }
}

void frmOptions::cmbPic_Click()
{
    showPreview(builtInPicture(m_main.istBack, cmbPic->currentText()));
    m_main.istBack.Tag = cmbPic->currentText();
    m_main.PicPathTemp = cmbPic->currentText();
}

void frmOptions::cmdOpen_Click()
{
    FileDialogRequest request;
    request.filter = QStringLiteral("所有图像文件 (*.jpg *.bmp);;JPG图像 (*.jpg);;BMP位图 (*.bmp)");
    const QString fileName = openFileDialog(this, request);
    if (fileName.isEmpty())
        return;
    showPreview(pictureFile(fileName));
    txtFileName->setText(fileName);
    m_main.PicPathTemp = txtFileName->text();
}

void frmOptions::pickColor(QPushButton *swatch, QLineEdit *preview, ColorSetter setPreviewColor)
{
    const auto chosen = colorDialog(this, CDOpen.Color);
    if (!chosen)
        return;
    CDOpen.Color = *chosen;
    setBackColor(swatch, *chosen);
    setPreviewColor(preview, *chosen);
}

void frmOptions::showPreview(const QPixmap &picture)
{
    ImgPic->setPixmap(picture);
}

} // namespace zelvorin
