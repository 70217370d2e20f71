/*
 * Builds the About dialog from twip coordinates and wires its buttons to slots. Order matters
 * here: the fixed size is set before centring, and the owner link is made before hold(true). Text
 * windows disable the box while they are open and enable it again from their own close handler.
 * closeEvent refuses to close a disabled box, so hold(false) runs once, on the close that is
 * accepted.
 */
#include "frmAbout.h"

#include "about/aboutassets.h"
#include "about/frmHelp.h"
#include "about/frmThanks.h"
#include "about/frmVer.h"
#include "about/linklabel.h"
#include "about/shell.h"
#include "about/sysinfo.h"
#include "about/windowplace.h"
#include "assets/assets.h"
#include "common/appinfo.h"
#include "ui/colors.h"
#include "ui/messagebox.h"
#include "ui/picturebox.h"

#include <QCloseEvent>
#include <QCursor>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <utility>

namespace zelvorin {
namespace {

// Creates a W owned by parent, named and placed at an absolute pixel rectangle; no layout moves it
// afterwards.
template <typename W> W *makeControl(QWidget *parent, const char *name, const QRect &place)
{
    auto *control = new W(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(place);
    return control;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QRect &place, const QString &text, Qt::Alignment align)
{
    auto *label = makeControl<QLabel>(parent, name, place);
    label->setText(text);
    // Top alignment is always added, so the text sits at the top of a taller rectangle whatever
    // horizontal alignment the caller passes.
    label->setAlignment(align | Qt::AlignTop);
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QRect &place, const QString &caption)
{
    auto *button = makeControl<QPushButton>(parent, name, place);
    button->setText(caption);
    return button;
}

} // namespace

frmAbout::frmAbout(QWidget &owner, std::function<void(bool held)> hold) : m_hold(std::move(hold))
{
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedFrame(this, Qt::Dialog, 5730, 3345);
    setWindowIcon(QIcon(appIconPath()));
    keepColorsWhenDisabled(this);
    createControls();
    connectControls();
    setOwner(this, &owner);
    centreOnScreen(this);

    // The only hold(true) call; the matching hold(false) is made by closeEvent.
    m_hold(true);
    setWindowTitle(QStringLiteral("关于 ") + appTitle());
    lblVersion->setText(QStringLiteral("版本 %1.%2.%3").arg(appMajor).arg(appMinor).arg(appRevision));
    lblTitle->setText(appTitle());
}

void frmAbout::createControls()
{
    const QPixmap picture(aboutPicturePath());
    // The picture keeps its own pixel size; only its top-left corner comes from twips, and the 0
    // width and height are unused.
    Image1 = makeControl<PictureBox>(this, "Image1", QRect(twipsRect(360, 120, 0, 0).topLeft(), picture.size()));
    Image1->setPixmap(picture);

    lblTitle = makeLabel(this, "lblTitle", twipsRect(2520, 480, 2685, 480), QString(), Qt::AlignHCenter);
    QFont titleFont(QStringLiteral("宋体"));
    titleFont.setPointSizeF(15.75);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    setForeColor(lblTitle, colorFromNumber(0x0000FF));

    lblVersion = makeLabel(this, "lblVersion", twipsRect(2760, 1200, 2205, 225), QString(), Qt::AlignHCenter);
    setForeColor(lblVersion, colorFromNumber(0xFF0000));

    lblDescription = makeLabel(this, "lblDescription", twipsRect(480, 2160, 2325, 255),
                               QStringLiteral("本软件由Oru制作,谢谢使用!"), Qt::AlignLeft);
    setForeColor(lblDescription, colorFromNumber(0x000000));

    LabEmail = makeLabel(this, "LabEmail", twipsRect(240, 2790, 2535, 285), QStringLiteral("oru@zelvorin.example"),
                         Qt::AlignHCenter);

    auto *homePage = makeControl<LinkLabel>(this, "LabHomePage", twipsRect(240, 3000, 3255, 255));
    homePage->setText(QStringLiteral("https://zelvorin.example/"));
    homePage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setForeColor(homePage, colorFromNumber(0xFF0000));
    // The hot spot is at pixel (11, 1) of the pointer picture rather than at its top-left corner.
    homePage->setCursor(QCursor(QPixmap(linkPointerPath()), 11, 1));
    LabHomePage = homePage;

    cmdOK = makeButton(this, "cmdOK", twipsRect(3960, 1920, 1485, 345), QStringLiteral("确定"));
    cmdOK->setDefault(true);
    CmdHelp = makeButton(this, "CmdHelp", twipsRect(3960, 2400, 1485, 345), QStringLiteral("帮助文件(&H)..."));
    cmdSysInfo = makeButton(this, "cmdSysInfo", twipsRect(3960, 2850, 1485, 345), QStringLiteral("系统信息(&S)..."));
    cmdThanks = makeButton(this, "cmdThanks", twipsRect(240, 2400, 1215, 375), QStringLiteral("特别鸣谢..."));
    cmdVer = makeButton(this, "cmdVer", twipsRect(1560, 2400, 1215, 375), QStringLiteral("版本历史..."));
}

void frmAbout::connectControls()
{
    // OK goes through close(), so closeEvent still runs hold(false) and the box is deleted
    // afterwards.
    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);
    connect(LabHomePage, &LinkLabel::clicked, this, &frmAbout::openHomePage);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
    connect(cmdThanks, &QPushButton::clicked, this, &frmAbout::showThanks);
    connect(cmdVer, &QPushButton::clicked, this, &frmAbout::showVersions);
    connect(CmdHelp, &QPushButton::clicked, this, &frmAbout::showHelp);
}

void frmAbout::StartSysInfo()
{
    // Any failure, whether no tool was found or it did not start, gives an icon-less message box.
    if (!launchSysInfo())
        messageBox(this, QStringLiteral("此时系统信息不可用"), MessageIcon::None, appTitle());
}

void frmAbout::openHomePage()
{
    // The shown text is the address opened, so changing the label's text changes the target.
    shellOpen(LabHomePage->text());
}

void frmAbout::showHelp()
{
    // TextWindow gives the window no QObject parent; it gets the box only to enable it again.
    auto *help = new frmHelp(this);
    openTextWindow(help);
    lockTextBox(help->TxtHelp);
}

void frmAbout::showVersions()
{
    openTextWindow(new frmVer(this));
}

void frmAbout::showThanks()
{
    openTextWindow(new frmThanks(this));
}

void frmAbout::openTextWindow(QWidget *window)
{
    // Disabled before showing; only the text window's closeEvent enables the box again.
    setEnabled(false);
    window->show();
}

void frmAbout::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Escape is taken here; every other key, Escape with modifiers included, goes to
    // QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // click() emits clicked, so Escape opens the help window just as the button would.
        CmdHelp->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAbout::closeEvent(QCloseEvent *event)
{
    // A disabled window takes no input, its close box included.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    m_hold(false);
    event->accept();
}

} // namespace zelvorin
