#pragma once

#include <QPointer>
#include <QWidget>

class QPlainTextEdit;

namespace zelvorin {

// What the help, version-history and acknowledgement windows share: each
// shows one fixed text from the resources in a multi-line box, carries the
// application icon unless it has one of its own, is made afresh
// at every opening and deleted on close, and enables the About box that
// opened it (and disabled itself meanwhile) when it closes.
class TextWindow : public QWidget {
    Q_OBJECT

protected:
    TextWindow(QWidget *aboutBox, const QString &caption);

    // A multi-line box named `name` holding the text of the resource
    // `textPath`, decoded from code page 936.
    static QPlainTextEdit *makeTextBox(QWidget *parent, const char *name, const QString &textPath);
    static void setBoxBackground(QPlainTextEdit *box, const QColor &color);

    void closeEvent(QCloseEvent *event) override;

    QPointer<QWidget> m_aboutBox;
};

} // namespace zelvorin
