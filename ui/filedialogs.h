#pragma once

#include <optional>

#include <QColor>
#include <QString>

class QWidget;

namespace zelvorin {

struct FileDialogRequest {
    QString title;
    QString filter; // Qt filter syntax, ";;" between entries
    QString directory;
    QString fileName;
};

// The open, save and colour dialogs, behind one seam that tests replace.
// An empty file name or an empty optional means the user cancelled.
class FileDialogSeam {
public:
    virtual ~FileDialogSeam() = default;
    virtual QString openFileName(QWidget *parent, const FileDialogRequest &request) = 0;
    virtual QString saveFileName(QWidget *parent, const FileDialogRequest &request) = 0;
    virtual std::optional<QColor> color(QWidget *parent, const QColor &initial) = 0;
};

QString openFileDialog(QWidget *parent, const FileDialogRequest &request);
QString saveFileDialog(QWidget *parent, const FileDialogRequest &request);
std::optional<QColor> colorDialog(QWidget *parent, const QColor &initial);

// Replaces the real dialogs; nullptr brings them back.
void setFileDialogSeam(FileDialogSeam *seam);

} // namespace zelvorin
