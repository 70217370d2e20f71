#pragma once

#include "about/textwindow.h"

class QGroupBox;
class QPlainTextEdit;

namespace zelvorin {

// The acknowledgement text, locked, inside a frame without caption. Not in
// the taskbar; closing it enables the About box.
class frmThanks : public TextWindow {
    Q_OBJECT

public:
    explicit frmThanks(QWidget *aboutBox);

    QGroupBox *Frame1;
    QPlainTextEdit *Text1;
};

} // namespace zelvorin
