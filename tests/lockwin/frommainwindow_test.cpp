/*
 * Drives the lock window from the main window. Opening it hides the main window. Leaving it by the
 * exit button or by close() brings the main window back and destroys the lock window. A second
 * opening starts with empty fields and its action buttons disabled.
 */
#include "lockwin/documentedit.h"
#include "lockwin/frmLock.h"
#include "tests/mainwin/mainwinfixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zelvorin;

namespace {

frmLock *openLockWindow()
{
    // Pending deleteLater requests are run first, so a lock window that has just closed is gone
    // rather than still listed as a top-level widget.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *lock = qobject_cast<frmLock *>(widget))
            return lock;
    return nullptr;
}

class LockFromMainWindow : public test::MainWindowTest {};

TEST_F(LockFromMainWindow, OpensAfreshAndClosingBringsTheMainWindowBack)
{
    frmVantrel &w = start();
    w.CmdLock->click();
    EXPECT_FALSE(w.isVisible());
    frmLock *lock = openLockWindow();
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->isVisible());

    lock->Rtb->setPlainText(QStringLiteral("12345678BC"));
    lock->txtPassword->setText(QStringLiteral("pw"));
    lock->CmdExit->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(openLockWindow(), nullptr);

    w.CmdLock->click();
    lock = openLockWindow();
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->Rtb->toPlainText().isEmpty());
    EXPECT_TRUE(lock->txtPassword->text().isEmpty());
    EXPECT_FALSE(lock->CmdSave->isEnabled());
    EXPECT_FALSE(lock->CmdLock->isEnabled());
    EXPECT_FALSE(lock->CmdUnlock->isEnabled());
    lock->close();
    EXPECT_EQ(openLockWindow(), nullptr);
}

} // namespace
