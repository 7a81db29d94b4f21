// The gauge needle: clamping, its value label, its shapes and where it points.

#include "gauge/gaugebackgrounditem.h"
#include "gauge/gaugelabelitem.h"
#include "gauge/gaugeneedleitem.h"
#include "gauge/gaugewidget.h"
#include "gaugeprobe.h"
#include "recordingpaintdevice.h"

#include <QLinearGradient>
#include <QPainter>
#include <QtTest>

#include <cmath>

using Op = RecordingPaintDevice::Op;
using Shape = GaugeNeedleItem::NeedleShape;
// Declares the shape enum as a metatype so it can fill a data column in shapes_data.
Q_DECLARE_METATYPE(GaugeNeedleItem::NeedleShape)

namespace {

// Compares point by point in order, so the same corners listed in another order do not match.
bool samePolygon(const QPolygonF &a, const QPolygonF &b, double tolerance = 1e-4)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (QLineF(a.at(i), b.at(i)).length() > tolerance)
            return false;
    }
    return true;
}

// Builds the point list printed when a shape comparison fails.
QString describe(const QPolygonF &polygon)
{
    QStringList points;
    for (const QPointF &p : polygon)
        points << QString("(%1, %2)").arg(p.x()).arg(p.y());
    return points.join(' ');
}

} // namespace

class TestGaugeNeedle : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void setValue_data();
    void setValue();
    void setValueWithoutLabel();
    void labelDeletedBeforeTheNeedle();
    void shapes_data();
    void shapes();
    void unknownShapeDrawsNothing();
    void unknownShapeRedrawsTheLastPolygon();
    void pointsAtItsValue_data();
    void pointsAtItsValue();
};

void TestGaugeNeedle::defaults()
{
    GaugeNeedleItem needle;
    // A directly made needle starts at radius 50, value 0, black, feather shape, with no label and
    // an empty shape until drawn.
    QCOMPARE(needle.radiusPercent(), 50.f);
    QCOMPARE(needle.value(), 0.f);
    QCOMPARE(needle.labelValue(), 0.0);
    QCOMPARE(needle.color(), QColor(Qt::black));
    QCOMPARE(needle.shapeKind(), GaugeNeedleItem::FeatherShape);
    QVERIFY(!needle.valueLabel());
    QVERIFY(needle.caption().isEmpty());
    QVERIFY(needle.shape().isEmpty());
    needle.setCaption("caption");
    QCOMPARE(needle.caption(), QString("caption"));
}

void TestGaugeNeedle::setValue_data()
{
    QTest::addColumn<float>("scaleMax");
    QTest::addColumn<float>("given");
    QTest::addColumn<float>("value");
    QTest::addColumn<double>("labelValue");
    QTest::addColumn<QString>("text");

    // labelValue is the value divided by 10, and the label shows it with one decimal: 37 gives
    // 3.7. Values outside the scale range are clamped first.
    QTest::newRow("37 shows 3.7") << 50.f << 37.f << 37.f << 3.7 << "3.7";
    QTest::newRow("-3 clamps to 0") << 50.f << -3.f << 0.f << 0.0 << "0.0";
    QTest::newRow("60 on 0..50 clamps to 50") << 50.f << 60.f << 50.f << 5.0 << "5.0";
    QTest::newRow("1000 on 0..1000") << 1000.f << 1000.f << 1000.f << 100.0 << "100.0";
    QTest::newRow("537 on 0..1000") << 1000.f << 537.f << 537.f << 53.7 << "53.7";
    // The value is rounded to one decimal before the division, the shown number again after it.
    QTest::newRow("12.34") << 100.f << 12.34f << 12.34f << 1.23 << "1.2";
    // NaN is treated as the bottom of the scale and gives 0.
    QTest::newRow("NaN goes to the bottom") << 100.f << std::nanf("") << 0.f << 0.0 << "0.0";
}

void TestGaugeNeedle::setValue()
{
    QFETCH(float, scaleMax);
    QFETCH(float, given);
    QFETCH(float, value);
    QFETCH(double, labelValue);
    QFETCH(QString, text);

    GaugeWidget gauge;
    auto *label = gauge.createLabel(40);
    label->setText("0.0", true);
    auto *needle = gauge.createNeedle(60);
    needle->setValueLabel(label);
    QCOMPARE(needle->valueLabel(), label);
    needle->setScaleRange(0, scaleMax);
    needle->setValue(given);
    QCOMPARE(needle->value(), value);
    QCOMPARE(label->text(), text);
    QCOMPARE(needle->labelValue(), labelValue);
}

