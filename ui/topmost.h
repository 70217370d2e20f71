#pragma once

class QWidget;

namespace zelvorin {

// Makes a top-level window stay on top of the others, or not, without moving,
// resizing or hiding it. Failures are silent: callers never look at a result.
class TopmostSeam {
public:
    virtual ~TopmostSeam() = default;
    virtual void setTopmost(QWidget *window, bool on) = 0;
};

void setTopmost(QWidget *window, bool on);

// Replaces the real switch; nullptr brings it back.
void setTopmostSeam(TopmostSeam *seam);

} // namespace zelvorin
