// The drawing items of the gauge kit (all but the needle): the step rule, ticks, value labels,
// text labels, backgrounds, glass, arc and colour band, and which setters ask for a repaint.

#include "gauge/gaugearcitem.h"
#include "gauge/gaugeattitudemeter.h"
#include "gauge/gaugebackgrounditem.h"
#include "gauge/gaugecolorband.h"
#include "gauge/gaugedegreesitem.h"
#include "gauge/gaugeglassitem.h"
#include "gauge/gaugelabelitem.h"
#include "gauge/gaugemath.h"
#include "gauge/gaugeneedleitem.h"
#include "gauge/gaugevaluesitem.h"
#include "gauge/gaugewidget.h"
#include "gaugeprobe.h"
#include "recordingpaintdevice.h"

#include <QLinearGradient>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <functional>

using Op = RecordingPaintDevice::Op;
using Setter = std::function<void()>;
using Arrange = std::function<Setter(GaugeWidget *, GaugeWidget *)>;
// Registers the factory type with the meta-type system so a QTest data column can hold it and
// QFETCH can read it back in repaintRequests.
Q_DECLARE_METATYPE(Arrange)

namespace {

// Collects the debug messages sent while it lives.
class DebugCapture
{
public:
    // Empties the shared list before installing the handler, so a capture never reports messages
    // left over from an earlier one. The handler it replaces is kept so it can be put back.
    DebugCapture() { s_messages.clear(); m_previous = qInstallMessageHandler(&DebugCapture::handle); }
    // Only the handler is restored. The list keeps this capture's messages until the next capture
    // is constructed, which is why the tests read messages() while the capture still lives.
    ~DebugCapture() { qInstallMessageHandler(m_previous); }
    QStringList messages() const { return s_messages; }

private:
    // The handler must be a plain function, so messages go to a static list and only one capture
    // is meaningful at a time. No message is forwarded to the previous handler, which also keeps
    // warnings out of the test log while a capture lives.
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtDebugMsg)
            s_messages.append(message);
    }
    static QStringList s_messages;
    QtMessageHandler m_previous;
};
QStringList DebugCapture::s_messages;

// Counts the paint events a widget gets.
class PaintCounter : public QObject
{
public:
    // The counter has no parent and lives on the stack. When it is destroyed, Qt drops it from the
    // widget's filter list, so counting stops at the end of its scope.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    // Returning false lets every paint event still reach the widget. Each paint event counts once,
    // whether it covers the whole widget or a part of it.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Runs several rounds of posting and processing, so update requests raised while earlier events
// are handled also turn into paint events before the caller looks at the counts.
void flushPaints()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Compares points by their straight-line distance, so the tolerance is a radius in pixels.
bool near(const QPointF &a, const QPointF &b, double tolerance)
{
    return QLineF(a, b).length() <= tolerance;
}

QString describe(const QPointF &p)
{
    return QString("(%1, %2)").arg(p.x()).arg(p.y());
}

// The first candidate of the step rule, walked one by one exactly as the rule reads.
float referenceStep(float scaleMin, float scaleMax, bool wideRange, float current)
{
    // Walks whole steps h = scaleMin, scaleMin + 1, ... and returns the first h that divides
    // scaleMax exactly with a quotient of 7 to 9. For example, 0..240 skips 0 and reaches 30 (240
    // / 30 = 8) before any other divisor. When the range is not wide the answer is always 10, and
    // when no h fits the current step comes back unchanged.
    if (!wideRange)
        return 10;
    // The loop ends only if h + 1 actually grows h, so the walk is used here only on scales small
    // enough for that to hold.
    for (float h = scaleMin; h <= scaleMax; h = h + 1) {
        // Skipping h == 0 avoids fmod by zero. The quotient is only cast after fmod has shown the
        // division is exact.
        if (h != 0 && std::fmod(scaleMax, h) == 0) {
            const int quotient = int(scaleMax / h);
            if (quotient >= 7 && quotient <= 9)
                return h;
        }
    }
    return current;
}

// Ticks and numbers on 0..scaleMax, with a step stored in both when one is given (not NaN).
struct ScaleFace
{
    // The gauge gets its size before the items are created. A NaN stored value leaves both items
    // on their own default step, so the paint shows what the rule does with no stored step.
    ScaleFace(float scaleMax, float stored)
    {
        gauge.resize(250, 250);
        ticks = gauge.createTicks(65);
        values = gauge.createValueLabels(80);
        ticks->setScaleRange(0, scaleMax);
        values->setScaleRange(0, scaleMax);
        if (!std::isnan(stored)) {
            ticks->setTickStep(stored);
            values->setLabelStep(stored);
        }
    }
    GaugeWidget gauge;
    GaugeDegreesItem *ticks = nullptr;
    GaugeValuesItem *values = nullptr;
    // The device has the gauge's size, so recorded coordinates match the gauge's own coordinates.
    RecordingPaintDevice device{QSize(250, 250)};
};

// Rounds each value to hundredths, so float steps added up while painting still compare exactly
// with the whole-number tables in the data rows.
QVector<float> rounded(const QVector<float> &values)
{
    QVector<float> result;
    for (float v : values)
        result.append(std::round(v * 100) / 100);
    return result;
}

} // namespace

