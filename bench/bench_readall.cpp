// Read-all end to end against the regulator stand-in, as a ratio to the floor that the exchange
// imposes: 32 registers, each one 10 ms follow-up wait after its reply, and at 9600 baud also the
// wire time of 15 bytes (8 request, 7 reply, 11 bits each) and the 4 ms pacing pause.
#include "connectedwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QStatusBar>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Case
{
    const char *name;
    const char *baud;
    int pacingBaud; // 0: the stand-in answers at once
    double floorMs;
};

bool measure(const Case &c, int runs)
{
    ConnectedWindow bench;
    if (!bench.start(QString::fromLatin1(c.baud))) {
        std::fprintf(stderr, "%s: no stand-in or no link\n", c.name);
        return false;
    }
    bench.device().setPacingBaud(c.pacingBaud);

    std::vector<double> times;
    for (int i = 0; i <= runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        bench.click(QStringLiteral("btn_read_vrk"));
        const double ms = timer.nsecsElapsed() / 1e6;
        if (bench.statusText() != QStringLiteral("Загрузка зевершена")) {
            std::fprintf(stderr, "%s: read-all did not complete\n", c.name);
            return false;
        }
        if (i > 0) // the first run warms up
            times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("%-28s runs %2d  min %7.1f ms  median %7.1f ms  max %7.1f ms  floor %7.1f ms  "
                "ratio (median) %.3f  target <= 1.15\n",
                c.name, runs, times.front(), median, times.back(), c.floorMs, median / c.floorMs);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);
    QLoggingCategory::setFilterRules(QStringLiteral("vrk.exchange.debug=false\ndefault.debug=false"));

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const double wire9600Ms = 15 * 11 * 1000.0 / 9600;
    const Case cases[] = {
        {"115200, instant replies", "115200", 0, 32 * 10.0},
        {"9600, paced bytes", "9600", 9600, 32 * (wire9600Ms + 10.0 + 4.0)},
    };
    bool ok = true;
    for (const Case &c : cases)
        ok = measure(c, runs) && ok;
    return ok ? 0 : 1;
}
