// The gauge widget and the two item base classes: geometry, value-to-angle mapping, range
// setters, factories, painting order and the items' hold on their host widget.

#include "gauge/gaugearcitem.h"
#include "gauge/gaugeattitudemeter.h"
#include "gauge/gaugebackgrounditem.h"
#include "gauge/gaugecolorband.h"
#include "gauge/gaugedegreesitem.h"
#include "gauge/gaugeglassitem.h"
#include "gauge/gaugelabelitem.h"
#include "gauge/gaugeneedleitem.h"
#include "gauge/gaugevaluesitem.h"
#include "gauge/gaugewidget.h"
#include "gaugeprobe.h"
#include "recordingpaintdevice.h"

#include <QPainter>
#include <QPointer>
#include <QtTest>

#include <cmath>
#include <functional>

// Declares the two callable types as metatypes so QFETCH can carry them in data columns:
// rangeSetters receives a call to make on an item, and factories receives a function that builds
// an item on a gauge.
Q_DECLARE_METATYPE(std::function<void(GaugeScaleItem *)>)
Q_DECLARE_METATYPE(std::function<GaugeItem *(GaugeWidget *)>)

namespace {

// Draws nothing itself; lets the tests reach the base class operations.
class PlainItem : public GaugeScaleItem
{
public:
    using GaugeScaleItem::GaugeScaleItem;
    // Calling squareRect during draw makes each paint pass measure the host's square and store it
    // for lastRect; draws counts the passes.
    void draw(QPainter *) override { squareRect(); ++draws; }
    int draws = 0;
};

// Uses an absolute difference and an inclusive bound, so values exactly the tolerance apart still
// count as equal.
bool fuzzyEqual(double a, double b, double tolerance = 1e-4)
{
    return std::fabs(a - b) <= tolerance;
}

} // namespace

// Each private slot runs as one Qt Test function, and a slot ending in _data fills the rows for
// the slot of the same name.
class TestGaugeKit : public QObject
{
    Q_OBJECT

private slots:
    void squareRect_data();
    void squareRect();
    void lastRectStartsEmpty();
    void insetRect();
    void radiusPercentIsClamped_data();
    void radiusPercentIsClamped();
    void pointAtAngle_data();
    void pointAtAngle();
    void wideRange();
    void rangeSetters_data();
    void rangeSetters();
    void angleForValue_data();
    void angleForValue();
    void equalBoundsDrawAtStartAngle();
    void factories_data();
    void factories();
    void factoryColours();
    void paintsItemsBackToFront();
    void takeItem();
    void emptyGaugePaintsNothing();
    void itemWithoutHostDrawsNothing();
    void adoptedItemOutlivesItsFirstWidget();
    void itemDeletedElsewhereLeavesTheDrawingOrder();
};

void TestGaugeKit::squareRect_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRectF>("expected");
    // The square's side is the shorter of width and height, so 200x100 gives 100. These rows fix
    // the exact offsets, including the half-pixel offset for the odd 101 size.
    QTest::newRow("200x100") << QSize(200, 100) << QRectF(49, -1, 100, 100);
    QTest::newRow("101x101") << QSize(101, 101) << QRectF(-0.5, -0.5, 101, 101);
    QTest::newRow("100x200") << QSize(100, 200) << QRectF(-1, 49, 100, 100);
    QTest::newRow("250x250") << QSize(250, 250) << QRectF(-1, -1, 250, 250);
    // 30x30 is the widget's minimum size, checked in lastRectStartsEmpty, so this row measures at
    // the smallest size the widget accepts.
    QTest::newRow("minimum 30x30") << QSize(30, 30) << QRectF(-1, -1, 30, 30);
}

void TestGaugeKit::squareRect()
{
    QFETCH(QSize, size);
    QFETCH(QRectF, expected);
    GaugeWidget gauge;
    gauge.resize(size);
    // Confirms the widget really took the requested size, so the expected square is measured
    // against that size.
    QCOMPARE(gauge.size(), size);
    PlainItem item(&gauge);
    QCOMPARE(item.squareRect(), expected);
    // squareRect stores its result, so lastRect returns the same rect straight after a measure.
    QCOMPARE(item.lastRect(), expected);

    // Nothing is cached: a resized gauge gets its new square at the next measure.
    gauge.resize(size * 2);
    // Doubling the size must produce a different square on the next call, which shows the measure
    // reads the widget's current size.
    QVERIFY(item.squareRect() != expected);
}

