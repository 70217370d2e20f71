#include "mainwin/frmVantrel.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The main window ends the program itself; hiding it for the encryption
    // window must not.
    QApplication::setQuitOnLastWindowClosed(false);
    zelvorin::frmVantrel window;
    return QApplication::exec();
}
