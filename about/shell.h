#pragma once

#include <QString>

namespace zelvorin {

// Hands a link or a file to the desktop to open with whatever it uses for it.
// Failures are silent: the caller never looks at a result.
class ShellSeam {
public:
    virtual ~ShellSeam() = default;
    virtual void open(const QString &file) = 0;
};

void shellOpen(const QString &file);

// Replaces the desktop's handler; nullptr brings it back.
void setShellSeam(ShellSeam *seam);

} // namespace zelvorin
