#pragma once

#include <QString>
#include <QtGlobal>

namespace zelvorin {

// Reads the value `SubKeyRef` of the key `KeyName` under the root key
// `KeyRoot` into `KeyVal`: a string as it stands, a 32-bit number as decimal
// text; a value of any other type leaves `KeyVal` as it was. Returns false,
// with `KeyVal` empty, when the key cannot be opened or the value not read
// (values over 1024 bytes included).
bool GetKeyValue(quint32 KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal);

// Finds the system-information tool through the registry and starts it.
// Returns false when it is not found or cannot be started.
bool launchSysInfo();

} // namespace zelvorin