void TestGaugeKit::lastRectStartsEmpty()
{
    GaugeWidget gauge;
    PlainItem item(&gauge);
    // Before any measure, lastRect is the zero rect.
    QCOMPARE(item.lastRect(), QRectF(0, 0, 0, 0));
    QCOMPARE(gauge.minimumSize(), QSize(30, 30));
}

void TestGaugeKit::insetRect()
{
    GaugeWidget gauge;
    gauge.resize(250, 250);
    PlainItem item(&gauge);
    item.squareRect();
    // insetRect(p) is a square p percent the side of the last square, about the same centre: 50%
    // of 250 is 125, and the centre of (-1,-1,250,250) is 124, so 124 - 62.5 = 61.5.
    QCOMPARE(item.insetRect(50), QRectF(61.5, 61.5, 125, 125));
    // At 100% the inset is the last square itself.
    QCOMPARE(item.insetRect(100), QRectF(-1, -1, 250, 250));
    QCOMPARE(item.insetRect(0).size(), QSizeF(0, 0));
    QCOMPARE(item.insetRect(0).center(), item.lastRect().center());
    // radiusOf is half the shorter side, so 30 by 101 gives 15.
    QCOMPARE(GaugeItem::radiusOf(QRectF(0, 0, 30, 101)), 15.0f);
}

void TestGaugeKit::radiusPercentIsClamped_data()
{
    QTest::addColumn<float>("given");
    QTest::addColumn<float>("stored");
    // Radius percentages are clamped to 0..100, so 150 is stored as 100 and -5 as 0; values inside
    // the range are kept exactly.
    QTest::newRow("150") << 150.0f << 100.0f;
    QTest::newRow("-5") << -5.0f << 0.0f;
    QTest::newRow("100") << 100.0f << 100.0f;
    QTest::newRow("0") << 0.0f << 0.0f;
    QTest::newRow("42.5") << 42.5f << 42.5f;
}

void TestGaugeKit::radiusPercentIsClamped()
{
    QFETCH(float, given);
    QFETCH(float, stored);
    GaugeWidget gauge;
    PlainItem item(&gauge);
    item.setRadiusPercent(given);
    QCOMPARE(item.radiusPercent(), stored);
    // The factory's radius argument goes through the same clamp as setRadiusPercent.
    QCOMPARE(gauge.createNeedle(given)->radiusPercent(), stored);

    GaugeWidget other;
    auto *adopted = new PlainItem;
    // insertItem clamps the percentage it is given as well. It also makes the item a child of
    // other (see adoptedItemOutlivesItsFirstWidget), which then deletes it.
    other.insertItem(adopted, given);
    QCOMPARE(adopted->radiusPercent(), stored);
}

void TestGaugeKit::pointAtAngle_data()
{
    QTest::addColumn<float>("angle");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<float>("angleBack");
    const QRectF square(0, 0, 100, 100);
    // 0 degrees points left, 90 up, 180 right and 270 down. angleOfPoint reports in -180..180, so
    // 270 comes back as -90.
    QTest::newRow("90 up") << 90.0f << square << QPointF(50, 0) << 90.0f;
    QTest::newRow("270 down") << 270.0f << square << QPointF(50, 100) << -90.0f;
    QTest::newRow("0 left") << 0.0f << square << QPointF(0, 50) << 0.0f;
    QTest::newRow("180 right") << 180.0f << square << QPointF(100, 50) << 180.0f;
    QTest::newRow("-45 lower left") << -45.0f << square
                                    << QPointF(50 - 50 * M_SQRT1_2, 50 + 50 * M_SQRT1_2) << -45.0f;
    // A wide rect: the circle inscribed is that of the shorter side, about the rect's centre.
    QTest::newRow("wide rect 90") << 90.0f << QRectF(10, 20, 200, 100) << QPointF(110, 20) << 90.0f;
}

