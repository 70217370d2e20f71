/*
 * Reads the whole file at once and decodes its bytes through ansiToText.
 */
#include "ansitext.h"

#include "common/codepage.h"

#include <QFile>

namespace zelvorin {

QString readAnsiFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return ansiToText(file.readAll());
}

} // namespace zelvorin
