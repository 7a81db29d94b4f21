// Renders whole gauges into images (written to gauge-shots/ beside the test, for looking at) and
// checks what a whole dial draws.

#include "gauge/gaugeattitudemeter.h"
#include "gauge/gaugedegreesitem.h"
#include "gauge/gaugeneedleitem.h"
#include "gauge/gaugewidget.h"
#include "gaugeprobe.h"
#include "gaugesamples.h"
#include "recordingpaintdevice.h"

#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QtTest>

#include <memory>

namespace {

// Keeps the value labels' debug lines out of the test log.
void quietDebug(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Every message type except debug is passed on to qt_message_output, Qt's default output, so
    // warnings and test failures still reach the log.
    if (type != QtDebugMsg)
        qt_message_output(type, context, message);
}

// Paints the widget into an image that starts fully transparent, so any pixel the widget leaves
// unpainted reads back with alpha 0; the corner checks rely on that.
QImage renderToImage(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Empty render flags leave out DrawWindowBackground and DrawChildren, so no window background
    // fills the corners and only the widget's own painting lands in the image.
    widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Returns a path inside gauge-shots beside the executable, creating the folder first; a failed
// save shows up in the callers' QVERIFY around save.
QString shotPath(const QString &name)
{
    QDir dir(QCoreApplication::applicationDirPath());
    dir.mkpath(QStringLiteral("gauge-shots"));
    return dir.filePath(QStringLiteral("gauge-shots/") + name);
}

} // namespace

class TestGaugeRender : public QObject
{
    Q_OBJECT

private slots:
    // Installed once, before the first test slot, and kept for the whole run.
    void initTestCase() { qInstallMessageHandler(quietDebug); }
    void powerGauge();
    void powerGaugeFace();
    void gaugeInsideAStyledWindow();
    void attitudeMeters_data();
    void attitudeMeters();
};

void TestGaugeRender::powerGauge()
{
    SampleGauge power = makePowerGauge();
    // Deletes the gauge when the test returns, including the early returns a failing QVERIFY or
    // QCOMPARE makes.
    std::unique_ptr<GaugeWidget> owner(power.gauge);
    power.gauge->resize(250, 250);
    power.needle->setValue(537);
    const QImage image = renderToImage(power.gauge);
    const QString path = shotPath(QStringLiteral("power.png"));
    QVERIFY(image.save(path));
    qInfo("power gauge written to %s", qPrintable(path));

    // A disc: the corners stay clear, the hub in the middle is painted.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(249, 249)), 0);
    QCOMPARE(qAlpha(image.pixel(124, 124)), 255);
    // Three pixels below the top edge is already opaque, so the dial reaches almost to the edge of
    // the square.
    QCOMPARE(qAlpha(image.pixel(124, 3)), 255);

    // A narrower widget still gets a round dial, in its middle.
    power.gauge->resize(230, 190);
    // At 230 by 190 the dial's diameter is the smaller side, 190, centred with 20 pixels spare on
    // each side: (114, 94) is its middle and x = 5 lies outside it.
    const QImage narrow = renderToImage(power.gauge);
    QVERIFY(narrow.save(shotPath(QStringLiteral("power-230x190.png"))));
    QCOMPARE(qAlpha(narrow.pixel(114, 94)), 255);
    QCOMPARE(qAlpha(narrow.pixel(5, 94)), 0);
}

void TestGaugeRender::powerGaugeFace()
{
    SampleGauge power = makePowerGauge();
    std::unique_ptr<GaugeWidget> owner(power.gauge);
    power.gauge->resize(250, 250);
    power.needle->setValue(537);
    // Records drawing calls instead of pixels, so the texts, polygons and ellipses the gauge draws
    // can be listed and counted.
    RecordingPaintDevice device(power.gauge->size());
    device.renderWidget(power.gauge);

    // Texts in drawing order: a leading "0", then the eleven scale labels 0, 10, ... 100, then
    // "0,1%" and "53.7".
    QStringList expected{ "0" };
    for (int v = 0; v <= 100; v += 10)
        expected << QString::number(v);
    expected << "0,1%" << "53.7";
    QCOMPARE(device.texts(), expected);

    // The fifth item must be the tick ring; its eleven ticks match the eleven scale labels.
    auto *ticks = qobject_cast<GaugeDegreesItem *>(power.gauge->itemList().at(4));
    QVERIFY(ticks);
    QCOMPARE(GaugeProbe::tickValues(device, ticks).size(), 11);
    // Exactly one polygon is drawn, and reading it back through GaugeProbe::needleValue must give
    // the value set, 537, to within 0.01.
    const QVector<RecordingPaintDevice::Op> needles = device.ops(RecordingPaintDevice::Op::Polygon);
    QCOMPARE(needles.size(), 1);
    QVERIFY(qAbs(GaugeProbe::needleValue(needles.first(), power.needle) - 537) < 0.01);
}

void TestGaugeRender::gaugeInsideAStyledWindow()
{
    // A gauge laid out in a styled group box records only its own drawing.
    QWidget window;
    window.setStyleSheet("QWidget { background-color: #123456; }");
    auto *layout = new QHBoxLayout(&window);
    SampleGauge power = makePowerGauge();
    // The layout reparents the gauge into the window, which deletes it, so no owner is needed
    // here.
    layout->addWidget(power.gauge);
    window.resize(300, 260);
    window.show();
    // Waits until the window is on screen so the style sheet and the layout's sizes are applied
    // before recording.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    RecordingPaintDevice device(power.gauge->size());
    device.renderWidget(power.gauge);
    // No rectangles are recorded: the window's style-sheet background does not leak into the
    // gauge's own rendering.
    QCOMPARE(device.ops(RecordingPaintDevice::Op::Rect).size(), 0);
    QCOMPARE(device.ellipses().size(), 4); // three backgrounds and the hub
    QCOMPARE(device.texts().last(), QString("0"));
    // The first item's rectangle has the widget's smaller side as its width, the rule the 230 by
    // 190 render above relies on.
    QCOMPARE(power.gauge->itemList().first()->lastRect().width(),
             qreal(qMin(power.gauge->width(), power.gauge->height())));
}

void TestGaugeRender::attitudeMeters_data()
{
    QTest::addColumn<float>("roll");
    QTest::addColumn<float>("pitch");
    QTest::newRow("level") << 0.f << 0.f;
    QTest::newRow("roll 20 pitch 10") << 20.f << 10.f;
    QTest::newRow("roll 90") << 90.f << 0.f;
    QTest::newRow("roll 135 pitch -10") << 135.f << -10.f;
    QTest::newRow("roll 270") << 270.f << 0.f;
    QTest::newRow("roll 300") << 300.f << 5.f;
    QTest::newRow("climb 74") << 0.f << 74.f;
    QTest::newRow("climb 90") << 0.f << 90.f;
    QTest::newRow("dive 90") << 0.f << -90.f;
    // NaN for both angles must still render without painting the corner.
    QTest::newRow("NaN") << std::nanf("") << std::nanf("");
}

void TestGaugeRender::attitudeMeters()
{
    QFETCH(float, roll);
    QFETCH(float, pitch);
    GaugeWidget gauge;
    gauge.resize(250, 250);
    gauge.createBackground(99);
    auto *meter = gauge.createAttitudeMeter(85);
    meter->setRoll(roll);
    meter->setPitch(pitch);
    gauge.createGlass(85);
    const QImage image = renderToImage(&gauge);
    // Spaces in the data tag become hyphens, so the row "roll 20 pitch 10" is saved as
    // attitude-roll-20-pitch-10.png.
    QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
    QVERIFY(image.save(shotPath("attitude-" + name + ".png")));
    // Only the transparent corner is asserted; the saved shots are there to look at.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

QTEST_MAIN(TestGaugeRender)
#include "tst_gaugerender.moc"