// Each slot with a _data partner runs once per row of that table. The other slots build their own
// gauge and check one item's recorded drawing.
class TestGaugeItems : public QObject
{
    Q_OBJECT

private slots:
    void stepRule_data();
    void stepRule();
    void stepRuleMatchesTheWalkOverCandidates();
    void ticks_data();
    void ticks();
    void tickGeometry();
    void valueLabels_data();
    void valueLabels();
    void valueLabelPlacesAndFont();
    void stepLostInRoundingStillEnds();
    void manyMarksEnlargeTheStep_data();
    void manyMarksEnlargeTheStep();
    void textLabel();
    void textLabelFontSize_data();
    void textLabelFontSize();
    void backgroundStops_data();
    void backgroundStops();
    void backgroundDraw();
    void glass();
    void arc_data();
    void arc();
    void colourBand();
    void repaintRequests_data();
    void repaintRequests();
};

void TestGaugeItems::stepRule_data()
{
    QTest::addColumn<float>("scaleMax");
    QTest::addColumn<float>("stored");   // NaN: nothing stored
    QTest::addColumn<float>("expected");
    const float none = std::nanf("");
    QTest::newRow("240 -> 30") << 240.f << none << 30.f;
    QTest::newRow("360 -> 40") << 360.f << none << 40.f;
    QTest::newRow("1000 -> 125") << 1000.f << none << 125.f;
    QTest::newRow("241 keeps 10") << 241.f << none << 10.f;
    QTest::newRow("241 keeps stored 20") << 241.f << 20.f << 20.f;
    QTest::newRow("narrow 100 always 10") << 100.f << 20.f << 10.f;
}

// The first check shows the setter keeps the stored value before any painting. The step rule runs
// only during the paint, and its result is written back into both the ticks and the value labels.
void TestGaugeItems::stepRule()
{
    QFETCH(float, scaleMax);
    QFETCH(float, stored);
    QFETCH(float, expected);
    ScaleFace face(scaleMax, stored);
    if (!std::isnan(stored))
        QCOMPARE(face.ticks->tickStep(), stored);
    face.device.renderWidget(&face.gauge);
    QCOMPARE(face.ticks->tickStep(), expected);
    QCOMPARE(face.values->labelStep(), expected);
}

void TestGaugeItems::stepRuleMatchesTheWalkOverCandidates()
{
    // The rule is computed without walking every candidate; it must agree with the walk.
    const float minima[] = { 0, 1, 7, 20, 0.5f, -20, 150 };
    // Fractional, negative and larger minima move the walk's starting point. For example, 0.5
    // makes every candidate end in .5, so the fast rule must follow the same start rather than
    // assume whole numbers.
    for (const float scaleMin : minima) {
        for (int top = 240; top <= 2600; ++top) {
            const float scaleMax = float(top);
            if (!(scaleMax > scaleMin))
                continue;
            // A current step of 3.5 cannot be a fitting candidate for scale tops from 240 to 2600,
            // so it only comes back when nothing fitted.
            const float got = GaugeMath::stepRule(scaleMin, scaleMax, true, 3.5f);
            const float want = referenceStep(scaleMin, scaleMax, true, 3.5f);
            // The first mismatch fails the test and names the scale, so it can be traced by hand
            // with referenceStep.
            if (got != want)
                QFAIL(qPrintable(QString("scale %1..%2: step %3, walk gives %4")
                                 .arg(scaleMin).arg(scaleMax).arg(got).arg(want)));
        }
    }
    // With the wide flag off the range plays no part, and 10 is returned even for 0..1000.
    QCOMPARE(GaugeMath::stepRule(0, 1000, false, 3.5f), 10.f);
    // The walk runs only over negative candidates from -500 to -260. None of the whole numbers
    // from -37 to -29, the only ones giving a quotient from 7 to 9, divides 260, so the current
    // 3.5 comes back.
    QCOMPARE(GaugeMath::stepRule(-500, -260, true, 3.5f), 3.5f);
    // Beyond float's whole numbers the walk would never end; the rule still answers at once.
    QCOMPARE(GaugeMath::stepRule(0, 1e20f, true, 3.5f), 1e20f / 8);
    // fmod of infinity is NaN, so no candidate divides it exactly and the current step is
    // returned. The 1e20 case above expects a quotient of 8.
    QCOMPARE(GaugeMath::stepRule(0, INFINITY, true, 3.5f), 3.5f);
}

// Each row lists the values the ticks are drawn at. The last tick always sits at scaleMax. Inner
// ticks run from the start only while the next step still fits below it, so 0..5 draws only 5, and
// 0..20 draws 0, 10 and then 20.
void TestGaugeItems::ticks_data()
{
    QTest::addColumn<float>("scaleMin");
    QTest::addColumn<float>("scaleMax");
    QTest::addColumn<bool>("store");
    QTest::addColumn<float>("stored");
    QTest::addColumn<QVector<float>>("values");

    QTest::newRow("0..5: only 5") << 0.f << 5.f << false << 0.f << QVector<float>{ 5 };
    QTest::newRow("0..100: 11 ticks") << 0.f << 100.f << false << 0.f
                                      << QVector<float>{ 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100 };
    QTest::newRow("1..100: shifted by 5") << 1.f << 100.f << false << 0.f
                                          << QVector<float>{ 6, 21, 36, 51, 66, 81, 100 };
    QTest::newRow("0..1000: step 125, shifted") << 0.f << 1000.f << false << 0.f
                                                << QVector<float>{ 0, 130, 260, 390, 520, 650, 780, 1000 };
    QTest::newRow("0..20") << 0.f << 20.f << false << 0.f << QVector<float>{ 0, 10, 20 };
    QTest::newRow("0..100: stored 20 is overwritten") << 0.f << 100.f << true << 20.f
                                                      << QVector<float>{ 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100 };

    QVector<float> tens;
    for (int v = 0; v <= 230; v += 10)
        tens.append(v);
    tens.append(241);
    QTest::newRow("0..241: no automatic step, 10") << 0.f << 241.f << false << 0.f << tens;
    QVector<float> twenties;
    for (int v = 0; v <= 220; v += 20)
        twenties.append(v);
    twenties.append(241);
    QTest::newRow("0..241: stored 20 lasts") << 0.f << 241.f << true << 20.f << twenties;
    // A stored step that would not advance the loop: the default step is used instead.
    QTest::newRow("0..241: stored 0") << 0.f << 241.f << true << 0.f << tens;
    // A negative step, like a zero step, would keep the loop from advancing, so the default 10 is
    // used.
    QTest::newRow("0..241: stored -5") << 0.f << 241.f << true << -5.f << tens;
    QTest::newRow("0..241: stored NaN") << 0.f << 241.f << true << std::nanf("") << tens;
}

