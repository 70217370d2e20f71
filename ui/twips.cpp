/*
 * Converts twips to pixels and back at the primary screen's logical dpi, or at 96 dpi when there
 * is no screen.
 */
#include "twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtMath>

namespace zelvorin {
namespace {

double logicalDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

} // namespace

int twipsToPixels(int twips)
{
    // At 96 dpi, 1440 twips give 96 pixels, and 100 twips give 6.67, rounded to 7.
    return qRound(twips * logicalDpi() / 1440.0);
}

int pixelsToTwips(int pixels)
{
    // Each direction rounds, so 7 pixels come back as 105 twips, not 100.
    return qRound(pixels * 1440.0 / logicalDpi());
}

void placeInTwips(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

} // namespace zelvorin
