/*
 * Hands each request to the seam when one is set, otherwise to QDesktopServices with the text read
 * by QUrl::fromUserInput.
 */
#include "shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace zelvorin {
namespace {

ShellSeam *g_seam = nullptr;

} // namespace

void shellOpen(const QString &file)
{
    if (g_seam) {
        g_seam->open(file);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromUserInput(file));
}

void setShellSeam(ShellSeam *seam)
{
    g_seam = seam;
}

} // namespace zelvorin