// Ticks are checked by value rather than position: GaugeProbe maps each recorded line back to a
// scale value, and rounded() clears float noise.
void TestGaugeItems::ticks()
{
    QFETCH(float, scaleMin);
    QFETCH(float, scaleMax);
    QFETCH(bool, store);
    QFETCH(float, stored);
    QFETCH(QVector<float>, values);

    GaugeWidget gauge;
    gauge.resize(250, 250);
    auto *ticks = gauge.createTicks(65);
    ticks->setScaleRange(scaleMin, scaleMax);
    if (store)
        ticks->setTickStep(stored);
    RecordingPaintDevice device(gauge.size());
    device.renderWidget(&gauge);
    QCOMPARE(rounded(GaugeProbe::tickValues(device, ticks)), values);
    // "Not greater than zero" covers zero, negatives and NaN together, because NaN > 0 is false.
    // NaN needs its own comparison, since NaN never equals itself.
    if (store && !(stored > 0)) {
        // The stored step itself stays: only the loop used the default.
        QVERIFY(ticks->tickStep() == stored || (std::isnan(stored) && std::isnan(ticks->tickStep())));
    }
}

// The tick geometry is derived from the 80 % inset rect, and the test expects 11 tick lines.
void TestGaugeItems::tickGeometry()
{
    GaugeWidget gauge;
    gauge.resize(250, 250);
    auto *ticks = gauge.createTicks(80);
    RecordingPaintDevice device(gauge.size());
    device.renderWidget(&gauge);
    const QRectF rect = ticks->insetRect(80);
    const float r = GaugeItem::radiusOf(rect);
    const QVector<Op> lines = device.ops(Op::Line);
    QCOMPARE(lines.size(), 11);
    for (const Op &op : lines) {
        QCOMPARE(op.pen.color(), QColor(Qt::white));
        // The pen width scales with the inset radius: one twenty-fifth of it.
        QVERIFY(qFuzzyCompare(op.pen.widthF(), qreal(r / 25)));
        // From 3 % to 13 % of the way in from the rim.
        QVERIFY(qAbs(QLineF(rect.center(), op.line.p1()).length() - 0.97 * r) < 1e-3);
        QVERIFY(qAbs(QLineF(rect.center(), op.line.p2()).length() - 0.87 * r) < 1e-3);
    }
    // The first line starts at -45 degrees, moved 3 % of the way from that rim point towards the
    // centre.
    QVERIFY(near(lines.first().line.p1(),
                 GaugeItem::pointAtAngle(-45, rect) + 0.03 * (rect.center() - GaugeItem::pointAtAngle(-45, rect)),
                 1e-3));

    // With thin ticks the width is the default QPen width, whatever the gauge size.
    ticks->setThinTicks(true);
    device.renderWidget(&gauge);
    for (const Op &op : device.ops(Op::Line))
        QCOMPARE(op.pen.widthF(), QPen().widthF());
}

// Every row's text list starts with a scaleMin label. The inner loop then adds its own labels, and
// a scaleMax label closes the list, so 0 appears twice when the loop starts at 0. Only the inner
// labels are sent as debug messages. Numbers show their whole part: 2.7..31.9 gives 2, then 2 and
// 12 (the loop reaches 12.7 but not 22.7, which is above 31.9 - 10), then 31.
void TestGaugeItems::valueLabels_data()
{
    QTest::addColumn<float>("scaleMin");
    QTest::addColumn<float>("scaleMax");
    QTest::addColumn<float>("stored");   // NaN: nothing stored
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("debug");
    const float none = std::nanf("");

    QTest::newRow("0..5") << 0.f << 5.f << none << QStringList{ "0", "5" } << QStringList();
    QTest::newRow("0..10") << 0.f << 10.f << none << QStringList{ "0", "0", "10" } << QStringList{ "0" };

    QStringList tens{ "0" }, tensDebug;
    for (int v = 0; v <= 90; v += 10) {
        tens << QString::number(v);
        tensDebug << QString::number(v);
    }
    tens << "100";
    QTest::newRow("0..100: 0 twice") << 0.f << 100.f << none << tens << tensDebug;

    QStringList wide{ "0" }, wideDebug;
    for (int v = 0; v <= 875; v += 125) {
        wide << QString::number(v);
        wideDebug << QString::number(v);
    }
    wide << "1000";
    QTest::newRow("0..1000: step 125") << 0.f << 1000.f << none << wide << wideDebug;

    QTest::newRow("2.7..31.9: whole numbers") << 2.7f << 31.9f << none
                                              << QStringList{ "2", "2", "12", "31" }
                                              << QStringList{ "2", "12" };

    QStringList noFit{ "0" }, noFitDebug;
    for (int v = 0; v <= 230; v += 10) {
        noFit << QString::number(v);
        noFitDebug << QString::number(v);
    }
    noFit << "241";
    // Steps below 1 count as unusable here. Both 0.5 and -1 fall back to 10, which draws 0..230 as
    // inner labels before 241.
    QTest::newRow("0..241: stored 0.5, default used") << 0.f << 241.f << 0.5f << noFit << noFitDebug;
    QTest::newRow("0..241: stored -1, default used") << 0.f << 241.f << -1.f << noFit << noFitDebug;

    QStringList fifties{ "0" }, fiftiesDebug;
    for (int v = 0; v <= 150; v += 50) {
        fifties << QString::number(v);
        fiftiesDebug << QString::number(v);
    }
    fifties << "241";
    // A stored 50 draws inner labels 0, 50, 100 and 150, since 200 is above 241 - 50. 241 closes
    // the list.
    QTest::newRow("0..241: stored 50 lasts") << 0.f << 241.f << 50.f << fifties << fiftiesDebug;
}

