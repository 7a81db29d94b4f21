// The program against the regulator stand-in, to try it by hand without a regulator: the main
// window as the program shows it, with the stand-in's pseudo-terminal as the one port that has a
// vendor id (the program lists no other kind, and a pty never has one).
//
//     vrk_standin [folder]
//
// settings.ini, LOGS/ and CONFIG/ go into the folder given, else beside this executable as the
// program's own do. Connect at any baud rate with parity "no" (a pty has no parity). The
// stand-in is a regulator with device id 1 at its default registers and takes the save-settings
// command. It ends with the window, or with Ctrl-C.
#include "host/appdir.h"
#include "host/appfont.h"
#include "host/qttranslation.h"
#include "host/serialportsource.h"
#include "mainwindow/mainwindow.h"
#include "vrksavecommand.h"
#include "vrkstandin.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    Q_INIT_RESOURCE(resources);
    QApplication app(argc, argv);
    QApplication::setFont(applicationFont());

    if (argc > 2) {
        std::fprintf(stderr, "usage: vrk_standin [folder for settings.ini, LOGS/ and CONFIG/]\n");
        return 2;
    }
    if (argc == 2) {
        const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "vrk_standin: cannot make %s\n", qPrintable(folder));
            return 1;
        }
        setAppDirPathOverride(folder);
    }
    installQtTranslation();

    VrkStandIn device;
    VrkSaveCommand saveCommand(device);
    if (!device.start()) {
        std::fprintf(stderr, "vrk_standin: no pseudo-terminal for the stand-in\n");
        return 1;
    }
    setSerialPortSource([&device] { return QList<SerialPortEntry>{{device.portName(), true}}; });
    std::printf("vrk_standin: the regulator (device id 1) is on %s; connect with parity \"no\"\n"
                "vrk_standin: settings.ini, LOGS/ and CONFIG/ are in %s\n",
                qPrintable(device.portName()), qPrintable(appDirPath()));
    std::fflush(stdout);

    MainWindow window;
    window.show();
    return app.exec();
}
