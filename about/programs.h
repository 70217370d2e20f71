#pragma once

#include <QString>

namespace zelvorin {

// Starts a program file as a separate process, without arguments and without
// waiting for it. The path is the program itself, never a command line, so
// nothing in it is split or interpreted. Returns false when it cannot start.
class ProgramStarterSeam {
public:
    virtual ~ProgramStarterSeam() = default;
    virtual bool startProgram(const QString &path) = 0;
};

bool startProgram(const QString &path);

// Replaces the real start; nullptr brings it back.
void setProgramStarterSeam(ProgramStarterSeam *seam);

} // namespace zelvorin
