#pragma once

#include "about/registry.h"

#include <QByteArray>
#include <map>
#include <utility>
#include <vector>

namespace zelvorin::test {

// A registry that holds what a test puts into it and records the calls made
// on it. Installed for its lifetime.
class ScriptedRegistry : public Registry {
public:
    struct Value {
        quint32 type;
        QByteArray data;
    };
    struct Open {
        quint32 root;
        QByteArray keyName;
        quint32 options;
        quint32 access;
    };

    ScriptedRegistry();
    ~ScriptedRegistry() override;

    void setValue(quint32 root, const QByteArray &keyName, const QByteArray &valueName, Value value);

    long openKey(quint32 root, const QByteArray &keyName, quint32 options, quint32 access, quint32 &key) override;
    long queryValue(quint32 key, const QByteArray &valueName, quint32 &type, QByteArray &buffer,
                    quint32 &size) override;
    long closeKey(quint32 key) override;

    std::vector<Open> opens;
    std::vector<quint32> closed;
    int openKeys = 0;

private:
    using KeyId = std::pair<quint32, QByteArray>;
    std::map<KeyId, std::map<QByteArray, Value>> m_keys;
    std::vector<KeyId> m_handles;
};

} // namespace zelvorin::test
