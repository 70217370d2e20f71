#pragma once

#include "about/textwindow.h"

class QPlainTextEdit;

namespace zelvorin {

// The help text in a box that is editable until the About box locks it right
// after showing the window. Not in the taskbar; closing it enables the About box.
class frmHelp : public TextWindow {
    Q_OBJECT

public:
    explicit frmHelp(QWidget *aboutBox);

    QPlainTextEdit *TxtHelp;
};

} // namespace zelvorin
