// Soak run of the RS-485 power-control mode against the stand-in: the mode runs for a few minutes
// (180 s, or the number of seconds given as the first argument) while the setpoint moves every
// second. It prints the resident memory over the run, which should stay flat within 5 MB once
// warmed up, and the passes made against those the 400 ms tick allows.
// This is not a test; it prints figures.
#include "host/serialportsource.h"
#include "mainwindow/mainwindow.h"
#include "mainwindowprobe.h"
#include "scopedappdir.h"
#include "vrkstandin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QSerialPort>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// Passes in the frames received so far (each begins with its setpoint write), and whether the
// last one is still incomplete.
struct PassCount
{
    int passes = 0;
    int whole = 0;
    int frames = 0;
};

void countPasses(VrkStandIn &device, PassCount &count, int &inPass)
{
    const QVector<VrkStandIn::Frame> frames = device.frames();
    device.clearFrames();
    for (const VrkStandIn::Frame &frame : frames) {
        ++count.frames;
        if (frame.bytes.size() > 1 && quint8(frame.bytes.at(1)) == 0x06) {
            ++count.passes;
            inPass = 0;
        }
        if (++inPass == 9)
            ++count.whole;
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nqt.*=false"));
    const int seconds = argc > 1 ? std::max(20, atoi(argv[1])) : 180;

    VrkStandIn device;
    if (!device.start()) {
        std::printf("no pseudo-terminal\n");
        return 1;
    }
    device.setRegister(0x0010, 5); // input 1 under RS-485 control
    device.setRegister(0x0062, 0);
    device.setRegister(0x0063, 1000);

    ScopedAppDir appDir;
    const QString port = device.portName();
    setSerialPortSource([port] { return QList<SerialPortEntry>{{port, true}}; });
    auto *window = new MainWindow;
    MainWindowProbe probe(*window);
    probe.widget<QComboBox>("cmb_com")->setCurrentText(port);
    probe.widget<QComboBox>("cmb_baud")->setCurrentText("115200");
    probe.widget<QComboBox>("cmb_parity")->setCurrentText("no");
    probe.widget<QAbstractButton>("btn_conn")->click();
    probe.widget<QAbstractButton>("btn_read_vrk")->click();
    auto *modeSwitch = probe.widget<QAbstractButton>("chek_mosh_rs_485");
    if (!probe.serial()->isOpen() || !modeSwitch->isEnabled()) {
        std::printf("the mode cannot be switched on (link open %d)\n", probe.serial()->isOpen());
        return 1;
    }
    auto *setpoint = probe.widget<QDoubleSpinBox>("spin_rs_485");

    modeSwitch->click();
    device.clearFrames();

    const int warmUpMs = 10000;
    QElapsedTimer clock;
    clock.start();
    PassCount count;
    int inPass = 0;
    double rssWarm = -1;
    double rssLow = 1e9;
    double rssHigh = 0;
    int step = 0;
    std::printf("%8s %10s %8s %8s\n", "time s", "RSS MB", "passes", "whole");
    while (clock.elapsed() < qint64(seconds) * 1000) {
        const qint64 until = clock.elapsed() + 1000;
        while (clock.elapsed() < until)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        setpoint->setValue((++step % 1000) / 10.0);
        countPasses(device, count, inPass);

        const double rss = residentMb();
        if (clock.elapsed() >= warmUpMs) {
            if (rssWarm < 0)
                rssWarm = rss;
            rssLow = std::min(rssLow, rss);
            rssHigh = std::max(rssHigh, rss);
        }
        if (step % 10 == 0)
            std::printf("%8.0f %10.1f %8d %8d\n", clock.elapsed() / 1000.0, rss, count.passes,
                        count.whole);
        std::fflush(stdout);
    }
    const double elapsedMs = double(clock.elapsed());

    modeSwitch->click(); // off: waits for the worker, pauses, reconnects
    countPasses(device, count, inPass);
    const bool reconnected = probe.serial()->isOpen();
    delete window;
    setSerialPortSource({});

    const int allowed = int(elapsedMs / 400.0);
    std::printf("\nRS-485 mode soak, %.0f s at 115200 baud\n", elapsedMs / 1000.0);
    std::printf("resident memory after warm-up: start %.1f MB, low %.1f MB, high %.1f MB, "
                "spread %.2f MB (limit 5 MB) %s\n",
                rssWarm, rssLow, rssHigh, rssHigh - rssLow,
                rssHigh - rssLow <= 5.0 ? "flat" : "GREW");
    std::printf("passes %d (whole %d, frames %d); the 400 ms tick allows %d: %.1f%% made\n",
                count.passes, count.whole, count.frames, allowed,
                100.0 * count.passes / std::max(1, allowed));
    std::printf("switched off and reconnected: %s\n", reconnected ? "yes" : "NO");
    return 0;
}
