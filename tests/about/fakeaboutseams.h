#pragma once

#include "about/programs.h"
#include "about/shell.h"

#include <QString>
#include <vector>

namespace zelvorin::test {

// Records what is handed to the shell instead of opening it.
class FakeShell : public ShellSeam {
public:
    FakeShell() { setShellSeam(this); }
    ~FakeShell() override { setShellSeam(nullptr); }
    void open(const QString &file) override { opened.push_back(file); }

    std::vector<QString> opened;
};

// Records the programs asked for and answers with `result`.
class FakeProgramStarter : public ProgramStarterSeam {
public:
    FakeProgramStarter() { setProgramStarterSeam(this); }
    ~FakeProgramStarter() override { setProgramStarterSeam(nullptr); }
    bool startProgram(const QString &path) override
    {
        started.push_back(path);
        return result;
    }

    std::vector<QString> started;
    bool result = true;
};

} // namespace zelvorin::test
