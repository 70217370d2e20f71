#pragma once

#include <QString>

namespace zelvorin {

// The password digest: RFC 1321 MD5 over the ANSI codes of the message's
// UTF-16 code units, as 32 lower-case hexadecimal digits. A double-byte
// character is packed by its own rule (its sign-widened code ORed into its
// word, nothing carried into the next word), so texts encrypted earlier keep
// their keys; for codes 0..255 the result is plain RFC 1321 MD5.
QString MD5(const QString &sMessage);

} // namespace zelvorin
