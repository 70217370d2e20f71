/*
 * Test doubles for the message-box, file-dialog and stay-on-top seams. Each double installs itself
 * into its seam when constructed and clears the seam when destroyed, so calls made while it lives
 * reach it. Every request is recorded for the test to inspect. Answers come from queues the test
 * fills beforehand, taken front first, with a fixed fallback once a queue runs out.
 */
#include "fakeseams.h"

namespace zelvorin::test {

namespace {

// Pops and returns the oldest queued value, or `fallback` when the queue is empty.
template <typename T> T takeFront(std::deque<T> &queue, T fallback)
{
    if (queue.empty())
        return fallback;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

} // namespace

FakeMessageBoxes::FakeMessageBoxes()
{
    setMessageBoxSeam(this);
}

FakeMessageBoxes::~FakeMessageBoxes()
{
    setMessageBoxSeam(nullptr);
}

MessageAnswer FakeMessageBoxes::ask(QWidget *, const MessageRequest &request)
{
    shown.push_back(request);
    // With no queued answer, an Ok-only box answers Ok and any other set of buttons answers No.
    const MessageAnswer fallback = request.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
    return takeFront(answers, fallback);
}

FakeFileDialogs::FakeFileDialogs()
{
    setFileDialogSeam(this);
}

FakeFileDialogs::~FakeFileDialogs()
{
    setFileDialogSeam(nullptr);
}

QString FakeFileDialogs::openFileName(QWidget *, const FileDialogRequest &request)
{
    requests.push_back(request);
    return takeFront(openNames, QString());
}

QString FakeFileDialogs::saveFileName(QWidget *, const FileDialogRequest &request)
{
    requests.push_back(request);
    return takeFront(saveNames, QString());
}

// An empty queue returns an empty optional, which stands for a cancelled colour dialog.
std::optional<QColor> FakeFileDialogs::color(QWidget *, const QColor &)
{
    return takeFront(colors, std::optional<QColor>());
}

FakeTopmost::FakeTopmost()
{
    setTopmostSeam(this);
}

FakeTopmost::~FakeTopmost()
{
    setTopmostSeam(nullptr);
}

void FakeTopmost::setTopmost(QWidget *window, bool on)
{
    calls.push_back({window, on});
}

std::optional<bool> FakeTopmost::stateOf(const QWidget *window) const
{
    // Searches from the newest call, so the latest switch for the window wins.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->window == window)
            return it->on;
    return std::nullopt;
}

} // namespace zelvorin::test
