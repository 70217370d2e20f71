#include "frmVer.h"

#include "about/aboutassets.h"
#include "about/windowplace.h"

#include <QPlainTextEdit>

namespace zelvorin {

frmVer::frmVer(QWidget *aboutBox) : TextWindow(aboutBox, QStringLiteral("版本历史"))
{
    setObjectName(QStringLiteral("frmVer"));
    setFixedFrame(this, Qt::Window, 8370, 6930);

    txtVer = makeTextBox(this, "txtVer", versionTextPath());
    txtVer->setGeometry(twipsRect(240, 240, 7935, 6495));
    txtVer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The system's caption-text colour: here the text colour drawn on
    // highlighted (caption-coloured) backgrounds.
    setBoxBackground(txtVer, palette().color(QPalette::HighlightedText));
    lockTextBox(txtVer);

    centreOnScreen(this);
}

} // namespace zelvorin