void TestGaugeKit::pointAtAngle()
{
    QFETCH(float, angle);
    QFETCH(QRectF, rect);
    QFETCH(QPointF, point);
    QFETCH(float, angleBack);
    const QPointF got = GaugeItem::pointAtAngle(angle, rect);
    QVERIFY2(fuzzyEqual(got.x(), point.x()) && fuzzyEqual(got.y(), point.y()),
             qPrintable(QString("got (%1, %2)").arg(got.x()).arg(got.y())));
    // Angles a whole turn apart are the same angle (180 and -180).
    const float back = GaugeItem::angleOfPoint(got, rect);
    // Divides the difference by 360 to count whole turns, so 180 against -180 gives 1 turn and is
    // accepted.
    const double turns = (back - angleBack) / 360.0;
    QVERIFY2(fuzzyEqual(turns, std::round(turns), 1e-5), qPrintable(QString("got %1").arg(back)));
    // angleOfPoint stays within -180..180 inclusive.
    QVERIFY(back >= -180 && back <= 180);
}

void TestGaugeKit::wideRange()
{
    // wideRange starts false. setScaleRange sets it once the span reaches 240: 239.9 does not, 240
    // does.
    PlainItem item;
    QVERIFY(!item.wideRange());
    item.setScaleRange(0, 239.9f);
    QVERIFY(!item.wideRange());
    item.setScaleRange(0, 240);
    QVERIFY(item.wideRange());
    item.setScaleRange(0, 100);
    // Narrowing the range to 0..100 afterwards does not clear the flag.
    QVERIFY(item.wideRange());
    QCOMPARE(item.scaleMax(), 100.0f);
    // The single-bound setters do not set it.
    PlainItem other;
    other.setScaleMaximum(1000);
    // setScaleMaximum leaves the flag unset even for a span of 1000.
    QVERIFY(!other.wideRange());
}

void TestGaugeKit::rangeSetters_data()
{
    using Call = std::function<void(GaugeScaleItem *)>;
    QTest::addColumn<Call>("call");
    // Holds the GaugeItem::Error value each call must throw; the other columns give the bounds
    // expected afterwards.
    QTest::addColumn<int>("error"); // -1: accepted
    QTest::addColumn<float>("scaleMin");
    QTest::addColumn<float>("scaleMax");
    QTest::addColumn<float>("angleMin");
    QTest::addColumn<float>("angleMax");

    const int none = -1;
    const int value = GaugeItem::ValueRangeError;
    const int angle = GaugeItem::AngleRangeError;
    const float nan = std::nanf("");

    // Every rejected call throws and leaves the defaults 0..100 and -45..225 as they were. Empty,
    // reversed and NaN scale ranges all throw ValueRangeError.
    QTest::newRow("scale range 5..5") << Call([](GaugeScaleItem *i) { i->setScaleRange(5, 5); })
                                      << value << 0.f << 100.f << -45.f << 225.f;
    QTest::newRow("scale range 10..0") << Call([](GaugeScaleItem *i) { i->setScaleRange(10, 0); })
                                       << value << 0.f << 100.f << -45.f << 225.f;
    QTest::newRow("scale range 0..NaN") << Call([nan](GaugeScaleItem *i) { i->setScaleRange(0, nan); })
                                        << value << 0.f << 100.f << -45.f << 225.f;
    QTest::newRow("scale range 2..50") << Call([](GaugeScaleItem *i) { i->setScaleRange(2, 50); })
                                       << none << 2.f << 50.f << -45.f << 225.f;
    // setArcRange reports a bad pair as ValueRangeError, while the single arc setters further down
    // throw AngleRangeError.
    QTest::newRow("arc range 10..0") << Call([](GaugeScaleItem *i) { i->setArcRange(10, 0); })
                                     << value << 0.f << 100.f << -45.f << 225.f;
    QTest::newRow("arc range 0..0") << Call([](GaugeScaleItem *i) { i->setArcRange(0, 0); })
                                    << value << 0.f << 100.f << -45.f << 225.f;
    QTest::newRow("arc range 0..180") << Call([](GaugeScaleItem *i) { i->setArcRange(0, 180); })
                                      << none << 0.f << 100.f << 0.f << 180.f;
    // The single-bound setters accept a bound equal to the other one, which leaves an empty span.
    QTest::newRow("minimum = scaleMax") << Call([](GaugeScaleItem *i) { i->setScaleMinimum(i->scaleMax()); })
                                        << none << 100.f << 100.f << -45.f << 225.f;
    QTest::newRow("minimum above scaleMax") << Call([](GaugeScaleItem *i) { i->setScaleMinimum(100.5f); })
                                            << value << 0.f << 100.f << -45.f << 225.f;
    QTest::newRow("minimum NaN") << Call([nan](GaugeScaleItem *i) { i->setScaleMinimum(nan); })
                                 << value << 0.f << 100.f << -45.f << 225.f;
    QTest::newRow("maximum = scaleMin") << Call([](GaugeScaleItem *i) { i->setScaleMaximum(i->scaleMin()); })
                                        << none << 0.f << 0.f << -45.f << 225.f;
    QTest::newRow("maximum below scaleMin") << Call([](GaugeScaleItem *i) { i->setScaleMaximum(-1); })
                                            << value << 0.f << 100.f << -45.f << 225.f;
    QTest::newRow("arc start = angleMax") << Call([](GaugeScaleItem *i) { i->setArcStart(i->angleMax()); })
                                          << none << 0.f << 100.f << 225.f << 225.f;
    // One degree past angleMax is rejected, and the arc keeps its old bounds.
    QTest::newRow("arc start angleMax + 1") << Call([](GaugeScaleItem *i) { i->setArcStart(i->angleMax() + 1); })
                                            << angle << 0.f << 100.f << -45.f << 225.f;
    QTest::newRow("arc end = angleMin") << Call([](GaugeScaleItem *i) { i->setArcEnd(i->angleMin()); })
                                        << none << 0.f << 100.f << -45.f << -45.f;
    QTest::newRow("arc end below angleMin") << Call([](GaugeScaleItem *i) { i->setArcEnd(-46); })
                                            << angle << 0.f << 100.f << -45.f << 225.f;
}

