/*
 * Reads typed values through the Registry in force and uses them to locate and start the
 * system-information tool. It tries a full program path first and a tool folder second; the
 * default registry knows no key for the second.
 */
#include "sysinfo.h"

#include "about/programs.h"
#include "about/registry.h"
#include "common/codepage.h"

#include <QDir>
#include <QFileInfo>

namespace zelvorin {
namespace {

constexpr quint32 valueBufferSize = 1024;

// Example: bytes 01 02 give 0x0201, which is 513; bytes past the fourth are ignored.
QString dwordText(const QByteArray &data)
{
    // Stored least significant byte first; missing bytes count as zero.
    quint32 value = 0;
    for (qsizetype i = qMin<qsizetype>(data.size(), 4) - 1; i >= 0; --i)
        value = value << 8 | quint8(data[i]);
    return QString::number(value);
}

} // namespace

bool GetKeyValue(quint32 KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal)
{
    Registry &reg = registry();
    quint32 key = 0;
    if (reg.openKey(KeyRoot, textToAnsi(KeyName), 0, KEY_ALL_ACCESS, key) != registryOk) {
        KeyVal.clear();
        return false;
    }
    QByteArray buffer(valueBufferSize, '\0');
    quint32 size = valueBufferSize;
    quint32 type = 0;
    // A success that reports more bytes than the buffer holds also counts as failure; the key is
    // closed on this path as on success.
    if (reg.queryValue(key, textToAnsi(SubKeyRef), type, buffer, size) != registryOk || size > valueBufferSize) {
        KeyVal.clear();
        reg.closeKey(key);
        return false;
    }
    QByteArray data = buffer.left(size);
    // One trailing zero is dropped so the text carries no terminator.
    if (data.endsWith('\0'))
        data.chop(1);
    if (type == REG_SZ)
        KeyVal = ansiToText(data);
    else if (type == REG_DWORD)
        KeyVal = dwordText(data);
    reg.closeKey(key);
    return true;
}

bool launchSysInfo()
{
    QString path;
    if (!GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                     QStringLiteral("PATH"), path)) {
        // The second value names the tool's folder only.
        if (!GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                         QStringLiteral("MSINFO"), path))
            return false;
        // The folder gets the file name appended, and the file must exist before it is started.
        const QString file = path + QDir::separator() + QStringLiteral("MSINFO32.EXE");
        if (!QFileInfo(file).isFile())
            return false;
        path = file;
    }
    return startProgram(path);
}

} // namespace zelvorin
