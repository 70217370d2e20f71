#include "settingssave.h"

#include "common/codepage.h"
#include "common/wholefile.h"
#include "mainwin/settingsfile.h"

#include <QCoreApplication>
#include <QDir>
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

QStringList settingsFields(const SettingsLineValues &values)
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
    return fields;
}

// Why a path broke the line's fields, by what it holds.
LineProblem pathDamage(const QString &path, qsizetype lineLength)
{
    if (path.isEmpty())
        return LineProblem::EmptyPath;
    if (path.contains(u' '))
        return LineProblem::SpaceInPath;
    if (path.contains(u','))
        return LineProblem::CommaInPath;
    if (lineLength > MaxLineLength)
        return LineProblem::LineTooLong;
    return LineProblem::Lost;
}

} // namespace

QString formatSettingsLine(const SettingsLineValues &values)
{
    return settingsFields(values).join(u' ');
}

QByteArray settingsFileBytes(const QString &line)
{
    return textToAnsi(line) + "\r\n";
}

std::optional<SettingsLineProblem> settingsLineProblem(const SettingsLineValues &values)
{
    const QString *const separators[] = {&values.signNumH, &values.signNumD, &values.signUni};
    for (int i = 0; i < 3; ++i) {
        if (separators[i]->isEmpty())
            return SettingsLineProblem{4 + i, LineProblem::EmptySeparator};
    }
    const QStringList fields = settingsFields(values);
    const QString line = fields.join(u' ');
    const SettingsReading read = readSettings(settingsFileBytes(line), SettingsRecord{});
    // Every field but the path is a number, so fields that come back
    // otherwise were shifted, cut or changed by the path.
    if (!std::equal(fields.cbegin(), fields.cend(), read.fields.cbegin() + 1, read.fields.cend()))
        return SettingsLineProblem{2, pathDamage(values.picPath, line.size())};
    if (read.refusal)
        return SettingsLineProblem{read.refusal->field, LineProblem::Refused};
    // The numbers come back as they went; a separator comes back as the
    // character of its code, which is "?" for one the code page lacks.
    const QString *const readBack[] = {&read.record.SignNumH, &read.record.SignNumD, &read.record.SignUni};
    for (int i = 0; i < 3; ++i) {
        if (*readBack[i] != *separators[i])
            return SettingsLineProblem{4 + i, LineProblem::Lost};
    }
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
    return writeWholeFile(QDir(folder).filePath(IniPath), bytes);
}

} // namespace zelvorin
