/*
 * Opens the file and colour dialogs, sending each call to a test seam when one is set and to Qt's
 * static dialogs otherwise. The seam pointer is global and not owned, so it must be reset to
 * nullptr before the seam object is destroyed.
 */
#include "filedialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>

namespace zelvorin {
namespace {

FileDialogSeam *g_seam = nullptr;

// The dialog starts at the directory joined with the file name: "docs" and "a.txt" give
// "docs/a.txt", a lone file name is used as it stands, and no file name gives just the directory.
QString startPath(const FileDialogRequest &request)
{
    if (request.fileName.isEmpty())
        return request.directory;
    return request.directory.isEmpty() ? request.fileName : QDir(request.directory).filePath(request.fileName);
}

} // namespace

QString openFileDialog(QWidget *parent, const FileDialogRequest &request)
{
    if (g_seam)
        return g_seam->openFileName(parent, request);
    return QFileDialog::getOpenFileName(parent, request.title, startPath(request), request.filter);
}

QString saveFileDialog(QWidget *parent, const FileDialogRequest &request)
{
    if (g_seam)
        return g_seam->saveFileName(parent, request);
    return QFileDialog::getSaveFileName(parent, request.title, startPath(request), request.filter);
}

std::optional<QColor> colorDialog(QWidget *parent, const QColor &initial)
{
    if (g_seam)
        return g_seam->color(parent, initial);
    // Qt gives an invalid colour when the user cancels, which becomes an empty optional, the same
    // answer a seam gives.
    const QColor chosen = QColorDialog::getColor(initial, parent);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

void setFileDialogSeam(FileDialogSeam *seam)
{
    g_seam = seam;
}

} // namespace zelvorin
