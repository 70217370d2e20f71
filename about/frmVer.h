#pragma once

#include "about/textwindow.h"

class QPlainTextEdit;

namespace zelvorin {

// The version history, locked, with a vertical scroll bar. Shown in the
// taskbar; closing it enables the About box.
class frmVer : public TextWindow {
    Q_OBJECT

public:
    explicit frmVer(QWidget *aboutBox);

    QPlainTextEdit *txtVer;
};

} // namespace zelvorin
