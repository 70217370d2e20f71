#pragma once

#include "common/messageicon.h"

#include <QString>
#include <optional>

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

// What a text loses when it is encrypted and then decrypted with the same
// password.
struct RoundTripLoss {
    // The code units of the text that come back different.
    qsizetype units = 0;
    // The first of them, 0-based; nothing when the whole text comes back.
    std::optional<qsizetype> first;
};

// Runs the writer and the reader over `Smsg` together, a few digits apart,
// so that the encrypted text is never held whole, and compares what the
// reader gives back with the text. Both are cut where a token of the writer
// and one of the reader end together: a stretch between two such cuts that
// comes back equal loses nothing, one that does not loses every unit of the
// text in it. So a character read together with its neighbour into a pair
// that happens to be the same two characters is not lost; a token read out
// of step loses its characters and every one after it until the reader is
// in step again; a NUL read as a line break loses the NUL alone, although
// the text after it comes back one unit further on. The count is never more
// than the text's length. The progress window is titled "检查中..." and
// follows the writer; the host's yield runs after every token.
RoundTripLoss roundTripLoss(const QString &Smsg, const QString &Password, CipherHost &host);

// A date-time value in days shown as a time of day, H:mm:ss; from one day on
// the date comes before it.
QString timeOfDayText(double days);

} // namespace zelvorin
