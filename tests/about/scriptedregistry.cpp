/*
 * Holds registry values that a test puts in, keyed by root and key name, and installs itself as
 * the registry seam for its lifetime. openKey hands out handles that are 1-based indexes into a
 * list of opened keys. queryValue follows a handle back to its key to read a value, and every open
 * and close is recorded for the test to inspect.
 */
#include "scriptedregistry.h"

#include <algorithm>

namespace zelvorin::test {

ScriptedRegistry::ScriptedRegistry()
{
    setRegistrySeam(this);
}

ScriptedRegistry::~ScriptedRegistry()
{
    setRegistrySeam(nullptr);
}

void ScriptedRegistry::setValue(quint32 root, const QByteArray &keyName, const QByteArray &valueName, Value value)
{
    // Setting a value also creates its key, so a later openKey of that key succeeds; the same
    // value name set twice keeps the last value.
    m_keys[{root, keyName}][valueName] = std::move(value);
}

long ScriptedRegistry::openKey(quint32 root, const QByteArray &keyName, quint32 options, quint32 access, quint32 &key)
{
    opens.push_back({root, keyName, options, access});
    // A failed open is still recorded in opens, but it gets no handle and does not count in
    // openKeys.
    if (!m_keys.count({root, keyName}))
        return registryNotFound;
    m_handles.push_back({root, keyName});
    // Opening the same key twice gives two different handles.
    key = quint32(m_handles.size()); // handles start at 1
    ++openKeys;
    return registryOk;
}

long ScriptedRegistry::queryValue(quint32 key, const QByteArray &valueName, quint32 &type, QByteArray &buffer,
                                  quint32 &size)
{
    if (key == 0 || key > m_handles.size())
        return 6; // an invalid handle
    const auto &values = m_keys[m_handles[key - 1]];
    const auto found = values.find(valueName);
    if (found == values.end())
        return registryNotFound;
    const Value &value = found->second;
    // The room is the smaller of the caller's size and the buffer's real length; a size of 260
    // with a 100-byte buffer allows 100 bytes.
    const auto room = std::min<qsizetype>(size, buffer.size());
    // The size is set to the data length before the check, so a caller told there is more data
    // learns how much room to make.
    size = quint32(value.data.size());
    if (value.data.size() > room)
        return registryMoreData;
    std::copy(value.data.cbegin(), value.data.cend(), buffer.begin());
    type = value.type;
    return registryOk;
}

long ScriptedRegistry::closeKey(quint32 key)
{
    // Every handle passed in is recorded and openKeys counts down, so a test can check that opens
    // and closes balance.
    closed.push_back(key);
    --openKeys;
    return registryOk;
}

} // namespace zelvorin::test
