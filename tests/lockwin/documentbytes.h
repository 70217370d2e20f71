#pragma once

#include "lockwin/documentfile.h"

#include <QByteArray>
#include <QStringView>

namespace zelvorin::test {

// The bytes that saving the text writes, gathered in one array.
inline QByteArray documentBytes(QStringView text)
{
    QByteArray bytes;
    encodeDocument(text, [&bytes](QByteArrayView piece) {
        bytes += piece;
        return true;
    });
    return bytes;
}

} // namespace zelvorin::test
