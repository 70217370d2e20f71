#pragma once

#include "mainwin/settingsrecord.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace zelvorin {

// The one-line settings file: sixteen space-separated fields in code page 936,
// followed by CR LF. It is tested for, read and deleted in the current
// directory under any letter case of its name.
inline const QString SettingsFileName = QStringLiteral("TXT2CODE.ini");

// The icon interval range that the settings file and the options dialog allow.
inline constexpr int IconSpeedMin = 1;
inline constexpr int IconSpeedMax = 2000;

// Index 0: the item read from the file with a space on either side; 1..16: the fields.
using IniFieldArray = std::array<QString, 17>;

// The path of the settings file in the current directory, whatever the
// letter case of its name; empty when there is none.
QString findSettingsFile();
bool settingsFileExists();
// Deletes every file in the current directory that is the settings file by
// name. Gives the reason when one of them cannot be deleted.
std::optional<QString> deleteSettingsFile();

// The first item of the file's text by the rule for delimited text input:
// leading spaces skipped; a quoted item runs to the next quote; otherwise up to
// the first comma or the end of the line. Nothing when the file has no item.
std::optional<QString> readFirstItem(const QByteArray &content);

// Splits the spaced item into fields. Nothing when there is a seventeenth field.
std::optional<IniFieldArray> splitSettingsLine(const QString &item);

// A decimal number taken to the nearest integer, a half to the even one; nothing
// for an empty text, a text that is no number, or a value out of range.
std::optional<qint16> parseInt16(const QString &field);
std::optional<qint32> parseInt32(const QString &field);

// Parses fields 1 to 8 into the record in their order, then the early check.
// Stops at the first field that fails; what it set before stays set.
bool parseSettingsFields(const IniFieldArray &fields, SettingsRecord &record);

} // namespace zelvorin
