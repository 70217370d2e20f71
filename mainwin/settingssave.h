#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace zelvorin {

// Writing the one-line settings file (settingsfile.h reads it): sixteen
// fields separated by single spaces, code page 936, CR LF.

// Everything one settings line carries, in the order it is written.
struct SettingsLineValues {
    qint16 picStyle = 0;
    QString picPath;
    int iconInterval = 0;
    QString signNumH;
    QString signNumD;
    QString signUni;
    int topState = 0;
    int splitState = 0;
    // back and text colour of the character box, then of the hexadecimal,
    // decimal and Unicode boxes, as 0x00BBGGRR colour numbers
    std::array<qint32, 8> colours{};
};

// The sixteen fields joined by single spaces; separators go out as their
// ANSI codes. Every separator must hold one character.
QString formatSettingsLine(const SettingsLineValues &values);

// The file's bytes: the line in code page 936, then CR LF.
QByteArray settingsFileBytes(const QString &line);

// Why a value cannot be stored as it stands.
enum class LineProblem {
    EmptySeparator, // a separator field is the code of one character
    EmptyPath,      // an empty path, a space or a comma shifts or ends the fields
    SpaceInPath,
    CommaInPath,
    LineTooLong,
    Lost,   // comes back as something else (characters outside the code page become "?")
    Refused // the next start refuses it
};
struct SettingsLineProblem {
    int field; // 1..16, the field of the value to blame
    LineProblem problem;
    bool operator==(const SettingsLineProblem &) const = default;
};

// Reads the line these values make back the way start-up reads its file, and
// gives the first value that start-up would refuse or read back differently.
std::optional<SettingsLineProblem> settingsLineProblem(const SettingsLineValues &values);

// The folder that holds the program file; tests point it elsewhere.
QString programFolder();
void setProgramFolder(const QString &folder);

// Replaces the settings file in `folder` whole, or leaves it as it was and
// gives the reason.
std::optional<QString> writeSettingsFile(const QString &folder, const QByteArray &bytes);

} // namespace zelvorin
