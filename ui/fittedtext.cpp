#include "ui/fittedtext.h"

#include "ui/fittingfont.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace zelvorin {
namespace {

struct LineSpan {
    int start;
    int length;
    bool fitsWidth; // a word or an indent may be wider than a very narrow place
};

std::vector<LineSpan> wrap(const QString &text, const QFont &font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    // Words break between lines as a label breaks them; a word wider than the
    // whole line breaks inside rather than running out of the place.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<LineSpan> spans;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        spans.push_back({line.textStart(), line.textLength(), line.naturalTextWidth() <= width});
    }
    layout.endLayout();
    return spans;
}

FittedText layOut(const QString &text, const QFont &font, int width, int height)
{
    const QFontMetrics metrics(font);
    // The letters of this text, the fallback fonts' included, reach from
    // `above` the baseline to `below` it.
    const QRect ink = metrics.tightBoundingRect(text);
    const int above = std::max(metrics.ascent(), -ink.top());
    const int below = ink.bottom() + 1;
    // Lines never come so close that their letters touch, not even in a
    // small font whose own spacing would let them.
    const int closest = ink.height() + 1;
    const int natural = std::max(metrics.lineSpacing(), closest);

    const std::vector<LineSpan> spans = wrap(text, font, width);
    const int count = static_cast<int>(spans.size());
    int spacing = natural;
    if (count > 1)
        spacing = std::clamp((height - above - below) / (count - 1), closest, natural);

    FittedText fitted;
    fitted.font = font;
    for (int i = 0; i < count && spans[i].fitsWidth && above + i * spacing + below <= height; ++i)
        fitted.lines.push_back({text.mid(spans[i].start, spans[i].length), above + i * spacing});
    fitted.whole = static_cast<int>(fitted.lines.size()) == count;
    if (!fitted.whole && !fitted.lines.empty()) {
        const LineSpan &last = spans[fitted.lines.size() - 1];
        fitted.lines.back().text = metrics.elidedText(text.mid(last.start), Qt::ElideRight, width);
    }
    return fitted;
}

} // namespace

FittedText fitText(const QString &text, const QFont &font, int width, int height)
{
    const QFont fitting =
        fittingFont(font, [&](const QFont &candidate) { return layOut(text, candidate, width, height).whole; });
    return layOut(text, fitting, width, height);
}

void drawFittedText(QPainter &painter, const QPoint &topLeft, const FittedText &fitted)
{
    painter.setFont(fitted.font);
    for (const FittedLine &line : fitted.lines)
        painter.drawText(topLeft + QPoint(0, line.baseline), line.text);
}

} // namespace zelvorin
