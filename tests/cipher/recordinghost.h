#pragma once

#include "cipher/textcipher.h"

#include <QString>
#include <QStringList>

namespace zelvorin {

// Records every call of the cipher as one line, runs of yields folded into
// one "yield N" line, so a test can check the whole sequence the progress
// window and the message boxes would see. The clock moves on by `clockStep`
// days at every reading.
class RecordingHost : public CipherHost {
public:
    static constexpr double fiveSeconds = 5.0 / 86400.0;

    explicit RecordingHost(double clockStep = fiveSeconds) : m_clockStep(clockStep) {}

    QStringList events;
    int yields = 0;

    void setProgressTitle(const QString &title) override { events << QStringLiteral("title ") + title; }
    void setProgressMaximum(float maximum) override { events << QStringLiteral("maximum %1").arg(maximum); }
    void Progress(float x, float Max, double StartTime) override
    {
        events << QStringLiteral("progress %1/%2 from %3s").arg(x).arg(Max).arg(qRound(StartTime * 86400.0));
    }
    void yield() override
    {
        ++yields;
        if (!events.isEmpty() && events.last().startsWith(QStringLiteral("yield "))) {
            events.last() = QStringLiteral("yield %1").arg(events.last().mid(6).toInt() + 1);
            return;
        }
        events << QStringLiteral("yield 1");
    }
    void showMessage(const QString &text, MessageIcon icon, const QString &title) override
    {
        static const char *const icons[] = {"none", "information", "error", "question"};
        events << QStringLiteral("message %1 [%2] %3").arg(QLatin1String(icons[int(icon)]), title, text);
    }
    void showLockAndSelect(int start, int length) override
    {
        events << QStringLiteral("select %1+%2").arg(start).arg(length);
    }
    double now() override
    {
        const double time = m_clock;
        m_clock += m_clockStep;
        return time;
    }

    // Only the Progress lines, without their start times.
    QStringList progressPositions() const
    {
        QStringList positions;
        for (const QString &event : events) {
            if (event.startsWith(QStringLiteral("progress ")))
                positions << event.section(QLatin1Char(' '), 1, 1);
        }
        return positions;
    }

private:
    double m_clockStep;
    double m_clock = 0;
};

} // namespace zelvorin
