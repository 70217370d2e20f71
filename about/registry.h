#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace zelvorin {

// A registry of keys holding named values, as the system-information lookup
// reads it. This platform has none: the default registry knows one value, the
// location of a system-information program installed here (see registry.cpp),
// and fails every other lookup. Names are passed in the ANSI code page.

inline constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002;
inline constexpr quint32 KEY_ALL_ACCESS = 0x2003F;

// Value types.
inline constexpr quint32 REG_SZ = 1;
inline constexpr quint32 REG_EXPAND_SZ = 2;
inline constexpr quint32 REG_DWORD = 4;

// Results of the calls: 0 is success, anything else a failure.
inline constexpr long registryOk = 0;
inline constexpr long registryNotFound = 2;
inline constexpr long registryMoreData = 234;

class Registry {
public:
    virtual ~Registry() = default;

    // Opens `keyName` under the root key `root`; on success `key` receives a
    // handle for the two calls below.
    virtual long openKey(quint32 root, const QByteArray &keyName, quint32 options, quint32 access, quint32 &key) = 0;

    // Copies the data of the value `valueName` into `buffer` and sets `type`.
    // On entry `size` is the room in the buffer; it receives the number of
    // bytes returned (or needed, with registryMoreData when they don't fit).
    virtual long queryValue(quint32 key, const QByteArray &valueName, quint32 &type, QByteArray &buffer,
                            quint32 &size) = 0;

    virtual long closeKey(quint32 key) = 0;
};

// The registry in force: the seam's, or the default one.
Registry &registry();

// Replaces the registry; nullptr brings the default back.
void setRegistrySeam(Registry *seam);

} // namespace zelvorin
