#pragma once

#include <QString>
#include <QtGlobal>

namespace zelvorin {

// The user's settings as the main window holds them; the options dialog and
// the About box read and write them through the window. The file stores
// PicStyle, PicPath, the three separators, SetTop and SetNumH (with the icon
// interval and the box colours taken from the controls).
struct SettingsRecord {
    qint16 PicStyle = 0;     // 1 built-in picture, 2 picture file, 3 none; other values: no background
    QString PicPath;         // kind 1: picture number "1".."3"; kind 2: file path; kind 3: "0"
    qint16 PicStyleTemp = 0; // the background choice pending in the options dialog
    QString PicPathTemp;
    qint16 IconSpeed = 0; // icon interval in ms as read from the file
    QString SignNumH;     // one-character separators of the three code kinds
    QString SignNumD;
    QString SignUni;
    qint16 SetTop = 0;  // topmost at start: 0 no, 1 yes, 2 (greyed) acts as yes
    qint16 SetNumH = 0; // 1 splits a double-byte hexadecimal code into its two bytes
    qint16 frmtop = 0;  // CheckTop's state while the About box or the options dialog is open
};

} // namespace zelvorin