// The capture covers only the render, so the debug messages compared are exactly those sent while
// the labels were drawn.
void TestGaugeItems::valueLabels()
{
    QFETCH(float, scaleMin);
    QFETCH(float, scaleMax);
    QFETCH(float, stored);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, debug);

    GaugeWidget gauge;
    gauge.resize(250, 250);
    auto *values = gauge.createValueLabels(80);
    values->setScaleRange(scaleMin, scaleMax);
    if (!std::isnan(stored))
        values->setLabelStep(stored);
    RecordingPaintDevice device(gauge.size());
    {
        DebugCapture capture;
        device.renderWidget(&gauge);
        QCOMPARE(capture.messages(), debug);
    }
    QCOMPARE(device.texts(), texts);
    // Like the ticks, the item keeps an unusable stored step. Only the drawing falls back to the
    // default.
    if (!std::isnan(stored) && stored < 1)
        QCOMPARE(values->labelStep(), stored);
}

// A non-square 300 x 250 gauge checks that labels are placed on the gauge square from lastRect
// rather than on the widget.
void TestGaugeItems::valueLabelPlacesAndFont()
{
    GaugeWidget gauge;
    gauge.resize(300, 250);
    auto *values = gauge.createValueLabels(80);
    RecordingPaintDevice device(gauge.size());
    device.renderWidget(&gauge);
    const QRectF square = values->lastRect();
    const float r99 = GaugeItem::radiusOf(values->insetRect(99));
    const QVector<Op> texts = device.ops(Op::Text);
    // The two labels for 0 both parse to 0 and share one expected place, so the loop checks each
    // drawn text including the duplicate.
    QCOMPARE(texts.size(), 12);
    for (const Op &op : texts) {
        const int value = op.text.toInt();
        const QPointF rim = GaugeItem::pointAtAngle(values->angleForValue(value), square);
        // Each label centre lies 20 % of the way from the rim point at its value's angle towards
        // the centre. The 1.5 px tolerance absorbs rounding of the text rect.
        const QPointF expected = rim + 0.2 * (square.center() - rim);
        QVERIFY2(near(op.rect.center(), expected, 1.5),
                 qPrintable(op.text + ": centred at " + describe(op.rect.center()) + ", not " + describe(expected)));
        QCOMPARE(op.pen.color(), QColor(Qt::white));
        QCOMPARE(op.font.family(), QString("Meiryo UI"));
        QCOMPARE(op.font.weight(), int(QFont::Bold));
        // The font size comes from the 99 % inset radius, not the 80 % one the item was created
        // with: 8 % of it.
        QVERIFY(qAbs(op.font.pointSizeF() - 0.08 * r99) < 0.01);
    }
}

void TestGaugeItems::stepLostInRoundingStillEnds()
{
    // Far above float's whole numbers a step of 1 is lost in rounding: the loops stop instead of
    // going round for ever. (The scale is wide and no automatic step fits.)
    GaugeWidget gauge;
    // The scale starts at 2^27 and is 256 wide. Adding a step of 1 to a float that large gives
    // back the same float, so a loop advancing by the step would never move.
    gauge.resize(250, 250);
    auto *ticks = gauge.createTicks(65);
    auto *values = gauge.createValueLabels(80);
    const float low = 134217728.f; // 2^27: neighbouring floats are 16 apart
    ticks->setScaleRange(low, low + 256);
    values->setScaleRange(low, low + 256);
    ticks->setTickStep(1);
    values->setLabelStep(1);
    RecordingPaintDevice device(gauge.size());
    // Keeps the debug messages from the labels out of the test log.
    DebugCapture quiet;
    device.renderWidget(&gauge);
    // The stored step is unchanged. The test only needs painting to end and to draw some ticks and
    // some labels.
    QCOMPARE(ticks->tickStep(), 1.f);
    QVERIFY(!device.lines().isEmpty());
    QVERIFY(!device.texts().isEmpty());
}

