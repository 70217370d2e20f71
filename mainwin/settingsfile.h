#pragma once

#include "mainwin/settingsrecord.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

namespace zelvorin {

// The one-line settings file: sixteen space-separated fields in code page 936,
// followed by CR LF. It is tested for, read and deleted in the current
// directory under any letter case of its name.
inline const QString IniPath = QStringLiteral("TXT2CODE.ini");

// The icon interval range that the settings file and the options dialog allow.
inline constexpr int IconSpeedMin = 1;
inline constexpr int IconSpeedMax = 2000;

// Positions in the line are 16-bit, so the line and the two spaces put
// around it must stay below 32,768 characters.
inline constexpr qsizetype MaxLineLength = 32765;

// The longest settings file start-up reads: the longest line it accepts, each
// character at most two bytes in code page 936, and the CR LF after it. A
// longer file can hold an acceptable line only behind a run of leading spaces
// or before lines that are never read; it is refused whole rather than read.
inline constexpr qint64 MaxSettingsFileBytes = 2 * MaxLineLength + 2;

// Index 0: the item read from the file with a space on either side; 1..16: the fields.
using IniFieldArray = std::array<QString, 17>;

// The path of the settings file in the current directory, whatever the
// letter case of its name; empty when there is none.
QString findSettingsFile();
// Deletes every file in the current directory that is the settings file by
// name. Gives the reason when one of them cannot be deleted.
std::optional<QString> deleteSettingsFile();

// The first item of the file's text by the rule for delimited text input:
// leading spaces skipped; a quoted item runs to the next quote; otherwise up to
// the first comma or the end of the line. Nothing when the file has no item.
std::optional<QString> readFirstItem(const QByteArray &content);

// Splits the spaced item into fields. Nothing when there is a seventeenth field
// or the line is too long.
std::optional<IniFieldArray> splitSettingsLine(const QString &item);

// A decimal number taken to the nearest integer, a half to the even one; nothing
// for an empty text, a text that is no number, or a value out of range.
std::optional<qint16> parseInt16(const QString &field);
std::optional<qint32> parseInt32(const QString &field);

// The steps in which start-up takes a settings file, in their order. Each can
// refuse the file; start-up applies what the steps before it gave.
enum class SettingsStep {
    Read,        // a regular file no longer than a line can be, with an item
    Split,       // at most sixteen fields, a line not too long
    Parse,       // fields 1 to 8 as numbers, field 2 as text
    EarlyCheck,  // background kind and icon interval not 0
    Background,  // kind 1: built-in picture 1 to 3; kind 2: a picture file that loads
    Topmost,     // field 7 a check box state
    IconTimer,   // icon interval not negative
    SpeedBar,    // icon interval within the scroll bar's range
    SplitOption, // field 8 a check box state
    Colours,     // fields 9 to 16 colours
};

struct SettingsRefusal {
    SettingsStep step;
    int field; // 1..16, or 0 for the file or line as a whole
    bool operator==(const SettingsRefusal &) const = default;
};

// What start-up makes of a settings file.
struct SettingsReading {
    // The record as it was before, with fields 1 to 8 as far as they were parsed.
    SettingsRecord record;
    IniFieldArray fields;
    QImage picture;              // background kind 2: the picture loaded from the record's path
    std::vector<qint32> colours; // fields 9 to 16, up to the first that is no colour
    std::optional<SettingsRefusal> refusal;

    // Whether start-up gets past `step`.
    bool passes(SettingsStep step) const { return !refusal || refusal->step > step; }
};

// Reads the file's bytes over `record` and checks every field the way start-up does.
SettingsReading readSettings(const QByteArray &content, const SettingsRecord &record);
// The same for the file at `path`; anything but a regular file of at most
// MaxSettingsFileBytes is refused unread.
SettingsReading readSettingsFile(const QString &path, const SettingsRecord &record);

// Parses fields 1 to 8 into the record in their order, then the early check.
// Stops at the first field that fails; what it set before stays set.
std::optional<SettingsRefusal> parseSettingsFields(const IniFieldArray &fields, SettingsRecord &record);

// The built-in picture a background path names, 1 to 3.
std::optional<int> builtInPictureNumber(const QString &path);

// A background picture file as start-up and the options dialog load it; a
// null image when it is no regular file or does not load.
QImage loadPicture(const QString &path);

} // namespace zelvorin
