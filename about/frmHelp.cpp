#include "frmHelp.h"

#include "about/aboutassets.h"
#include "about/windowplace.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QPlainTextEdit>

namespace zelvorin {

frmHelp::frmHelp(QWidget *aboutBox) : TextWindow(aboutBox, QStringLiteral("帮助"))
{
    setObjectName(QStringLiteral("frmHelp"));
    setFixedFrame(this, Qt::Dialog, 10125, 9105);
    setWindowIcon(QIcon(helpIconPath()));

    // The box has no scroll bars and room for 48 lines of 12 pixels, the
    // height the text was written for. The CJK fonts here add leading: a
    // fixed-pitch one at 10 pixels gives 12-pixel lines with Chinese in them,
    // and keeps the signature lines aligned by their spaces.
    QFont font(QStringLiteral("WenQuanYi Micro Hei Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(10);
    setFont(font);
    TxtHelp = makeTextBox(this, "TxtHelp", helpTextPath());
    TxtHelp->setGeometry(twipsRect(120, 120, 9855, 8895));
    // The system's menu colour: what menus are painted with here.
    setBoxBackground(TxtHelp, QApplication::palette("QMenu").color(QPalette::Window));

    setOwner(this, aboutBox);
    centreOnScreen(this);
}

} // namespace zelvorin