void TestGaugeItems::manyMarksEnlargeTheStep_data()
{
    // Wide scales that no automatic step fits: the step is 10, or the one stored.
    QTest::addColumn<float>("scaleMax");
    // Tick and label counts stay at or below 1000 by moving the step along 10, 20, 50, 100, and so
    // on.
    QTest::addColumn<float>("stored"); // NaN: nothing stored
    QTest::addColumn<int>("ticks");
    QTest::addColumn<float>("tickStep"); // the step between the ticks drawn
    QTest::addColumn<int>("labelStep");  // the step between the numbers drawn
    const float none = std::nanf("");

    // 999 ticks at 0 .. 9980 and the one at 9991 are just allowed; the numbers would be 1001.
    QTest::newRow("0..9991") << 9991.f << none << 1000 << 10.f << 20;
    // With step 10 there would be 1000 inner ticks (0 to 9990) plus the end tick, 1001 in all, so
    // 20 is used: 0 to 9980 is 500 ticks, plus 10001.
    QTest::newRow("0..10001") << 10001.f << none << 501 << 20.f << 20;
    // Step 20000 would give 1000 inner ticks plus the end tick, so 50000 is used: 0 to 19 950 000
    // is 400 ticks, plus the end.
    QTest::newRow("0..20 000 004") << 20000004.f << none << 401 << 50000.f << 50000;
    // 7, 14, 35, 70, ...: 14000 would still make 1429 ticks.
    QTest::newRow("0..20 000 004, stored 7") << 20000004.f << 7.f << 572 << 35000.f << 35000;
}

// The step between drawn ticks is read from the tick values, and the step between labels from the
// text list.
void TestGaugeItems::manyMarksEnlargeTheStep()
{
    QFETCH(float, scaleMax);
    QFETCH(float, stored);
    QFETCH(int, ticks);
    QFETCH(float, tickStep);
    QFETCH(int, labelStep);

    ScaleFace face(scaleMax, stored);
    QStringList debug;
    {
        DebugCapture capture;
        face.device.renderWidget(&face.gauge);
        debug = capture.messages();
    }

    const QVector<float> drawn = GaugeProbe::tickValues(face.device, face.ticks);
    QCOMPARE(drawn.size(), ticks);
    QVERIFY(drawn.size() <= 1000);
    // The spacing is checked at both ends of the inner run: the first gap, and the second-last
    // tick at (n - 2) steps from 0. A relative tolerance is used because float sums drift at large
    // values.
    QVERIFY(qAbs(drawn.at(1) - drawn.at(0) - tickStep) < 0.01 * tickStep);
    QVERIFY(qAbs(drawn.at(drawn.size() - 2) - (drawn.size() - 2) * tickStep) < 0.01 * tickStep);
    // The final tick is the scale maximum itself, not a multiple of the step.
    QVERIFY(qAbs(drawn.last() - scaleMax) < 1e-4 * scaleMax);

    QStringList inner;
    // Builds the expected inner labels with the same bound the drawing uses, v <= scaleMax - step.
    // qint64 keeps the sum from overflowing on large scales.
    for (qint64 v = 0; v <= qint64(scaleMax) - labelStep; v += labelStep)
        inner << QString::number(v);
    const QStringList texts = face.device.texts();
    QCOMPARE(texts, QStringList("0") + inner + QStringList(QString::number(qint64(scaleMax))));
    QVERIFY(texts.size() <= 1000);
    // The debug messages equal the inner labels, without the leading scaleMin label or the closing
    // scaleMax label.
    QCOMPARE(debug, inner);

    // The larger step is the paint's own: the items keep theirs.
    QCOMPARE(face.ticks->tickStep(), std::isnan(stored) ? 10.f : stored);
    QCOMPARE(face.values->labelStep(), std::isnan(stored) ? 10.f : stored);
}

// The label is inserted at 50 %, so its place is derived from the 50 % inset rect.
void TestGaugeItems::textLabel()
{
    GaugeWidget gauge;
    gauge.resize(250, 250);
    auto *label = new GaugeLabelItem(&gauge);
    gauge.insertItem(label, 50);
    QCOMPARE(label->text(), QString("%"));
    // The expected angles follow the gauge convention: 0 at the left, 90 at the top, 270 straight
    // below the centre.
    QCOMPARE(label->direction(), 270.f);
    QCOMPARE(label->color(), QColor(Qt::black));

    RecordingPaintDevice device(gauge.size());
    device.renderWidget(&gauge);
    QVector<Op> texts = device.ops(Op::Text);
    QCOMPARE(texts.size(), 1);
    const QRectF rect = label->insetRect(50);
    // Straight below the centre, half way to the rim.
    QVERIFY2(near(texts.first().rect.center(), QPointF(rect.center().x(), rect.bottom()), 1.5),
             qPrintable(describe(texts.first().rect.center())));
    QCOMPARE(texts.first().text, QString("%"));
    QCOMPARE(texts.first().pen.color(), QColor(Qt::black));

    label->setDirection(0);
    // The false flag stops the label from asking for a repaint (see repaintRequests). renderWidget
    // draws the new text anyway.
    label->setText("unit", false);
    label->setColor(Qt::green);
    device.renderWidget(&gauge);
    texts = device.ops(Op::Text);
    QCOMPARE(texts.first().text, QString("unit"));
    QCOMPARE(texts.first().pen.color(), QColor(Qt::green));
    // Direction 0 puts the text centre on the left edge of the inset rect.
    QVERIFY(near(texts.first().rect.center(), QPointF(rect.left(), rect.center().y()), 1.5));
}

void TestGaugeItems::textLabelFontSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("pointSize"); // 0: Qt's default size
    QTest::newRow("250: 12 pt") << QSize(250, 250) << 12;
    QTest::newRow("200x300: 10 pt") << QSize(200, 300) << 10;
    QTest::newRow("25: 1 pt") << QSize(25, 25) << 1;
    QTest::newRow("19: default size") << QSize(19, 19) << 0;
}