void TestGaugeKit::rangeSetters()
{
    using Call = std::function<void(GaugeScaleItem *)>;
    QFETCH(Call, call);
    QFETCH(int, error);
    QFETCH(float, scaleMin);
    QFETCH(float, scaleMax);
    QFETCH(float, angleMin);
    QFETCH(float, angleMax);

    PlainItem item;
    // thrown stays -1 when the call returns normally, which matches the none column.
    int thrown = -1;
    try {
        call(&item);
    } catch (GaugeItem::Error e) {
        thrown = e;
    }
    QCOMPARE(thrown, error);
    QCOMPARE(item.scaleMin(), scaleMin);
    QCOMPARE(item.scaleMax(), scaleMax);
    QCOMPARE(item.angleMin(), angleMin);
    QCOMPARE(item.angleMax(), angleMax);
    // No row sets wideRange; the widest accepted span, 2..50, is well below 240.
    QVERIFY(!item.wideRange());
}

void TestGaugeKit::angleForValue_data()
{
    QTest::addColumn<float>("scaleMin");
    QTest::addColumn<float>("scaleMax");
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("angle");
    // The defaults map 0..100 onto -45..225, a 270 degree sweep: angle = -45 + (v - min) / (max -
    // min) * 270, so 50 gives -45 + 135 = 90.
    QTest::newRow("0 on defaults") << 0.f << 100.f << 0.f << -45.f;
    QTest::newRow("50 on defaults") << 0.f << 100.f << 50.f << 90.f;
    QTest::newRow("100 on defaults") << 0.f << 100.f << 100.f << 225.f;
    // Values are not clamped: 150 gives -45 + 405 = 360, and -10 gives -45 - 27 = -72.
    QTest::newRow("not clamped above") << 0.f << 100.f << 150.f << 360.f;
    QTest::newRow("not clamped below") << 0.f << 100.f << -10.f << -72.f;
    QTest::newRow("500 on 0..1000") << 0.f << 1000.f << 500.f << 90.f;
    // Only the position within the span counts: 70 on 20..120 is halfway, so it maps to 90 like 50
    // on 0..100.
    QTest::newRow("offset scale") << 20.f << 120.f << 70.f << 90.f;
}

void TestGaugeKit::angleForValue()
{
    QFETCH(float, scaleMin);
    QFETCH(float, scaleMax);
    QFETCH(float, value);
    QFETCH(float, angle);
    PlainItem item;
    item.setScaleRange(scaleMin, scaleMax);
    QVERIFY(fuzzyEqual(item.angleForValue(value), angle, 1e-3));
}

