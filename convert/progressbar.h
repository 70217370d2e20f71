#pragma once

namespace zelvorin {

// The window's progress bar as the conversions see it: they only ever write
// these three settings. A new maximum below the current value must be
// accepted, because one conversion follows another on the same bar.
class ProgressBar {
public:
    virtual ~ProgressBar() = default;
    virtual void setShown(bool shown) = 0;
    virtual void setMaximum(int maximum) = 0;
    virtual void setValue(int value) = 0;
};

} // namespace zelvorin
