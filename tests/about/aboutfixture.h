#pragma once

#include "about/frmAbout.h"
#include "fakeaboutseams.h"
#include "mainwin/frmVantrel.h"
#include "mainwin/programend.h"
#include "printers.h"
#include "scriptedregistry.h"
#include "tests/support/fakeseams.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace zelvorin::test {

// A started main window in an empty temporary folder (its settings file is
// read from the current directory), with every seam that could reach out of
// the test replaced.
class AboutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
        setProgramEndHook([] {});
        main = std::make_unique<frmVantrel>();
    }

    void TearDown() override
    {
        // The windows of this folder that a test left open; the main window
        // takes its own along.
        const QStringList ours = {QStringLiteral("frmAbout"), QStringLiteral("frmHelp"), QStringLiteral("frmVer"),
                                  QStringLiteral("frmThanks")};
        for (QWidget *w : QApplication::topLevelWidgets())
            if (ours.contains(w->objectName()))
                delete w;
        main.reset();
        setProgramEndHook({});
        QDir::setCurrent(m_previous);
    }

    // Presses the main window's About button and gives the box it opened.
    frmAbout *openAbout()
    {
        main->CmdAbout->click();
        return findWindow<frmAbout>("frmAbout");
    }

    template <typename W> static W *findWindow(const char *name)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                return qobject_cast<W *>(w);
        return nullptr;
    }

    FakeMessageBoxes messages;
    FakeTopmost topmost;
    FakeShell shell;
    ScriptedRegistry registry;
    std::unique_ptr<frmVantrel> main;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

} // namespace zelvorin::test
