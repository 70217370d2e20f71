#include "mainwin/frmVantrel.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <csignal>

int main(int argc, char **argv)
{
    // A write past the file-size limit then fails like one on a full disk,
    // with a message, instead of ending the program with every window and the
    // unsaved document in it.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    // The interface is Simplified Chinese whatever the system's language, so
    // the standard dialogs' own buttons ("确定", "是", "否") are too.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    // The main window ends the program itself; hiding it for the encryption
    // window must not.
    QApplication::setQuitOnLastWindowClosed(false);
    zelvorin::frmVantrel window;
    return QApplication::exec();
}