void TestGaugeNeedle::setValueWithoutLabel()
{
    GaugeWidget gauge;
    auto *label = gauge.createLabel(40);
    auto *needle = gauge.createNeedle(60);
    needle->setValue(42);
    QCOMPARE(needle->value(), 42.f);
    QCOMPARE(needle->labelValue(), 0.0);
    // Without setValueLabel the label keeps its "%" text from createLabel, and labelValue stays 0.
    QCOMPARE(label->text(), QString("%"));
}

void TestGaugeNeedle::labelDeletedBeforeTheNeedle()
{
    GaugeWidget gauge;
    auto *label = gauge.createLabel(40);
    auto *needle = gauge.createNeedle(60);
    needle->setValueLabel(label);
    delete label;
    // Deleting the label clears the needle's hold on it, so the later setValue still sets the
    // value with no label to update.
    QVERIFY(!needle->valueLabel());
    needle->setValue(37);
    QCOMPARE(needle->value(), 37.f);
}

void TestGaugeNeedle::shapes_data()
{
    QTest::addColumn<Shape>("kind");
    // Each unit polygon is the shape for radius 1; the test scales it by the measured r.
    QTest::addColumn<QPolygonF>("unit"); // the shape for r = 1
    QTest::addColumn<bool>("gradient");
    QTest::newRow("diamond") << GaugeNeedleItem::DiamondShape
                             << QPolygonF({ { 0, 0 }, { -1.0 / 20, 1.0 / 20 }, { 0, 1 }, { 1.0 / 20, 1.0 / 20 } })
                             << false;
    QTest::newRow("triangle") << GaugeNeedleItem::TriangleShape
                              << QPolygonF({ { 0, 1 }, { -1.0 / 40, 0 }, { 1.0 / 40, 0 } }) << false;
    QTest::newRow("feather") << GaugeNeedleItem::FeatherShape
                             << QPolygonF({ { 0, 1 }, { -1.0 / 40, 0 }, { -1.0 / 15, -1.0 / 5 },
                                            { 1.0 / 15, -1.0 / 5 }, { 1.0 / 40, 0 } })
                             << false;
    QTest::newRow("attitude") << GaugeNeedleItem::AttitudeShape
                              << QPolygonF({ { 0, 1 }, { -1.0 / 20, 0.85 }, { 1.0 / 20, 0.85 } }) << false;
    QTest::newRow("compass") << GaugeNeedleItem::CompassShape
                             << QPolygonF({ { 0, 1 }, { -1.0 / 15, 0 }, { 0, -1 }, { 1.0 / 15, 0 } }) << true;
}

void TestGaugeNeedle::shapes()
{
    QFETCH(Shape, kind);
    QFETCH(QPolygonF, unit);
    QFETCH(bool, gradient);

    GaugeWidget gauge;
    gauge.resize(250, 250);
    auto *needle = gauge.createNeedle(60);
    needle->setColor(Qt::white);
    needle->setShapeKind(kind);
    needle->setValue(30);
    gauge.createBackground(7); // drawn after the needle: the needle restores the painter

    RecordingPaintDevice device(gauge.size());
    device.renderWidget(&gauge);
    const QRectF rect = needle->insetRect(60);
    const float r = GaugeItem::radiusOf(rect);
    // The 60% inset of the 250 pixel square is 150 wide, so r is 75.
    QCOMPARE(r, 75.f);
    QPolygonF expected;
    for (const QPointF &p : unit)
        expected << p * r;
    QVERIFY2(samePolygon(needle->shape(), expected), qPrintable(describe(needle->shape())));

    const QVector<Op> polygons = device.ops(Op::Polygon);
    QCOMPARE(polygons.size(), 1);
    const Op &op = polygons.first();
    // The needle is drawn as a convex polygon with no outline pen.
    QVERIFY(op.convex);
    QCOMPARE(op.pen.style(), Qt::NoPen);
    // The shape is kept in the needle's own frame, centred on the origin. The recorded polygon is
    // that shape mapped through the rotation to the gauge's centre.
    QVERIFY(samePolygon(op.polygon, op.transform.map(needle->shape())));
    // In the needle's frame (0, r) is the point at the value's angle on the circle.
    const QPointF tip = op.transform.map(QPointF(0, r));
    QVERIFY(QLineF(tip, GaugeItem::pointAtAngle(needle->angleForValue(30), rect)).length() < 1e-3);
    QCOMPARE(op.transform.map(QPointF(0, 0)), rect.center());

    if (gradient) {
        QCOMPARE(op.brush.style(), Qt::LinearGradientPattern);
        const auto *g = static_cast<const QLinearGradient *>(op.brush.gradient());
        QCOMPARE(g->start(), needle->shape().at(0));
        QCOMPARE(g->finalStop(), needle->shape().at(1));
        // The compass gradient runs from shape point 0 to point 1, from red at 0.9 to blue at 1.0.
        QCOMPARE(g->stops(), (QGradientStops{ { 0.9, QColor(Qt::red) }, { 1.0, QColor(Qt::blue) } }));
    } else {
        QCOMPARE(op.brush.style(), Qt::SolidPattern);
        QCOMPARE(op.brush.color(), QColor(Qt::white));
    }

    const QVector<Op> after = device.ops(Op::Ellipse);
    QCOMPARE(after.size(), 1);
    QVERIFY(after.first().transform.isIdentity());
}

