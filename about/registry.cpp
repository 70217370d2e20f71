/*
 * Implements the default Registry, which answers one value, a system-information program found on
 * the search path, and lets a seam replace it.
 */
#include "registry.h"

#include "common/codepage.h"

#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace zelvorin {
namespace {

// Where the system-information tool is looked up, and the programs that can
// stand in for it here, best first.
const char *const sysInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const char *const sysInfoValue = "PATH";
constexpr quint32 sysInfoHandle = 1;

QString installedSysInfoProgram()
{
    for (const char *name : {"hardinfo2", "hardinfo", "kinfocenter"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

bool sameName(const QByteArray &a, const char *b)
{
    // Registry names ignore letter case.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

class DefaultRegistry : public Registry {
public:
    long openKey(quint32 root, const QByteArray &keyName, quint32, quint32, quint32 &key) override
    {
        // Key names match case-insensitively; any other root or name is not found.
        if (root != HKEY_LOCAL_MACHINE || !sameName(keyName, sysInfoKey))
            return registryNotFound;
        key = sysInfoHandle;
        return registryOk;
    }

    long queryValue(quint32 key, const QByteArray &valueName, quint32 &type, QByteArray &buffer, quint32 &size) override
    {
        if (key != sysInfoHandle || !sameName(valueName, sysInfoValue))
            return registryNotFound;
        const QString program = installedSysInfoProgram();
        if (program.isEmpty())
            return registryNotFound;
        // A terminating zero is stored and counted, so an ASCII path of 17 bytes needs 18.
        const QByteArray data = textToAnsi(program) + '\0';
        // The copy is bounded by the buffer's real length as well as by the size the caller
        // claims.
        const auto room = qMin<qsizetype>(size, buffer.size());
        size = quint32(data.size());
        // When the data is too big, size still reports the bytes needed and the buffer is left
        // untouched.
        if (data.size() > room)
            return registryMoreData;
        std::copy(data.cbegin(), data.cend(), buffer.begin());
        type = REG_SZ;
        return registryOk;
    }

    long closeKey(quint32) override { return registryOk; }
};

Registry *g_seam = nullptr;

} // namespace

Registry &registry()
{
    static DefaultRegistry defaultRegistry;
    // The seam is checked on every call, so setting or clearing it later takes effect at once.
    return g_seam ? *g_seam : defaultRegistry;
}

void setRegistrySeam(Registry *seam)
{
    g_seam = seam;
}

} // namespace zelvorin
