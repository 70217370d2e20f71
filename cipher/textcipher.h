#pragma once

#include "common/messageicon.h"

#include <QString>

namespace zelvorin {

// What the text cipher needs from the window that runs it: the progress
// window, the message boxes, the document's selection and the clock.
class CipherHost {
public:
    virtual ~CipherHost() = default;
    virtual void setProgressTitle(const QString &title) = 0;
    virtual void setProgressMaximum(float maximum) = 0;
    virtual void Progress(float x, float Max, double StartTime) = 0;
    virtual void yield() = 0; // called after every step; the window decides how often it really pumps events
    virtual void showMessage(const QString &text, MessageIcon icon, const QString &title) = 0;
    virtual void showLockAndSelect(int start, int length) = 0; // show frmLock, focus the document, select (0-based)
    virtual double now() = 0;                                  // current date and time in days
};

// The writer: every code unit becomes the hexadecimal token of its ANSI code
// plus the next digit of the password's digest; CR and the unit after it
// become one line-break token.
QString LockFile(const QString &Smsg, const QString &Password, CipherHost &host);

// The reader: checks that the text holds only hexadecimal digits, " ", "%"
// and ",", then decodes it token by token. Returns the empty text when the
// check fails, after reporting and selecting the offending character.
QString UnLockFile(const QString &Smsg, const QString &Password, CipherHost &host);

// A date-time value in days shown as a time of day, H:mm:ss; from one day on
// the date comes before it.
QString timeOfDayText(double days);

} // namespace zelvorin
