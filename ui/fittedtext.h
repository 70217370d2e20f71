#pragma once

#include <QFont>
#include <QString>
#include <vector>

class QPainter;
class QPoint;

namespace zelvorin {

struct FittedLine {
    QString text;
    int baseline; // from the top of the place
};

// A text wrapped to a width and fitted into a height, drawn from the top.
// Lines keep the font's own spacing while they fit; then they move closer,
// down to a spacing at which the letters of one line still clear those of
// the next; then the font is made smaller. What does not fit even at the
// smallest font is left out whole, never cut through, and the last line
// shown ends in an ellipsis; a line wider than the place, as a word may be in
// a very narrow one, ends what is shown.
struct FittedText {
    QFont font;
    std::vector<FittedLine> lines;
    bool whole = false; // every character is shown
};

FittedText fitText(const QString &text, const QFont &font, int width, int height);

void drawFittedText(QPainter &painter, const QPoint &topLeft, const FittedText &fitted);

} // namespace zelvorin
