#pragma once

#include "mainwin/frmVantrel.h"
#include "mainwin/programend.h"
#include "tests/support/fakeseams.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace zelvorin::test {

// The example settings line: what OK writes after a start without a file.
inline const QByteArray ExampleLine =
    "1 2 1000 37 44 44 0 0 16761024 16711680 16744576 65280 16711680 16777215 12582912 8438015";

// Runs each test in an empty temporary folder as the current directory, with
// the message boxes, the topmost switch and the program's end replaced.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
        setProgramEndHook([this] { ++ends; });
    }

    void TearDown() override
    {
        window.reset();
        setProgramEndHook({});
        QDir::setCurrent(m_previous);
    }

    void writeSettings(const QByteArray &line, const QString &name = QStringLiteral("TXT2CODE.ini"))
    {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(line + "\r\n");
    }

    bool settingsFilePresent() const { return !QDir(m_dir.path()).entryList({QStringLiteral("*.ini")}).isEmpty(); }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    frmVantrel &start()
    {
        window = std::make_unique<frmVantrel>();
        return *window;
    }

    // Starts and waits until the window is active, so focus events arrive.
    frmVantrel &startActive()
    {
        frmVantrel &w = start();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }

    FakeMessageBoxes messages;
    FakeTopmost topmost;
    std::unique_ptr<frmVantrel> window;
    int ends = 0;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

} // namespace zelvorin::test