void TestGaugeNeedle::unknownShapeDrawsNothing()
{
    GaugeWidget gauge;
    gauge.resize(250, 250);
    auto *needle = gauge.createNeedle(60);
    // An unknown shape kind, set before any draw, gives no polygon, so nothing is drawn and the
    // shape stays empty.
    needle->setShapeKind(static_cast<Shape>(7));
    RecordingPaintDevice device(gauge.size());
    device.renderWidget(&gauge);
    QVERIFY(device.ops().isEmpty());
    QVERIFY(needle->shape().isEmpty());
}

void TestGaugeNeedle::unknownShapeRedrawsTheLastPolygon()
{
    GaugeWidget gauge;
    gauge.resize(250, 250);
    auto *needle = gauge.createNeedle(60);
    needle->setShapeKind(GaugeNeedleItem::TriangleShape);
    RecordingPaintDevice device(gauge.size());
    device.renderWidget(&gauge);
    const QPolygonF triangle = needle->shape();
    QCOMPARE(triangle.size(), 3);

    // After an unknown kind is set, the last polygon made is kept and drawn again, rotated to the
    // new value of 80.
    needle->setShapeKind(static_cast<Shape>(-1));
    needle->setValue(80);
    device.renderWidget(&gauge);
    QCOMPARE(needle->shape(), triangle);
    const QVector<Op> polygons = device.ops(Op::Polygon);
    QCOMPARE(polygons.size(), 1);
    QCOMPARE(polygons.first().polygon.size(), 3);
    // GaugeProbe reads back the value that the recorded polygon points at.
    QVERIFY(qAbs(GaugeProbe::needleValue(polygons.first(), needle) - 80) < 0.01);
}

void TestGaugeNeedle::pointsAtItsValue_data()
{
    QTest::addColumn<float>("scaleMax");
    QTest::addColumn<float>("given");
    QTest::addColumn<float>("shown");
    QTest::newRow("0 on 0..1000") << 1000.f << 0.f << 0.f;
    QTest::newRow("537 on 0..1000") << 1000.f << 537.f << 537.f;
    QTest::newRow("1000 on 0..1000") << 1000.f << 1000.f << 1000.f;
    // Values outside the range are clamped by setValue, so 1200 points at 1000 and -3 at 0.
    QTest::newRow("1200 on 0..1000: at the end") << 1000.f << 1200.f << 1000.f;
    QTest::newRow("-3 on 0..50: at the start") << 50.f << -3.f << 0.f;
    QTest::newRow("25 on 0..50: straight up") << 50.f << 25.f << 25.f;
}

void TestGaugeNeedle::pointsAtItsValue()
{
    QFETCH(float, scaleMax);
    QFETCH(float, given);
    QFETCH(float, shown);
    GaugeWidget gauge;
    // A non-square widget checks that the needle is measured on the shorter side's square.
    gauge.resize(230, 190);
    auto *needle = gauge.createNeedle(60);
    needle->setScaleRange(0, scaleMax);
    needle->setValue(given);
    RecordingPaintDevice device(gauge.size());
    device.renderWidget(&gauge);
    const QVector<Op> polygons = device.ops(Op::Polygon);
    QCOMPARE(polygons.size(), 1);
    // The tolerance grows with scaleMax, so the 0..1000 rows allow 0.01 and the 0..50 rows 0.0005.
    QVERIFY(qAbs(GaugeProbe::needleValue(polygons.first(), needle) - shown) < scaleMax * 1e-5);
}

QTEST_MAIN(TestGaugeNeedle)
#include "tst_gaugeneedle.moc"
