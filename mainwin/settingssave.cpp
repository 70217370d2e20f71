#include "settingssave.h"

#include "common/codepage.h"
#include "mainwin/settingsfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>

namespace zelvorin {
namespace {

QString g_programFolder;

QString number(qint64 value)
{
    return QString::number(value);
}

qint16 separatorCode(const QString &sign)
{
    Q_ASSERT(!sign.isEmpty());
    return ansiCode(sign.at(0).unicode());
}

// "?" is the code page's stand-in for a unit it lacks, so a "?" that comes
// back for anything but "?" itself means the unit is lost.
bool survivesCodePage(QChar unit)
{
    return unit == u'?' || ansiCode(unit.unicode()) != '?';
}

} // namespace

QString formatSettingsLine(const SettingsLineValues &values)
{
    QStringList fields{number(values.picStyle),
                       values.picPath,
                       number(values.iconInterval),
                       number(separatorCode(values.signNumH)),
                       number(separatorCode(values.signNumD)),
                       number(separatorCode(values.signUni)),
                       number(values.topState),
                       number(values.splitState)};
    for (const qint32 colour : values.colours)
        fields << number(colour);
    return fields.join(u' ');
}

QByteArray settingsFileBytes(const QString &line)
{
    return textToAnsi(line) + "\r\n";
}

std::optional<PathProblem> settingsPathProblem(const QString &path)
{
    if (path.isEmpty())
        return PathProblem::Empty;
    if (path.contains(u' '))
        return PathProblem::Space;
    if (path.contains(u','))
        return PathProblem::Comma;
    if (!std::all_of(path.begin(), path.end(), survivesCodePage))
        return PathProblem::OutsideCodePage;
    return std::nullopt;
}

QString programFolder()
{
    return g_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolder;
}

void setProgramFolder(const QString &folder)
{
    g_programFolder = folder;
}

std::optional<QString> writeSettingsFile(const QString &folder, const QByteArray &bytes)
{
    QSaveFile file(QDir(folder).filePath(SettingsFileName));
    // A folder that lets us rewrite the file but not create a sibling still
    // gets its settings, just without the all-or-nothing replacement.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace zelvorin
