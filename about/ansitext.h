#pragma once

#include <QString>

namespace zelvorin {

// Reads a file (a resource, usually) stored as text in code page 936; an
// unreadable file gives the empty text.
QString readAnsiFile(const QString &path);

} // namespace zelvorin
