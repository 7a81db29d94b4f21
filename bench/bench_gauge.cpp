// Prints how long the gauges take to paint: one power gauge at 250 x 250 into an image, a dial
// whose scale runs to 20 000 004 (no automatic step fits it), and the three gauges of the
// real-time values window at its default size (744 x 286).
//
//   build/bench/bench_gauge [runs]

#include "gauge/gaugedegreesitem.h"
#include "gauge/gaugeneedleitem.h"
#include "gauge/gaugevaluesitem.h"
#include "gauge/gaugewidget.h"
#include "gaugesamples.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The value labels write each number to the debug output at every paint; keep that off the
// terminal (its formatting is still timed). The offscreen platform's note on size hints goes too.
void dropDebug(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Debug messages are dropped whole, and any other message mentioning propagateSizeHints goes
    // too; warnings and errors still reach Qt's default output through qt_message_output.
    if (type == QtDebugMsg || message.contains(QLatin1String("propagateSizeHints")))
        return;
    qt_message_output(type, context, message);
}

// Run times in milliseconds, read from the sorted timings at the middle, the tenth and the
// ninetieth percent.
struct Figures
{
    double median;
    double p10;
    double p90;
};

// Makes runs/10 + 5 untimed warm-up calls (105 for the default 1000), then times each call on its
// own; after sorting, 1000 runs give indices 500, 100 and 900. It indexes the vector, so runs must
// be at least 1.
Figures measure(int runs, const std::function<void()> &work)
{
    for (int i = 0; i < runs / 10 + 5; ++i)
        work();
    std::vector<double> ms;
    ms.reserve(size_t(runs));
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        work();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return { ms[ms.size() / 2], ms[ms.size() / 10], ms[ms.size() * 9 / 10] };
}

// A target of zero or less prints no verdict; the verdict compares the median alone.
void print(const char *what, const Figures &f, double target)
{
    std::printf("%-58s median %.3f ms  (p10 %.3f, p90 %.3f)", what, f.median, f.p10, f.p90);
    if (target > 0)
        std::printf("  target <= %.1f ms: %s", target, f.median <= target ? "met" : "MISSED");
    std::printf("\n");
}

// The image is cleared first so that every run paints onto the same transparent pixels; empty
// render flags make Qt draw neither the window background nor child widgets.
void paintInto(GaugeWidget *gauge, QImage &image)
{
    image.fill(Qt::transparent);
    gauge->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
}

// A group box laid out as the real-time values window lays out each of its three.
QGroupBox *group(const QString &title, GaugeWidget *gauge, const QString &caption)
{
    auto *box = new QGroupBox(title);
    box->setMinimumSize(100, 100);
    QFont font("Arial", 10);
    font.setBold(true);
    box->setFont(font);
    auto *grid = new QGridLayout(box);
    auto *row = new QHBoxLayout;
    row->addWidget(gauge);
    grid->addLayout(row, 0, 0);
    auto *label = new QLabel(caption);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label->setFont(QFont("Arial", 10));
    grid->addWidget(label, 1, 0);
    auto *field = new QLineEdit;
    field->setReadOnly(true);
    grid->addWidget(field, 2, 0);
    return box;
}

} // namespace

int main(int argc, char **argv)
{
    // A platform already set in the environment is kept; otherwise the offscreen one lets the
    // bench run without a display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    qInstallMessageHandler(dropDebug);
    // The first argument gives the number of timed runs, never fewer than 10 (atoi turns a
    // non-number into 0, which gives 10); the default is 1000.
    const int runs = argc > 1 ? std::max(10, atoi(argv[1])) : 1000;

    {
        SampleGauge power = makePowerGauge();
        power.gauge->resize(250, 250);
        power.needle->setValue(537);
        QImage image(250, 250, QImage::Format_ARGB32_Premultiplied);
        print("one power gauge, 250 x 250, into a QImage", measure(runs, [&] { paintInto(power.gauge, image); }), 1.5);
        delete power.gauge;
    }

    {
        // At most 1000 ticks and labels are drawn, whatever the scale.
        GaugeWidget gauge;
        gauge.resize(250, 250);
        gauge.createBackground(99);
        gauge.createTicks(65)->setScaleRange(0, 20000004);
        gauge.createValueLabels(80)->setScaleRange(0, 20000004);
        QImage image(250, 250, QImage::Format_ARGB32_Premultiplied);
        // Only runs/20 timed calls are made here (50 of the default 1000, never fewer than 10),
        // and the target of 0 leaves the line without a verdict.
        print("ticks and numbers on 0..20 000 004, 250 x 250, QImage",
              measure(std::max(10, runs / 20), [&] { paintInto(&gauge, image); }), 0);
    }

    {
        QMainWindow window;
        auto *central = new QWidget;
        auto *grid = new QGridLayout(central);
        SampleGauge vhod1 = makeSampleGauge(5, QStringLiteral("В"), QStringLiteral("0.0"), 50);
        SampleGauge vhod2 = makeSampleGauge(5, QStringLiteral("В"), QStringLiteral("0"), 50);
        SampleGauge mosch = makePowerGauge();
        grid->addWidget(group(QStringLiteral("ВХОД 1"), vhod1.gauge, QStringLiteral("Текущее значение АЦП")), 0, 0);
        grid->addWidget(group(QStringLiteral("ВХОД 2"), vhod2.gauge, QStringLiteral("Текущее значение АЦП")), 0, 1);
        grid->addWidget(group(QStringLiteral("МОЩНОСТЬ"), mosch.gauge, QStringLiteral("Текущее значение")), 0, 2);
        window.setCentralWidget(central);
        window.resize(744, 286);
        window.show();
        // If the window is not exposed, the bench still goes on.
        if (!QTest::qWaitForWindowExposed(&window))
            std::printf("(the window was not exposed; sizes come from the layout alone)\n");
        // Lets the pending show and resize events run, so the gauges have their laid-out sizes
        // before the images are sized from them.
        QCoreApplication::processEvents();
        vhod1.needle->setValue(37);
        vhod2.needle->setValue(12);
        mosch.needle->setValue(537);

        const std::vector<GaugeWidget *> gauges{ vhod1.gauge, vhod2.gauge, mosch.gauge };
        // One image per gauge, sized to that gauge and made before timing, so allocating the
        // images is not part of the figures.
        std::vector<QImage> images;
        for (GaugeWidget *gauge : gauges)
            images.emplace_back(gauge->size(), QImage::Format_ARGB32_Premultiplied);
        std::printf("gauge sizes in the 744 x 286 window: %d x %d, %d x %d, %d x %d\n",
                    gauges[0]->width(), gauges[0]->height(), gauges[1]->width(), gauges[1]->height(),
                    gauges[2]->width(), gauges[2]->height());
        // One timed run paints all three gauges, so the 5 ms target covers the three together.
        print("three gauges of the real-time window, each into a QImage", measure(runs, [&] {
                  for (size_t i = 0; i < gauges.size(); ++i)
                      paintInto(gauges[i], images[i]);
              }), 5.0);
        // repaint() paints at once rather than queueing an update, so each call times a full paint
        // of the window; only runs/4 calls are made (250 of the default 1000).
        print("the whole window repainted on its screen", measure(runs / 4, [&] { window.repaint(); }), 5.0);
    }
    return 0;
}
