#include "host/appfont.h"
#include "mainwindow/mainwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // The pictures live in the static library; they must be registered by hand.
    Q_INIT_RESOURCE(resources);

    QApplication app(argc, argv);
    QApplication::setFont(applicationFont());

    MainWindow window;
    window.show();
    return app.exec();
}
