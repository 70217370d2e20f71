/*
 * Holds what the three text windows share: construction flags, text-box creation, background
 * colour, and enabling the About box again on close.
 */
#include "textwindow.h"

#include "about/ansitext.h"
#include "assets/assets.h"

#include <QCloseEvent>
#include <QIcon>
#include <QPlainTextEdit>

namespace zelvorin {

// QWidget gets no parent, so each text window is top-level; m_aboutBox is a QPointer, null once
// the box is gone.
TextWindow::TextWindow(QWidget *aboutBox, const QString &caption) : m_aboutBox(aboutBox)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    setWindowIcon(QIcon(appIconPath()));
}

QPlainTextEdit *TextWindow::makeTextBox(QWidget *parent, const char *name, const QString &textPath)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab stops every eight average characters, where text boxes have always had them.
    box->setTabStopDistance(8 * box->fontMetrics().averageCharWidth());
    box->setPlainText(readAnsiFile(textPath));
    return box;
}

void TextWindow::setBoxBackground(QPlainTextEdit *box, const QColor &color)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, color);
    box->setPalette(palette);
}

void TextWindow::closeEvent(QCloseEvent *event)
{
    if (m_aboutBox)
        m_aboutBox->setEnabled(true);
    event->accept();
}

} // namespace zelvorin