// draw() is called on a plain painter with no widget render, so the font is derived from the
// host's size alone. The rows expect 10 for 200 x 300, so it is not taken from the taller side.
void TestGaugeItems::textLabelFontSize()
{
    QFETCH(QSize, size);
    QFETCH(int, pointSize);
    QWidget host; // any widget can host an item; a gauge would not go below 30 x 30
    host.resize(size);
    GaugeLabelItem label(&host);
    RecordingPaintDevice device(size);
    QPainter painter(&device);
    label.draw(&painter);
    painter.end();
    const QVector<Op> texts = device.ops(Op::Text);
    QCOMPARE(texts.size(), 1);
    // For the 19 px row the expected size is whatever point size QFont gives "Meiryo UI" by
    // default.
    QCOMPARE(texts.first().font.pointSize(), pointSize ? pointSize : QFont("Meiryo UI").pointSize());
    QCOMPARE(texts.first().font.weight(), int(QFont::Bold));
}

// Only positions inside [0, 1] are appended. NaN fails both bounds and is dropped like 1.5 and
// -0.1. Both ends, 0 and 1, are accepted.
void TestGaugeItems::backgroundStops_data()
{
    QTest::addColumn<float>("position");
    QTest::addColumn<bool>("appended");
    QTest::newRow("1.5") << 1.5f << false;
    QTest::newRow("-0.1") << -0.1f << false;
    QTest::newRow("NaN") << std::nanf("") << false;
    QTest::newRow("0") << 0.f << true;
    QTest::newRow("1") << 1.f << true;
    QTest::newRow("0.25") << 0.25f << true;
}

// A fresh item starts with two stops. A new stop goes after them, not in position order, and
// clearStops removes the defaults too.
void TestGaugeItems::backgroundStops()
{
    QFETCH(float, position);
    QFETCH(bool, appended);
    GaugeBackgroundItem background;
    const QList<GaugeBackgroundItem::Stop> defaults{ { 0.4f, QColor(Qt::darkGray) }, { 0.8f, QColor(Qt::black) } };
    QCOMPARE(background.stops(), defaults);
    background.addStop(position, Qt::red);
    QList<GaugeBackgroundItem::Stop> expected = defaults;
    if (appended)
        expected.append({ position, QColor(Qt::red) });
    QCOMPARE(background.stops(), expected);
    background.clearStops();
    QVERIFY(background.stops().isEmpty());
}

// The gauge is not square, so the disc and the gradient corners come from the item's own rects
// rather than from the widget size.
void TestGaugeItems::backgroundDraw()
{
    GaugeWidget gauge;
    gauge.resize(300, 200);
    auto *background = gauge.createBackground(92);
    background->clearStops();
    background->addStop(0.1f, Qt::black);
    background->addStop(1.0f, Qt::white);
    QCOMPARE(background->radiusPercent(), 92.f);
    // A background made without a gauge has its own default radius of 88 %.
    QCOMPARE(GaugeBackgroundItem().radiusPercent(), 88.f);

    RecordingPaintDevice device(gauge.size());
    device.renderWidget(&gauge);
    const QVector<Op> ellipses = device.ops(Op::Ellipse);
    QCOMPARE(ellipses.size(), 1);
    QCOMPARE(ellipses.first().rect, background->insetRect(92));
    QCOMPARE(ellipses.first().pen.style(), Qt::NoPen);
    const QBrush brush = ellipses.first().brush;
    QCOMPARE(brush.style(), Qt::LinearGradientPattern);
    const auto *gradient = static_cast<const QLinearGradient *>(brush.gradient());
    // Across the whole gauge square, not only the disc.
    QCOMPARE(gradient->start(), background->lastRect().topLeft());
    QCOMPARE(gradient->finalStop(), background->lastRect().bottomRight());
    // The stops keep the order they were added in, after the defaults were cleared.
    QCOMPARE(gradient->stops(), (QGradientStops{ { 0.1f, QColor(Qt::black) }, { 1.0, QColor(Qt::white) } }));
}

// The glass is drawn as two paths. The upper one spans the top half of the 88 % disc. The lower
// one runs from the horizontal diameter to a quarter radius below it.
void TestGaugeItems::glass()
{
    GaugeWidget gauge;
    gauge.resize(250, 250);
    auto *glass = gauge.createGlass(88);
    RecordingPaintDevice device(gauge.size());
    device.renderWidget(&gauge);
    const QVector<Op> paths = device.ops(Op::Path);
    QCOMPARE(paths.size(), 2);
    const QRectF rect = glass->insetRect(88);
    const float r = GaugeItem::radiusOf(rect);
    const QRectF upper = paths.at(0).path.boundingRect();
    QVERIFY(near(upper.topLeft(), rect.topLeft(), 0.5));
    QVERIFY(near(upper.bottomRight(), QPointF(rect.right(), rect.center().y()), 0.5));
    const QRectF lower = paths.at(1).path.boundingRect();
    QVERIFY(near(lower.topLeft(), QPointF(rect.left(), rect.center().y()), 0.5));
    QVERIFY(near(lower.bottomRight(), QPointF(rect.right(), rect.center().y() + r / 4), 0.5));
    for (const Op &op : paths) {
        QCOMPARE(op.pen.style(), Qt::NoPen);
        QCOMPARE(op.brush.style(), Qt::LinearGradientPattern);
        // Both paths share the same two gradient stops. The first is black at 0.2 alpha at 0.1,
        // and only its alpha is compared. The second is opaque white at 0.5.
        const QGradientStops stops = op.brush.gradient()->stops();
        QCOMPARE(stops.size(), 2);
        QCOMPARE(stops.at(0).first, 0.1);
        QCOMPARE(stops.at(0).second.alphaF(), QColor::fromRgbF(0, 0, 0, 0.2).alphaF());
        QCOMPARE(stops.at(1).first, 0.5);
        QCOMPARE(stops.at(1).second.rgb(), QColor(Qt::white).rgb());
    }
}

