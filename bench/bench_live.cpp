// Prints how long the two live operations take against the stand-in at 115200 baud with instant
// replies:
//   - one tick of the live poll (ten function-03 exchanges on the main window's port, each ended by
//     the 10 ms follow-up wait): target median at most 120 ms, inside the 200 ms period;
//   - one pass of the RS-485 worker on its own thread (open, the setpoint write, eight reads,
//     close): target median at most 110 ms, inside the 400 ms period.
// This is not a test; it prints figures.
#include "host/serialportsource.h"
#include "mainwindow/mainwindow.h"
#include "mainwindowprobe.h"
#include "scopedappdir.h"
#include "vrkstandin.h"
#include "worker/read_vrk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSerialPort>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

namespace {

constexpr int Rounds = 41;

struct Figures
{
    double median = 0;
    double low = 0;
    double high = 0;
};

Figures figuresOf(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

void print(const char *title, const Figures &f, double targetMs, int answered, int expected)
{
    std::printf("%-34s median %6.1f ms  (min %6.1f, max %6.1f)  target <= %.0f ms  %s"
                "  replies %d/%d\n",
                title, f.median, f.low, f.high, targetMs, f.median <= targetMs ? "met" : "MISSED",
                answered, expected);
}

void benchLiveTick(VrkStandIn &device)
{
    ScopedAppDir appDir;
    const QString port = device.portName();
    setSerialPortSource([port] { return QList<SerialPortEntry>{{port, true}}; });
    MainWindow window;
    MainWindowProbe probe(window);
    probe.widget<QComboBox>("cmb_com")->setCurrentText(port);
    probe.widget<QComboBox>("cmb_baud")->setCurrentText("115200");
    probe.widget<QComboBox>("cmb_parity")->setCurrentText("no");
    probe.widget<QAbstractButton>("btn_conn")->click();
    if (!probe.serial()->isOpen()) {
        std::printf("live tick: the link did not open\n");
        return;
    }

    // The live display on a 0-5 V input, as read-all would leave it; the ticks are then made
    // here one at a time instead of by the timer.
    probe.range_vhod1() = 5.0;
    probe.widget<QCheckBox>("chek_real_time_vrk")->setChecked(true);
    QMetaObject::invokeMethod(&window, "on_chek_real_time_vrk_clicked", Qt::DirectConnection);
    probe.timer_real_time()->stop();

    std::vector<double> ms;
    device.clearFrames();
    for (int i = 0; i < Rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        QMetaObject::invokeMethod(&window, "updateTime", Qt::DirectConnection);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
    }
    device.waitForFrames(Rounds * 10, 5000);
    int answered = 0;
    for (const VrkStandIn::Frame &frame : device.frames())
        answered += frame.answeredUs > 0 ? 1 : 0;
    print("live tick, 10 registers, 115200", figuresOf(ms), 120, answered, Rounds * 10);
    setSerialPortSource({});
}

void benchWorkerPass(VrkStandIn &device)
{
    QThread thread;
    read_vrk worker;
    std::atomic<qint64> endedNs{0};
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&thread, &QThread::started, &worker, &read_vrk::run);
    QObject::connect(&worker, &read_vrk::finished, &thread, &QThread::quit);
    // Taken on the worker's thread, the moment the pass ends.
    QObject::connect(&worker, &read_vrk::finished, &worker,
                     [&] { endedNs = clock.nsecsElapsed(); }, Qt::DirectConnection);
    worker.moveToThread(&thread);

    worker.setrunning(true);
    worker.setspin_addr_device("1");
    worker.setlst_addr_hex("0060");
    worker.setspin_rs485_value("52.3");
    worker.setcom_port(device.portName());
    worker.setbauderate("115200");
    worker.setparity("no");

    std::vector<double> ms;
    device.clearFrames();
    for (int i = 0; i < Rounds; ++i) {
        endedNs = 0;
        const qint64 startedNs = clock.nsecsElapsed();
        thread.start();
        while (thread.isRunning() || endedNs == 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            QThread::usleep(200);
        }
        ms.push_back(double(endedNs - startedNs) / 1e6);
    }
    device.waitForFrames(Rounds * 9, 5000);
    int answered = 0;
    for (const VrkStandIn::Frame &frame : device.frames())
        answered += frame.answeredUs > 0 ? 1 : 0;
    print("worker pass, 9 exchanges, 115200", figuresOf(ms), 110, answered, Rounds * 9);

    worker.setrunning(false);
    thread.quit();
    thread.wait();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nqt.*=false"));

    VrkStandIn device;
    if (!device.start()) {
        std::printf("no pseudo-terminal\n");
        return 1;
    }
    benchLiveTick(device);
    benchWorkerPass(device);
    return 0;
}