void TestGaugeKit::equalBoundsDrawAtStartAngle()
{
    // Equal bounds are accepted by the single-bound setters; nothing divides by the empty span and
    // every value lies at the start angle.
    PlainItem item;
    // Raising the minimum to the default maximum leaves an empty span at 100..100.
    item.setScaleMinimum(100);
    QCOMPARE(item.angleForValue(0), -45.f);
    QCOMPARE(item.angleForValue(100), -45.f);
    QCOMPARE(item.angleForValue(1e6f), -45.f);

    GaugeWidget gauge;
    gauge.resize(250, 250);
    // The ticks, band and needle each get an empty span through a single-bound setter, so each
    // draws with no sweep.
    auto *ticks = gauge.createTicks(90);
    auto *band = gauge.createColorBand(50);
    auto *needle = gauge.createNeedle(60);
    ticks->setScaleMinimum(100);
    band->setScaleMaximum(0);
    needle->setScaleMaximum(0);
    needle->setValue(5);
    RecordingPaintDevice device(gauge.size());
    device.renderWidget(&gauge);

    const QVector<QLineF> lines = device.lines();
    // The ticks on an empty span draw exactly one line, at the start angle.
    QCOMPARE(lines.size(), 1);
    QVERIFY(fuzzyEqual(GaugeItem::angleOfPoint(lines.first().p1(), ticks->lastRect()), -45, 1e-3));

    // Every band has no sweep: its arc starts and ends at -45.
    const QVector<QPainterPath> paths = device.paths();
    // The recording holds three paths, and each must start and end at the band's -45 degree point
    // on its 50% inset.
    QCOMPARE(paths.size(), 3);
    const QPointF start = GaugeItem::pointAtAngle(-45, band->insetRect(50));
    for (const QPainterPath &path : paths) {
        QVERIFY(QLineF(path.pointAtPercent(0), start).length() < 1e-3);
        QVERIFY(QLineF(path.pointAtPercent(1), start).length() < 1e-3);
    }

    const QVector<RecordingPaintDevice::Op> needles = device.ops(RecordingPaintDevice::Op::Polygon);
    QCOMPARE(needles.size(), 1);
    QCOMPARE(needle->value(), 0.f);
    // The first point of the default feather shape is its tip. Mapped through the recorded
    // transform, it must lie at -45 degrees.
    const QPointF tip = needles.first().transform.map(needle->shape().first());
    QVERIFY(fuzzyEqual(GaugeItem::angleOfPoint(tip, needle->lastRect()), -45, 1e-3));
}

void TestGaugeKit::factories_data()
{
    using Make = std::function<GaugeItem *(GaugeWidget *)>;
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("scaleItem");
    // Each row pairs a factory with the class it must build and whether that class derives from
    // GaugeScaleItem.
    QTest::newRow("background") << Make([](GaugeWidget *g) -> GaugeItem * { return g->createBackground(99); })
                                << "GaugeBackgroundItem" << false;
    QTest::newRow("glass") << Make([](GaugeWidget *g) -> GaugeItem * { return g->createGlass(99); })
                           << "GaugeGlassItem" << false;
    QTest::newRow("label") << Make([](GaugeWidget *g) -> GaugeItem * { return g->createLabel(99); })
                           << "GaugeLabelItem" << false;
    QTest::newRow("arc") << Make([](GaugeWidget *g) -> GaugeItem * { return g->createArc(99); })
                         << "GaugeArcItem" << true;
    QTest::newRow("colour band") << Make([](GaugeWidget *g) -> GaugeItem * { return g->createColorBand(99); })
                                 << "GaugeColorBand" << true;
    QTest::newRow("ticks") << Make([](GaugeWidget *g) -> GaugeItem * { return g->createTicks(99); })
                           << "GaugeDegreesItem" << true;
    QTest::newRow("value labels") << Make([](GaugeWidget *g) -> GaugeItem * { return g->createValueLabels(99); })
                                  << "GaugeValuesItem" << true;
    QTest::newRow("needle") << Make([](GaugeWidget *g) -> GaugeItem * { return g->createNeedle(99); })
                            << "GaugeNeedleItem" << true;
    QTest::newRow("attitude meter") << Make([](GaugeWidget *g) -> GaugeItem * { return g->createAttitudeMeter(99); })
                                    << "GaugeAttitudeMeter" << false;
}