// The flag tells whether the arc's midpoint lies above the centre. With 0 at the left and 90 at
// the top, 0..180 passes over the top and 180..360 passes under the bottom.
void TestGaugeItems::arc_data()
{
    QTest::addColumn<float>("angleMin");
    QTest::addColumn<float>("angleMax");
    QTest::addColumn<bool>("overTheTop");
    QTest::newRow("defaults -45..225") << -45.f << 225.f << true;
    QTest::newRow("0..180, the upper half") << 0.f << 180.f << true;
    QTest::newRow("180..360, the lower half") << 180.f << 360.f << false;
}

void TestGaugeItems::arc()
{
    QFETCH(float, angleMin);
    QFETCH(float, angleMax);
    QFETCH(bool, overTheTop);
    GaugeWidget gauge;
    gauge.resize(250, 250);
    auto *arc = gauge.createArc(55);
    arc->setArcRange(angleMin, angleMax);
    RecordingPaintDevice device(gauge.size());
    device.renderWidget(&gauge);
    const QVector<Op> paths = device.ops(Op::Path);
    QCOMPARE(paths.size(), 1);
    const QRectF rect = arc->insetRect(55);
    const Op &op = paths.first();
    QCOMPARE(op.pen.color(), QColor(Qt::white));
    // The arc pen is one fortieth of the 55 % inset radius and draws with no fill.
    QVERIFY(qFuzzyCompare(op.pen.widthF(), qreal(GaugeItem::radiusOf(rect) / 40)));
    QCOMPARE(op.brush.style(), Qt::NoBrush);
    // The path's ends must sit on the inset circle at the two range angles, within 0.05 px.
    QVERIFY(near(op.path.pointAtPercent(0), GaugeItem::pointAtAngle(angleMin, rect), 0.05));
    QVERIFY(near(op.path.pointAtPercent(1), GaugeItem::pointAtAngle(angleMax, rect), 0.05));
    // Clockwise on the screen: through the top, or through the bottom.
    const QPointF middle = op.path.pointAtPercent(0.5);
    // On screen, y grows downwards, so "above the centre" means a smaller y.
    QCOMPARE(middle.y() < rect.center().y(), overTheTop);
}

// The default bands are green, dark green and red. Band i runs from ends[i] to ends[i + 1], so the
// four angles describe three bands covering -45 to 225.
void TestGaugeItems::colourBand()
{
    GaugeWidget gauge;
    gauge.resize(250, 250);
    auto *band = gauge.createColorBand(50);
    RecordingPaintDevice device(gauge.size());
    device.renderWidget(&gauge);
    const QRectF rect = band->insetRect(50);
    // The band width is taken from the whole gauge square in lastRect, not from the 50 % inset
    // rect the bands are drawn on: one twentieth of its radius.
    const float r = GaugeItem::radiusOf(band->lastRect());
    const QVector<Op> paths = device.ops(Op::Path);
    QCOMPARE(paths.size(), 3);
    const QColor colours[] = { Qt::green, Qt::darkGreen, Qt::red };
    const float ends[] = { -45, -18, 90, 225 };
    for (int i = 0; i < 3; ++i) {
        const Op &op = paths.at(i);
        QCOMPARE(op.pen.color(), colours[i]);
        QCOMPARE(op.pen.capStyle(), Qt::FlatCap);
        QVERIFY(qFuzzyCompare(op.pen.widthF(), qreal(r / 20)));
        QCOMPARE(op.brush.style(), Qt::NoBrush);
        QVERIFY2(near(op.path.pointAtPercent(0), GaugeItem::pointAtAngle(ends[i], rect), 0.05),
                 qPrintable(describe(op.path.pointAtPercent(0))));
        QVERIFY(near(op.path.pointAtPercent(1), GaugeItem::pointAtAngle(ends[i + 1], rect), 0.05));
        const QPointF middle = op.path.pointAtPercent(0.5);
        // The midpoint is compared with the point at the mean angle, with a 1 px tolerance for the
        // path approximating the arc.
        QVERIFY2(near(middle, GaugeItem::pointAtAngle((ends[i] + ends[i + 1]) / 2, rect), 1.0),
                 qPrintable(describe(middle) + " " + describe(GaugeItem::pointAtAngle((ends[i] + ends[i + 1]) / 2, rect))));
    }

    // Each band is given by its colour and the scale value it ends at. The first band stops at the
    // angle for value 30, and the last is expected to end at 225, the end of the arc.
    band->setBands({ { QColor(Qt::blue), 30 }, { QColor(Qt::yellow), 100 } });
    device.renderWidget(&gauge);
    const QVector<QPainterPath> two = device.paths();
    QCOMPARE(two.size(), 2);
    QVERIFY(near(two.at(0).pointAtPercent(1), GaugeItem::pointAtAngle(band->angleForValue(30), rect), 0.05));
    QVERIFY(near(two.at(1).pointAtPercent(1), GaugeItem::pointAtAngle(225, rect), 0.05));
}

