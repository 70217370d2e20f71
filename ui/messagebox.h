#pragma once

#include <QString>

#include "common/messageicon.h"

class QWidget;

namespace zelvorin {

enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

struct MessageRequest {
    QString text;
    MessageIcon icon = MessageIcon::None;
    QString title;
    MessageButtons buttons = MessageButtons::Ok;
    MessageAnswer defaultAnswer = MessageAnswer::Ok;
};

// Every message box of the program goes through here, so tests can answer
// them without a modal loop.
class MessageBoxSeam {
public:
    virtual ~MessageBoxSeam() = default;
    virtual MessageAnswer ask(QWidget *parent, const MessageRequest &request) = 0;
};

// Shows a modal message box and returns the button the user pressed.
MessageAnswer messageBox(QWidget *parent, const MessageRequest &request);
MessageAnswer messageBox(QWidget *parent, const QString &text, MessageIcon icon, const QString &title);

// Replaces the real message boxes; nullptr brings them back.
void setMessageBoxSeam(MessageBoxSeam *seam);

} // namespace zelvorin
