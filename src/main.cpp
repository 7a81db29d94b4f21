#include "host/appfont.h"
#include "host/qttranslation.h"
#include "mainwindow/mainwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // The pictures live in the static library; they must be registered by hand.
    Q_INIT_RESOURCE(resources);

    QApplication app(argc, argv);
    QApplication::setFont(applicationFont());
    // Without it Qt's dialogs and buttons speak English; the program runs on.
    installQtTranslation();

    MainWindow window;
    window.show();
    return app.exec();
}