void TestGaugeItems::repaintRequests_data()
{
    // Each row holds a factory that creates the item on a gauge before the window is shown and
    // returns the setter to call later. The flag says whether that setter must cause a paint.
    QTest::addColumn<Arrange>("arrange");
    QTest::addColumn<bool>("repaint");

    auto row = [](const char *name, bool repaint, Arrange arrange) {
        QTest::newRow(name) << arrange << repaint;
    };
    // In the rows below, the flag records which setters ask for a repaint: setScaleRange,
    // setArcRange, clearStops, an out-of-range addStop, the arc's and the value labels' setColor,
    // setLabelStep and the quiet setText do not.
    row("setRadiusPercent", true, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createArc(50); return [i] { i->setRadiusPercent(20); }; });
    row("setScaleRange", false, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createArc(50); return [i] { i->setScaleRange(0, 500); }; });
    row("setArcRange", false, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createArc(50); return [i] { i->setArcRange(0, 90); }; });
    row("setScaleMinimum", true, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createArc(50); return [i] { i->setScaleMinimum(5); }; });
    row("setScaleMaximum", true, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createArc(50); return [i] { i->setScaleMaximum(50); }; });
    row("setArcStart", true, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createArc(50); return [i] { i->setArcStart(0); }; });
    row("setArcEnd", true, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createArc(50); return [i] { i->setArcEnd(180); }; });
    row("background clearStops", false, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createBackground(50); return [i] { i->clearStops(); }; });
    row("background appendStop", true, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createBackground(50); return [i] { i->appendStop(0.5f, Qt::red); }; });
    row("background addStop in range", true, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createBackground(50); return [i] { i->addStop(0.5f, Qt::red); }; });
    row("background addStop out of range", false, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createBackground(50); return [i] { i->addStop(1.5f, Qt::red); }; });
    row("label setDirection", true, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createLabel(50); return [i] { i->setDirection(90); }; });
    row("label setText repaint", true, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createLabel(50); return [i] { i->setText("x", true); }; });
    row("label setText quiet", false, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createLabel(50); return [i] { i->setText("x", false); }; });
    row("label setColor", true, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createLabel(50); return [i] { i->setColor(Qt::red); }; });
    row("arc setColor", false, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createArc(50); return [i] { i->setColor(Qt::red); }; });
    row("band setBands", true, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createColorBand(50); return [i] { i->setBands({}); }; });
    row("ticks setTickStep", true, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createTicks(50); return [i] { i->setTickStep(5); }; });
    row("ticks setColor", true, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createTicks(50); return [i] { i->setColor(Qt::red); }; });
    row("ticks setThinTicks", true, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createTicks(50); return [i] { i->setThinTicks(true); }; });
    row("values setLabelStep", false, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createValueLabels(50); return [i] { i->setLabelStep(5); }; });
    row("values setColor", false, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createValueLabels(50); return [i] { i->setColor(Qt::red); }; });
    row("needle setValue", true, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createNeedle(50); return [i] { i->setValue(5); }; });
    row("needle setCaption", true, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createNeedle(50); return [i] { i->setCaption("c"); }; });
    row("needle setColor", true, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createNeedle(50); return [i] { i->setColor(Qt::red); }; });
    row("needle setValueLabel", true, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createNeedle(50); return [i] { i->setValueLabel(nullptr); }; });
    row("needle setShapeKind", true, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createNeedle(50); return [i] { i->setShapeKind(GaugeNeedleItem::DiamondShape); }; });
    // The needle writes its label's text without the label's own repaint request: a label on
    // another gauge is not repainted.
    row("needle's label text", false, [](GaugeWidget *g, GaugeWidget *other) -> Setter {
        // The needle is on the other gauge and the label on the watched one, so any paint counted
        // can only come from the label's text change. A failing QCOMPARE inside the lambda only
        // leaves the lambda, but QTest still records the failure.
        auto *needle = other->createNeedle(50);
        auto *label = g->createLabel(40);
        needle->setValueLabel(label);
        // The value 37 is expected to show as "3.7" in the label.
        return [needle, label] { needle->setValue(37); QCOMPARE(label->text(), QString("3.7")); }; });
    row("attitude setRoll", true, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createAttitudeMeter(50); return [i] { i->setRoll(10); }; });
    row("attitude setPitch", true, [](GaugeWidget *g, GaugeWidget *) -> Setter {
        auto *i = g->createAttitudeMeter(50); return [i] { i->setPitch(10); }; });
}

void TestGaugeItems::repaintRequests()
{
    QFETCH(Arrange, arrange);
    QFETCH(bool, repaint);
    GaugeWidget gauge;
    GaugeWidget other;
    gauge.resize(100, 100);
    other.resize(100, 100);
    // Items are created before show(), so the paints caused by creating and showing them are
    // flushed before counting starts.
    const Setter setter = arrange(&gauge, &other);
    gauge.show();
    other.show();
    // The first paint happens only once the windows are exposed. Waiting for it makes sure that
    // paint is not counted against the setter.
    QVERIFY(QTest::qWaitForWindowExposed(&gauge));
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    // Keeps messages sent while painting, such as the value labels' debug output, out of the test
    // log.
    DebugCapture quiet;
    flushPaints();
    // The counter is installed only after the initial paints are flushed, so it sees just what
    // follows the setter.
    PaintCounter counter(&gauge);
    setter();
    flushPaints();
    // A repaint request shows up as at least one paint event once the posted updates are
    // processed. No request means no paint at all.
    QCOMPARE(counter.count > 0, repaint);
}

// Provides main() and creates the application object that the widgets in these tests need before
// any slot runs.
QTEST_MAIN(TestGaugeItems)
#include "tst_gaugeitems.moc"
