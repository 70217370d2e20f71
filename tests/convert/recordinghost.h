#pragma once

#include "convert/reverse.h"

#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Records every call the conversions make on the window, in order, as one
// line each, so that a test can compare the whole sequence at once.
class RecordingHost : public zelvorin::ConvertHost {
public:
    QStringList calls;

    void setShown(bool shown) override { calls << (shown ? QStringLiteral("show") : QStringLiteral("hide")); }
    void setMaximum(int maximum) override { calls << QStringLiteral("maximum %1").arg(maximum); }
    void setValue(int value) override { calls << QStringLiteral("value %1").arg(value); }
    void showError(const QString &text, const QString &title) override
    {
        calls << QStringLiteral("error [%1] %2").arg(title, text);
    }
    void focusAndSelect(zelvorin::CodeBox box, int start, int length) override
    {
        calls << QStringLiteral("select %1 %2 %3").arg(boxName(box)).arg(start).arg(length);
    }

    // Messages and selections only, without the progress bar.
    QStringList reports() const
    {
        QStringList out;
        for (const QString &call : calls) {
            if (call.startsWith(QLatin1String("error")) || call.startsWith(QLatin1String("select")))
                out << call;
        }
        return out;
    }

    static QString boxName(zelvorin::CodeBox box)
    {
        switch (box) {
        case zelvorin::CodeBox::NumH:
            return QStringLiteral("TxtNumH");
        case zelvorin::CodeBox::NumD:
            return QStringLiteral("TxtNumD");
        case zelvorin::CodeBox::Uni:
            return QStringLiteral("TxtUni");
        }
        return {};
    }
};
