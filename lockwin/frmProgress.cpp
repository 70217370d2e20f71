#include "lockwin/frmProgress.h"

#include "lockwin/locklayout.h"
#include "ui/topmost.h"
#include "ui/twips.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace zelvorin {
namespace {

QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption, const TwipsRect &place, bool value)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    placeInTwips(label, int(place.left), int(place.top), int(place.width), int(place.height));
    if (value) {
        label->setFrameShape(QFrame::Box);
        label->setAlignment(Qt::AlignCenter);
    }
    return label;
}

} // namespace

frmProgress::frmProgress(QWidget *lockWindow)
    : QWidget(lockWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_lockWindow(lockWindow)
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("进度"));
    setFixedSize(twipsToPixels(2250), twipsToPixels(1575));

    Label1 = makeLabel(this, "Label1", QStringLiteral("总共"), {120, 150, 375, 255}, false);
    LabTotal = makeLabel(this, "LabTotal", QString(), {600, 120, 1455, 255}, true);
    Label2 = makeLabel(this, "Label2", QStringLiteral("目前"), {120, 520, 375, 255}, false);
    LabNow = makeLabel(this, "LabNow", QString(), {600, 480, 1095, 255}, true);
    LabPercent = makeLabel(this, "LabPercent", QString(), {1680, 480, 375, 255}, true);
    Label3 = makeLabel(this, "Label3", QStringLiteral("剩余"), {120, 870, 375, 255}, false);
    LabTime = makeLabel(this, "LabTime", QString(), {600, 840, 1455, 255}, true);

    // The percentage box is narrow; "100%" must fit it in whatever font the system gives.
    QFont font = LabPercent->font();
    while (font.pointSizeF() > 6 &&
           QFontMetrics(font).horizontalAdvance(QStringLiteral("100%")) > LabPercent->contentsRect().width())
        font.setPointSizeF(font.pointSizeF() - 0.5);
    LabPercent->setFont(font);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    placeInTwips(ProgressBar, 120, 1200, 1935, 255);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);

    m_lockWindow->hide();
    setTopmost(m_lockWindow, false);
}

void frmProgress::unload()
{
    m_unloading = true;
    close();
}

void frmProgress::showEvent(QShowEvent *event)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QWidget::showEvent(event);
}

void frmProgress::closeEvent(QCloseEvent *event)
{
    // Closing it mid-run would leave the cipher driving a window that is gone.
    if (!m_unloading) {
        event->ignore();
        return;
    }
    m_lockWindow->show();
    event->accept();
}

} // namespace zelvorin