void TestGaugeKit::factories()
{
    using Make = std::function<GaugeItem *(GaugeWidget *)>;
    QFETCH(Make, make);
    QFETCH(QString, className);
    QFETCH(bool, scaleItem);

    QPointer<GaugeItem> item;
    {
        GaugeWidget gauge;
        // An arc is made first so the new item lands second, showing that factories append to
        // itemList.
        gauge.createArc(10);
        item = make(&gauge);
        QVERIFY(item);
        QCOMPARE(QString(item->metaObject()->className()), className);
        QVERIFY(item->inherits(qPrintable(className)));
        QCOMPARE(item->inherits("GaugeScaleItem"), scaleItem);
        QVERIFY(item->inherits("GaugeItem"));
        // Each factory makes the gauge both the QObject parent and the host widget.
        QCOMPARE(item->parent(), &gauge);
        QCOMPARE(item->hostWidget(), &gauge);
        QCOMPARE(item->radiusPercent(), 99.f);
        // Every factory row expects itemKind 50.
        QCOMPARE(item->itemKind(), 50);
        QCOMPARE(gauge.itemList().size(), 2);
        QCOMPARE(gauge.itemList().last(), item.data());
    }
    // The QPointer clears because destroying the gauge deleted its child item.
    QVERIFY(!item); // deleted with its gauge
}

void TestGaugeKit::factoryColours()
{
    GaugeWidget gauge;
    // Factories give the coloured items white, except the needle, which they make black.
    QCOMPARE(gauge.createLabel(50)->color(), QColor(Qt::white));
    QCOMPARE(gauge.createArc(50)->color(), QColor(Qt::white));
    QCOMPARE(gauge.createTicks(50)->color(), QColor(Qt::white));
    QCOMPARE(gauge.createValueLabels(50)->color(), QColor(Qt::white));
    QCOMPARE(gauge.createNeedle(50)->color(), QColor(Qt::black));
    // Made directly, the coloured items start black.
    QCOMPARE(GaugeLabelItem().color(), QColor(Qt::black));
    QCOMPARE(GaugeArcItem().color(), QColor(Qt::black));
    QCOMPARE(GaugeDegreesItem().color(), QColor(Qt::black));
    QCOMPARE(GaugeValuesItem().color(), QColor(Qt::black));
}

void TestGaugeKit::paintsItemsBackToFront()
{
    GaugeWidget gauge;
    gauge.resize(250, 250);
    // Five items in creation order: each one's first recorded op must come in the same order, so
    // items paint in itemList order.
    gauge.createBackground(99);                        // ellipse
    gauge.createTicks(65)->setScaleRange(0, 5);        // one line
    auto *label = gauge.createLabel(70);               // text
    label->setText("unit", false);
    gauge.createNeedle(60);                            // polygon
    gauge.createBackground(7);                         // ellipse

    RecordingPaintDevice device(gauge.size());
    device.renderWidget(&gauge);
    QVector<RecordingPaintDevice::Op::Kind> kinds;
    for (const RecordingPaintDevice::Op &op : device.ops())
        kinds.append(op.kind);
    using Op = RecordingPaintDevice::Op;
    QCOMPARE(kinds, (QVector<Op::Kind>{ Op::Ellipse, Op::Line, Op::Text, Op::Polygon, Op::Ellipse }));
    // The last ellipse is 7% of the 250 pixel square, 17.5 wide.
    QCOMPARE(device.ellipses().last().width(), 250 * 0.07);
    // The widget fills nothing of its own, and paints with antialiasing.
    QVERIFY(device.ops(Op::Rect).isEmpty());
}

void TestGaugeKit::takeItem()
{
    QPointer<GaugeNeedleItem> needle;
    {
        GaugeWidget gauge;
        gauge.resize(100, 100);
        auto *ticks = gauge.createTicks(90);
        needle = gauge.createNeedle(60);
        PlainItem stranger;
        // Taking an item that is not listed leaves the list unchanged.
        gauge.takeItem(&stranger);
        QCOMPARE(gauge.itemList(), (QList<GaugeItem *>{ ticks, needle }));

        // insertItem does not check for duplicates, so the needle is listed twice.
        gauge.insertItem(needle, 60); // now listed twice
        QCOMPARE(gauge.itemList().size(), 3);
        gauge.takeItem(needle);
        // A single takeItem removes every listing of the needle.
        QCOMPARE(gauge.itemList(), QList<GaugeItem *>{ ticks });
        QCOMPARE(needle->parent(), &gauge);

        RecordingPaintDevice device(gauge.size());
        device.renderWidget(&gauge);
        QVERIFY(device.polygons().isEmpty());
        // With the needle taken there is no polygon; the ticks on the default 0..100 range draw 11
        // lines.
        QCOMPARE(device.lines().size(), 11);
    }
    QVERIFY(!needle); // still deleted with the widget
}

