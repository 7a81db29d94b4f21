// Prints how long 32 single-register function-03 exchanges take against the stand-in, as read-all
// makes them (one request each, the pacing pause after each complete reply), compared with the
// floor that the collection itself imposes:
//   - 115200 baud, instant replies: 32 x the 10 ms follow-up wait that ends every reply;
//   - 9600 baud, the stand-in working at wire speed: 32 x (15 characters of 11 bits + the 10 ms
//     follow-up wait + the 4 ms pacing pause).
// Target for both ratios: at most 1.15. This is not a test; it prints figures.
#include "devicefacts.h"
#include "exchange/exchange.h"
#include "exchange/linksettings.h"
#include "vrkstandin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSerialPort>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Exchange;

namespace {

const QStringList readAllRegisters = DeviceFacts::readAllAddresses();
const int Exchanges = readAllRegisters.size();
constexpr int Rounds = 7;

struct Round
{
    double totalMs = 0;
    double followUpMs = 0; // time from the reply's last byte to the end of the collection
    int complete = 0;
};

Round runRound(QSerialPort &port, VrkStandIn &device)
{
    Round round;
    LineState line;
    device.clearFrames();
    port.clear(QSerialPort::AllDirections);
    QElapsedTimer total;
    total.start();
    for (int i = 0; i < Exchanges; ++i) {
        const Result r = exchange(port, line, readRequestText("1", readAllRegisters.at(i)), 1000,
                                  ReadReplyLength, false);
        const qint64 collectedUs = VrkStandIn::clockUs();
        if (r.isComplete()) {
            ++round.complete;
            pace(port);
        }
        device.waitForFrames(i + 1, 1000);
        const qint64 answeredUs = device.frames().at(i).answeredUs;
        if (answeredUs > 0)
            round.followUpMs += double(collectedUs - answeredUs) / 1000.0;
    }
    round.totalMs = double(total.nsecsElapsed()) / 1e6;
    round.followUpMs /= Exchanges;
    return round;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void measure(const char *title, int baud, bool paced, double floorMs)
{
    VrkStandIn device;
    if (!device.start()) {
        std::printf("%s: no pseudo-terminal\n", title);
        return;
    }
    device.setPacingBaud(paced ? baud : 0);
    QSerialPort port;
    if (!applyLinkSettings(port, device.portName(), QString::number(baud), "no")) {
        std::printf("%s: the port did not open\n", title);
        return;
    }
    runRound(port, device); // warm-up
    std::vector<double> totals;
    std::vector<double> followUps;
    int complete = 0;
    for (int i = 0; i < Rounds; ++i) {
        const Round r = runRound(port, device);
        totals.push_back(r.totalMs);
        followUps.push_back(r.followUpMs);
        complete += r.complete;
    }
    const double best = *std::min_element(totals.begin(), totals.end());
    const double med = median(totals);
    std::printf("%s\n", title);
    std::printf("  floor %.1f ms for %d exchanges (%.2f ms each)\n", floorMs, Exchanges,
                floorMs / Exchanges);
    std::printf("  measured: best %.1f ms, median %.1f ms over %d rounds (%d/%d replies complete)\n",
                best, med, Rounds, complete, Rounds * Exchanges);
    std::printf("  per exchange: median %.2f ms; last reply byte to end of collection %.2f ms\n",
                med / Exchanges, median(followUps));
    std::printf("  ratio: best %.3f, median %.3f (target <= 1.15): %s\n", best / floorMs,
                med / floorMs, med / floorMs <= 1.15 ? "met" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("vrk.exchange.debug=false"));

    // What one empty 10 ms follow-up wait costs on this machine.
    {
        VrkStandIn device;
        QSerialPort port;
        if (device.start() && applyLinkSettings(port, device.portName(), "115200", "no")) {
            std::vector<double> waits;
            for (int i = 0; i < 50; ++i) {
                QElapsedTimer t;
                t.start();
                port.waitForReadyRead(FollowUpWaitMs);
                waits.push_back(double(t.nsecsElapsed()) / 1e6);
            }
            std::printf("an empty waitForReadyRead(%d) takes %.2f ms (median of 50)\n\n",
                        FollowUpWaitMs, median(waits));
        }
    }

    measure("115200 baud, instant replies", 115200, false, Exchanges * double(FollowUpWaitMs));
    std::printf("\n");
    const double wireMs = 15 * 11 * 1000.0 / 9600;
    measure("9600 baud, stand-in at wire speed", 9600, true,
            Exchanges * (wireMs + FollowUpWaitMs + pacingPauseMs(9600)));
    return 0;
}
