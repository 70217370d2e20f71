/*
 * Builds a fixed-size window holding one frame with the locked acknowledgement text inside it,
 * then ties it to the About box and centres it.
 */
#include "frmThanks.h"

#include "about/aboutassets.h"
#include "about/windowplace.h"

#include <QGroupBox>
#include <QPlainTextEdit>

namespace zelvorin {

frmThanks::frmThanks(QWidget *aboutBox) : TextWindow(aboutBox, QStringLiteral("特别鸣谢..."))
{
    setObjectName(QStringLiteral("frmThanks"));
    setFixedFrame(this, Qt::Dialog, 8310, 5310);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(120, 120, 8055, 5055));

    // Its geometry is relative to Frame1, its parent.
    Text1 = makeTextBox(Frame1, "Text1", thanksTextPath());
    Text1->setGeometry(twipsRect(120, 240, 7815, 4695));
    lockTextBox(Text1);

    setOwner(this, aboutBox);
    centreOnScreen(this);
}

} // namespace zelvorin
