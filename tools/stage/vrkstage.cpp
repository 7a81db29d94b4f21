// Puts the program on stage for the operator's guide: the main window against the regulator
// stand-in on a pseudo-terminal, connected, with every register read, and then the live window.
// Each is photographed as it is on the screen.
//
//     vrk_stage <output folder>
//
// Under an X server (xvfb-run) the pictures are taken from the screen with ImageMagick's import
// and cut to the window; on any other platform the window draws itself into the picture.
#include "dialoganswerer.h"
#include "host/appfont.h"
#include "host/serialportsource.h"
#include "mainwindow/mainwindow.h"
#include "mainwindowprobe.h"
#include "plantedregulator.h"
#include "scopedappdir.h"
#include "vrkstandin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cstdio>

namespace {

// The plant's output is held to 5 % .. 95 %; input 1 reads 317 counts (6.2 V).
constexpr PlantedValues plantedValues = {317, 50, 950};

template<typename T>
T *formWidget(QWidget &window, const char *name)
{
    T *widget = window.findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("the form has no %s", name);
    return widget;
}

void choose(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    if (index >= 0)
        box->setCurrentIndex(index);
}

void click(QAbstractButton *button)
{
    if (!button->isEnabled())
        std::fprintf(stderr, "vrk_stage: %s is disabled, the picture shows it so\n",
                     qPrintable(button->objectName()));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Lets the window system catch up: events handled and everything painted.
void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(20);
    }
}

bool onXServer()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The window as the screen shows it: the whole screen taken by import, cut to the window.
bool photograph(QWidget *window, const QString &file)
{
    window->raise();
    window->activateWindow();
    settle(300);
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus(); // no focus frame in the picture
    settle(200);

    if (!onXServer())
        return window->grab().save(file);

    QTemporaryDir work;
    const QString screen = work.filePath("screen.png");
    if (QProcess::execute("/usr/bin/import", {"-window", "root", screen}) != 0)
        return false;
    const QRect frame = window->frameGeometry();
    const QString crop = QString("%1x%2+%3+%4")
                             .arg(frame.width())
                             .arg(frame.height())
                             .arg(frame.x())
                             .arg(frame.y());
    // No time stamps in the file, so that an unchanged window gives an unchanged picture.
    return QProcess::execute("/usr/bin/convert",
                             {screen, "-crop", crop, "+repage", "-define",
                              "png:exclude-chunks=date,time", file})
           == 0;
}

QWidget *liveWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w->objectName() == QLatin1String("RealTimes") && w->isVisible())
            return w;
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    Q_INIT_RESOURCE(resources);
    QApplication app(argc, argv);
    QApplication::setFont(applicationFont());
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\nvrk.*.debug=false"));
    MainWindowProbe::silenceUnmatchedSlotWarning();
    // The live window's form has no button for its one by-name slot; it says so each time.
    static QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (type == QtWarningMsg && message.contains(QLatin1String("on_pushButton_clicked")))
                return;
            previous(type, context, message);
        });

    if (argc < 2) {
        std::fprintf(stderr, "usage: vrk_stage <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));

    ScopedAppDir appDir; // settings.ini, LOGS/ and CONFIG/ go to a folder of their own
    VrkStandIn device;
    plantRegulator(device, plantedValues);
    if (!device.start()) {
        std::fprintf(stderr, "vrk_stage: no pseudo-terminal for the stand-in\n");
        return 1;
    }
    // The pty stands in for the USB adapter that the program would find by its vendor id.
    setSerialPortSource([&device] { return QList<SerialPortEntry>{{device.portName(), true}}; });
    DialogAnswerer answers; // a box that opens on the way is answered, never left hanging

    int failures = 0;
    {
        MainWindow window;
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            std::fprintf(stderr, "vrk_stage: the main window was not shown\n");
        settle(300);

        choose(formWidget<QComboBox>(window, "cmb_com"), device.portName());
        choose(formWidget<QComboBox>(window, "cmb_baud"), "115200");
        choose(formWidget<QComboBox>(window, "cmb_parity"), "no"); // a pty has no parity
        click(formWidget<QPushButton>(window, "btn_conn"));
        click(formWidget<QPushButton>(window, "btn_read_vrk"));
        settle(500);

        if (!photograph(&window, out.filePath("mainwindow.png"))) {
            std::fprintf(stderr, "vrk_stage: no picture of the main window\n");
            ++failures;
        }

        click(formWidget<QCheckBox>(window, "chek_real_time_vrk"));
        QWidget *live = liveWindow();
        if (live) {
            live->move(window.frameGeometry().topLeft() + QPoint(60, 60));
            settle(1500); // a few polls, so that the needles stand at the device's values
            if (!photograph(live, out.filePath("livewindow.png"))) {
                std::fprintf(stderr, "vrk_stage: no picture of the live window\n");
                ++failures;
            }
            click(formWidget<QCheckBox>(window, "chek_real_time_vrk"));
        } else {
            std::fprintf(stderr, "vrk_stage: the live window did not open\n");
            ++failures;
        }

        click(formWidget<QPushButton>(window, "btn_disconn"));
        settle(100);
    }
    setSerialPortSource({});

    for (const DialogAnswerer::Message &m : answers.messages())
        std::fprintf(stderr, "vrk_stage: a box said \"%s\": %s\n", qPrintable(m.title),
                     qPrintable(m.text));
    return failures == 0 ? 0 : 1;
}
