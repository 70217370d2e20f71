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

// Why a picture path cannot travel in the line (an empty path or a space
// shifts the fields after it, a comma ends the line early, a character
// outside the code page comes back as "?"), or nothing when it can.
enum class PathProblem { Empty, Space, Comma, OutsideCodePage };
std::optional<PathProblem> settingsPathProblem(const QString &path);

// The folder that holds the program file; tests point it elsewhere.
QString programFolder();
void setProgramFolder(const QString &folder);

// Replaces the settings file in `folder` whole, under its own name. Returns the reason when the
// file cannot be written.
std::optional<QString> writeSettingsFile(const QString &folder, const QByteArray &bytes);

} // namespace zelvorin
