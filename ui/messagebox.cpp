/*
 * Shows the program's message boxes as QMessageBox, or hands each request to a test seam when one
 * is set. A request asks either for a lone OK button or for Yes and No buttons. The short overload
 * builds an OK-only request from text, icon and title.
 */
#include "messagebox.h"

#include <QMessageBox>
#include <QPushButton>

namespace zelvorin {
namespace {

MessageBoxSeam *g_seam = nullptr;

QMessageBox::Icon toQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    // None and any value outside the listed cases end up as NoIcon.
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

MessageAnswer showReal(QWidget *parent, const MessageRequest &request)
{
    QMessageBox box(toQt(request.icon), request.title, request.text, QMessageBox::NoButton, parent);
    if (request.buttons == MessageButtons::Ok) {
        box.setDefaultButton(box.addButton(QMessageBox::Ok));
        box.exec();
        // With only an OK button, any way of closing the box, Escape included, is reported as Ok.
        return MessageAnswer::Ok;
    }
    QPushButton *yes = box.addButton(QMessageBox::Yes);
    QPushButton *no = box.addButton(QMessageBox::No);
    // defaultAnswer defaults to Ok, so a YesNo request that does not set it gets No as the default
    // button.
    box.setDefaultButton(request.defaultAnswer == MessageAnswer::Yes ? yes : no);
    // Escape or closing the window presses No, and any click other than yes maps to No.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes ? MessageAnswer::Yes : MessageAnswer::No;
}

} // namespace

MessageAnswer messageBox(QWidget *parent, const MessageRequest &request)
{
    return g_seam ? g_seam->ask(parent, request) : showReal(parent, request);
}

MessageAnswer messageBox(QWidget *parent, const QString &text, MessageIcon icon, const QString &title)
{
    return messageBox(parent, MessageRequest{text, icon, title});
}

void setMessageBoxSeam(MessageBoxSeam *seam)
{
    g_seam = seam;
}

} // namespace zelvorin
