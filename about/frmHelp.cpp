#include "frmHelp.h"

#include "about/aboutassets.h"
#include "about/windowplace.h"

#include <QApplication>
#include <QIcon>
#include <QPlainTextEdit>

namespace zelvorin {

frmHelp::frmHelp(QWidget *aboutBox) : TextWindow(aboutBox, QStringLiteral("帮助"))
{
    setObjectName(QStringLiteral("frmHelp"));
    setFixedFrame(this, Qt::Dialog, 10125, 9105);
    setWindowIcon(QIcon(helpIconPath()));

    TxtHelp = makeTextBox(this, "TxtHelp", helpTextPath());
    TxtHelp->setGeometry(twipsRect(120, 120, 9855, 8895));
    // The system's menu colour: what menus are painted with here.
    setBoxBackground(TxtHelp, QApplication::palette("QMenu").color(QPalette::Window));

    setOwner(this, aboutBox);
    centreOnScreen(this);
}

} // namespace zelvorin