void TestGaugeKit::emptyGaugePaintsNothing()
{
    GaugeWidget gauge;
    gauge.resize(200, 200);
    RecordingPaintDevice device(gauge.size());
    device.renderWidget(&gauge);
    // A gauge with no items records no ops at all.
    QVERIFY(device.ops().isEmpty());
}

void TestGaugeKit::itemWithoutHostDrawsNothing()
{
    // The needle's parent is a plain QObject and the other items have none, so none has a host
    // widget.
    QObject notAWidget;
    QList<GaugeItem *> items;
    GaugeNeedleItem needle(&notAWidget);
    GaugeAttitudeMeter meter;
    GaugeBackgroundItem background;
    GaugeGlassItem glass;
    GaugeLabelItem label;
    GaugeArcItem arc;
    GaugeColorBand band;
    GaugeDegreesItem ticks;
    GaugeValuesItem values;
    items << &needle << &meter << &background << &glass << &label << &arc << &band << &ticks << &values;

    RecordingPaintDevice device(QSize(100, 100));
    QPainter painter(&device);
    for (GaugeItem *item : items) {
        QVERIFY(!item->hostWidget());
        // With no host, requestRepaint has nowhere to go and must not fail.
        item->requestRepaint(); // does nothing
        item->setRadiusPercent(50);
        item->draw(&painter);
        // With no host, squareRect returns a null rect and lastRect stays empty.
        QCOMPARE(item->squareRect(), QRectF());
        QVERIFY(item->lastRect().isEmpty());
    }
    painter.end();
    // None of the nine items drew anything without a host.
    QVERIFY(device.ops().isEmpty());
}

void TestGaugeKit::adoptedItemOutlivesItsFirstWidget()
{
    GaugeWidget second;
    second.resize(120, 120);
    {
        GaugeWidget first;
        first.resize(300, 300);
        auto *needle = new GaugeNeedleItem(&first);
        // insertItem makes second the parent, but the needle keeps first as its host.
        second.insertItem(needle, 60);
        QCOMPARE(needle->parent(), &second);
        QCOMPARE(needle->hostWidget(), &first); // keeps the widget it was made for
        RecordingPaintDevice device(second.size());
        device.renderWidget(&second);
        QCOMPARE(device.polygons().size(), 1);
        // The needle paints into second but measures first's 300x300 square.
        QCOMPARE(needle->lastRect(), QRectF(-1, -1, 300, 300)); // measured on the first widget
    }
    // The first widget is gone: the adopted needle has no host, measures an empty square and
    // draws nothing, and its repaint requests go nowhere.
    GaugeNeedleItem *needle = qobject_cast<GaugeNeedleItem *>(second.itemList().value(0));
    QVERIFY(needle);
    QVERIFY(!needle->hostWidget());
    needle->setValue(10);
    RecordingPaintDevice device(second.size());
    device.renderWidget(&second);
    QVERIFY(device.ops().isEmpty());
    // The hostless draw stores an empty square.
    QVERIFY(needle->lastRect().isEmpty());
}

void TestGaugeKit::itemDeletedElsewhereLeavesTheDrawingOrder()
{
    GaugeWidget first;
    first.resize(100, 100);
    auto *needle = first.createNeedle(60);
    {
        GaugeWidget second;
        // second becomes the needle's parent, so destroying second deletes the needle while first
        // still lists it.
        second.insertItem(needle, 60); // now a child of the second widget, still listed by the first
    }
    // first drops the deleted needle from its list, so the next paint does not reach it.
    QVERIFY(first.itemList().isEmpty());
    RecordingPaintDevice device(first.size());
    device.renderWidget(&first);
    QVERIFY(device.ops().isEmpty());
}

QTEST_MAIN(TestGaugeKit)
#include "tst_gaugekit.moc"
