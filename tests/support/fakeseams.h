#pragma once

#include <deque>
#include <optional>
#include <vector>

#include <QColor>
#include <QString>

#include "ui/filedialogs.h"
#include "ui/messagebox.h"
#include "ui/topmost.h"

class QWidget;

namespace zelvorin::test {

// Records every message box and answers it from a queue (Ok or No when the
// queue is empty). Installed for its lifetime.
class FakeMessageBoxes : public MessageBoxSeam {
public:
    FakeMessageBoxes();
    ~FakeMessageBoxes() override;
    MessageAnswer ask(QWidget *parent, const MessageRequest &request) override;

    std::vector<MessageRequest> shown;
    std::deque<MessageAnswer> answers;
};

// Answers file and colour dialogs from queues; an empty queue is a cancel.
class FakeFileDialogs : public FileDialogSeam {
public:
    FakeFileDialogs();
    ~FakeFileDialogs() override;
    QString openFileName(QWidget *parent, const FileDialogRequest &request) override;
    QString saveFileName(QWidget *parent, const FileDialogRequest &request) override;
    std::optional<QColor> color(QWidget *parent, const QColor &initial) override;

    std::deque<QString> openNames;
    std::deque<QString> saveNames;
    std::deque<std::optional<QColor>> colors;
    std::vector<FileDialogRequest> requests;
};

// Records each stay-on-top switch instead of making it.
class FakeTopmost : public TopmostSeam {
public:
    struct Call {
        QWidget *window;
        bool on;
    };
    FakeTopmost();
    ~FakeTopmost() override;
    void setTopmost(QWidget *window, bool on) override;

    // The last state switched for the window, if it was ever switched.
    std::optional<bool> stateOf(const QWidget *window) const;

    std::vector<Call> calls;
};

} // namespace zelvorin::test
