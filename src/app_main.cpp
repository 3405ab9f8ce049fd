#include "main/form1.h"
#include "main/splash_window.h"
#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("radioprog"));
    // The main window's exit question decides when the program ends.
    QApplication::setQuitOnLastWindowClosed(false);
    Main();
    return app.exec();
}
