/*
 * Builds the progress window at a fixed size, placing its captions, framed value labels and bar in
 * twips. The value labels draw their own text in a font fitted to their box. The constructor hides
 * the encryption window and clears its topmost state. The window refuses to close until unload()
 * sets its flag, and then shows the encryption window again.
 */
#include "lockwin/frmProgress.h"

#include "lockwin/locklayout.h"
#include "ui/fittingfont.h"
#include "ui/topmost.h"
#include "ui/twips.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

namespace zelvorin {
namespace {

// A value label: the boxes are narrow, and a figure of ten million or more,
// a percentage of 100 or a remaining time with a date must still show whole.
class FigureLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Paints the frame and text itself so the font can be chosen from the current text on each
    // paint; the label's own font stays unchanged.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        drawFrame(&painter);
        painter.setFont(figureFont(this));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(contentsRect(), int(alignment()), text());
    }
};

template <typename Label>
QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption, const TwipsRect &place)
{
    auto *label = new Label(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    placeInTwips(label, int(place.left), int(place.top), int(place.width), int(place.height));
    return label;
}

QLabel *makeValueLabel(QWidget *parent, const char *name, const TwipsRect &place)
{
    QLabel *label = makeLabel<FigureLabel>(parent, name, QString(), place);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// The test passed to fittingFont compares the text's advance width with the contents width, so the
// frame's own width is not counted.
QFont figureFont(const QLabel *label)
{
    const int width = label->contentsRect().width();
    return fittingFont(label->font(),
                       [&](const QFontMetrics &metrics) { return metrics.horizontalAdvance(label->text()) <= width; });
}

frmProgress::frmProgress(QWidget *lockWindow)
    : QWidget(lockWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_lockWindow(lockWindow)
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("进度"));
    // 2250 x 1575 twips; the controls below are placed inside this area in twips as well.
    setFixedSize(twipsToPixels(2250), twipsToPixels(1575));

    Label1 = makeLabel<QLabel>(this, "Label1", QStringLiteral("总共"), {120, 150, 375, 255});
    LabTotal = makeValueLabel(this, "LabTotal", {600, 120, 1455, 255});
    Label2 = makeLabel<QLabel>(this, "Label2", QStringLiteral("目前"), {120, 520, 375, 255});
    LabNow = makeValueLabel(this, "LabNow", {600, 480, 1095, 255});
    LabPercent = makeValueLabel(this, "LabPercent", {1680, 480, 375, 255});
    Label3 = makeLabel<QLabel>(this, "Label3", QStringLiteral("剩余"), {120, 870, 375, 255});
    LabTime = makeValueLabel(this, "LabTime", {600, 840, 1455, 255});

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    placeInTwips(ProgressBar, 120, 1200, 1935, 255);
    // The bar starts empty on a 0..100 scale, with no text drawn over it.
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);

    // The encryption window stays hidden until closeEvent accepts a close and shows it again.
    m_lockWindow->hide();
    setTopmost(m_lockWindow, false);
}

void frmProgress::unload()
{
    // The flag must be set before close(), or closeEvent ignores the request.
    m_unloading = true;
    close();
}

void frmProgress::showEvent(QShowEvent *event)
{
    // Centres on the primary screen's available area each time it is shown; with no primary screen
    // the window keeps its place.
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
