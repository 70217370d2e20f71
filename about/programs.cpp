/*
 * A seam, when set, answers every call itself; otherwise an empty path fails before
 * QProcess::startDetached is tried.
 */
#include "programs.h"

#include <QProcess>

namespace zelvorin {
namespace {

ProgramStarterSeam *g_seam = nullptr;

} // namespace

bool startProgram(const QString &path)
{
    if (g_seam)
        return g_seam->startProgram(path);
    return !path.isEmpty() && QProcess::startDetached(path, {});
}

void setProgramStarterSeam(ProgramStarterSeam *seam)
{
    g_seam = seam;
}

} // namespace zelvorin
