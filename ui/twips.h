#pragma once

class QWidget;

namespace zelvorin {

// Places and sizes are given in twips (1/1440 inch): 15 twips a pixel at
// 96 dpi, scaled by the primary screen's logical dpi.
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);

// Sets a control's place and size, given in twips.
void placeInTwips(QWidget *widget, int left, int top, int width, int height);

} // namespace zelvorin
