#pragma once

#include "cipher/textcipher.h"

namespace zelvorin {

// A host that shows nothing and never yields, for running the cipher where
// nobody watches: checks of what a text would become, and measurements.
class SilentCipherHost : public CipherHost {
public:
    void setProgressTitle(const QString &) override {}
    void setProgressMaximum(float) override {}
    void Progress(float, float, double) override {}
    void yield() override {}
    void showMessage(const QString &, MessageIcon, const QString &) override {}
    void showLockAndSelect(int, int) override {}
    double now() override { return 0; }
};

} // namespace zelvorin
