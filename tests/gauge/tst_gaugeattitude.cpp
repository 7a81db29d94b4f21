// The attitude meter item: pitch offsets, the horizon and its upright case, the pitch ladder and
// the fixed roll scale.

#include "gauge/gaugeattitudemeter.h"
#include "gauge/gaugewidget.h"
#include "recordingpaintdevice.h"

#include <QPainter>
#include <QtTest>

#include <cmath>

using Op = RecordingPaintDevice::Op;

namespace {

// Formats a rectangle for failure messages.
QString describe(const QRectF &r)
{
    return QString("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The tolerance is inclusive.
bool near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

// Builds a 250 x 250 gauge holding one attitude meter at 80, and paints it once into a recording
// device. The rect and r are read after painting; the pitch tests expect r to be 100 at this size.
struct Meter
{
    Meter(float roll, float pitch)
    {
        gauge.resize(250, 250);
        meter = gauge.createAttitudeMeter(80);
        meter->setRoll(roll);
        // The pitch is stored negated, as the defaults test shows with 12 read back as -12.
        meter->setPitch(pitch);
        // Painting comes after the angles are set, so the recorded operations reflect them.
        device.renderWidget(&gauge);
        rect = meter->insetRect(80);
        r = GaugeItem::radiusOf(rect);
    }
    GaugeWidget gauge;
    GaugeAttitudeMeter *meter = nullptr;
    RecordingPaintDevice device{ QSize(250, 250) };
    QRectF rect;
    float r = 0;

    // Sky and ground are the first two shapes drawn.
    QRectF sky() const { return device.paths().value(0).boundingRect(); }
    QRectF ground() const { return device.paths().value(1).boundingRect(); }
    // The first seven recorded lines are the pitch ladder. Index 3 is the zero line, which has no
    // length; the labels tie indices 0 to 2 and 4 to 6 to 30, 20, 10, 10, 20, 30.
    QVector<QLineF> ladder() const { return device.lines().mid(0, 7); }

    // The part of the disc that shows sky: the sky's shape less the ground drawn over it, found
    // by asking the recorded shapes about a grid of points over the disc (geometry, no pixels).
    double skyShare() const
    {
        QPainterPath sky, ground;
        for (const Op &op : device.ops(Op::Path)) {
            // Shapes are sorted by their gradient's first stop: blue means sky, (139, 119, 118)
            // means ground, and shapes without a gradient are skipped.
            const QGradient *gradient = op.brush.gradient();
            if (!gradient || gradient->stops().isEmpty())
                continue;
            const QColor first = gradient->stops().first().second;
            if (first.rgb() == QColor(Qt::blue).rgb())
                sky.addPath(op.path);
            else if (first == QColor(139, 119, 118))
                ground.addPath(op.path);
        }
        // Samples the centres of a 120 x 120 grid, 14400 points, over the item's square.
        const int n = 120;
        int inside = 0, skyPoints = 0;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                const QPointF p(rect.left() + (i + 0.5) * rect.width() / n,
                                rect.top() + (j + 0.5) * rect.height() / n);
                // Points beyond 0.98 r are skipped, keeping samples off the rim itself.
                if (QLineF(p, rect.center()).length() > 0.98 * r)
                    continue;
                ++inside;
                if (sky.contains(p) && !ground.contains(p))
                    ++skyPoints;
            }
        }
        // The count of points inside is never zero, because the cells near the centre lie within
        // 0.98 r.
        return double(skyPoints) / inside;
    }
};

} // namespace

class TestGaugeAttitude : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void pitchOffset_data();
    void pitchOffset();
    void horizonAtRollZero();
    void horizonFollowsPitch_data();
    void horizonFollowsPitch();
    void uprightHorizon_data();
    void uprightHorizon();
    void wholeTurnsChangeNothing_data();
    void wholeTurnsChangeNothing();
    void nonsenseAnglesStillDraw();
    void horizonOffTheDisc_data();
    void horizonOffTheDisc();
    void ladderTiltsWithRoll();
    void ladderLabels();
    void rollScale();
    void interceptAtZero_data();
    void interceptAtZero();
};

void TestGaugeAttitude::defaults()
{
    GaugeAttitudeMeter meter;
    QCOMPARE(meter.roll(), 0.f);
    QCOMPARE(meter.pitch(), 0.f);
    QCOMPARE(meter.radiusPercent(), 50.f);
    meter.setPitch(12);
    // setPitch stores the negated angle, while setRoll keeps its angle as given.
    QCOMPARE(meter.pitch(), -12.f);
    meter.setRoll(33);
    QCOMPARE(meter.roll(), 33.f);
}

void TestGaugeAttitude::pitchOffset_data()
{
    QTest::addColumn<float>("pitch");
    QTest::addColumn<double>("down"); // in units of r, the radius of the item's square
    // These rows give 0.0135 r per degree of climb and 0.015 r per degree of dive.
    QTest::newRow("10: 0.135 r down") << 10.f << 0.135;
    QTest::newRow("-10: 0.15 r up") << -10.f << -0.15;
    QTest::newRow("0: centred") << 0.f << 0.0;
    QTest::newRow("20: 0.27 r down") << 20.f << 0.27;
}

void TestGaugeAttitude::pitchOffset()
{
    QFETCH(float, pitch);
    QFETCH(double, down);
    const Meter m(0, pitch);
    QCOMPARE(m.r, 100.f);
    // pitchOffset is the negated drop: a pitch of 10 with r of 100 gives -13.5.
    QVERIFY(near(m.meter->pitchOffset(), -down * m.r, 1e-4));
    // The ladder's 0 line (of no length) sits at the shifted centre.
    const QLineF zero = m.ladder().at(3);
    QCOMPARE(zero.length(), 0.0);
    QVERIFY(near(zero.p1().x(), m.rect.center().x(), 1e-4));
    QVERIFY2(near(zero.p1().y(), m.rect.center().y() + down * m.r, 1e-4), qPrintable(QString::number(zero.p1().y())));
    // The 30 line above it, 30/70 r higher, 0.6 r long.
    const QLineF top = m.ladder().at(0);
    // Ladder rungs are spaced 10/70 r per 10 degrees, so the 30 line sits about 42.86 above the
    // zero line when r is 100.
    QVERIFY(near(top.p1().y(), zero.p1().y() - 30 * m.r / 70, 1e-3));
    QVERIFY(near(top.length(), 0.6 * m.r, 1e-3));
}

void TestGaugeAttitude::horizonAtRollZero()
{
    const Meter m(0, 0);
    QVERIFY2(near(m.meter->horizonAngle(m.rect), 0, 0.5), qPrintable(QString::number(m.meter->horizonAngle(m.rect))));
    const QRectF sky = m.sky();
    const QRectF ground = m.ground();
    // The sky chord covers the upper half of the disc, the ground chord the lower half.
    QVERIFY2(near(sky.top(), m.rect.top(), 0.5) && near(sky.bottom(), m.rect.center().y(), 1.5)
                     && near(sky.width(), m.rect.width(), 0.5),
             qPrintable(describe(sky)));
    QVERIFY2(near(ground.bottom(), m.rect.bottom(), 0.5) && near(ground.top(), m.rect.center().y(), 1.5)
                     && near(ground.width(), m.rect.width(), 0.5),
             qPrintable(describe(ground)));
    const QVector<Op> paths = m.device.ops(Op::Path);
    // The sky is filled with a gradient and drawn without an outline; the ground's gradient starts
    // at its brown-grey colour.
    QCOMPARE(paths.at(0).brush.style(), Qt::LinearGradientPattern);
    QCOMPARE(paths.at(1).brush.gradient()->stops().first().second, QColor(139, 119, 118));
    QCOMPARE(paths.at(0).pen.style(), Qt::NoPen);
}

void TestGaugeAttitude::horizonFollowsPitch_data()
{
    QTest::addColumn<float>("pitch");
    QTest::newRow("10") << 10.f;
    QTest::newRow("-10") << -10.f;
    QTest::newRow("30") << 30.f;
}

void TestGaugeAttitude::horizonFollowsPitch()
{
    QFETCH(float, pitch);
    const Meter m(0, pitch);
    // The horizon's y is the centre minus pitchOffset: a pitch of 10 with r of 100 puts it 13.5
    // below the centre.
    const double horizon = m.rect.center().y() - m.meter->pitchOffset();
    QVERIFY2(near(m.sky().bottom(), horizon, 2), qPrintable(describe(m.sky())));
    QVERIFY2(near(m.ground().top(), horizon, 2), qPrintable(describe(m.ground())));
}

void TestGaugeAttitude::uprightHorizon_data()
{
    QTest::addColumn<float>("roll");
    QTest::addColumn<float>("pitch");
    QTest::addColumn<bool>("skyOnTheRight");
    // Rolls of 90 and 450 put the sky on the right, while 270 and -90 put it on the left. Rolls
    // just off 90 must stay on the same side, and the horizon angle must stay finite near the
    // upright case.
    QTest::newRow("90") << 90.f << 0.f << true;
    QTest::newRow("270") << 270.f << 0.f << false;
    QTest::newRow("-90") << -90.f << 0.f << false;
    QTest::newRow("450") << 450.f << 0.f << true;
    QTest::newRow("90, pitch 10") << 90.f << 10.f << true;
    QTest::newRow("270, pitch -10") << 270.f << -10.f << false;
    QTest::newRow("just below 90") << 89.9999f << 0.f << true;
    QTest::newRow("just above 90") << 90.0001f << 0.f << true;
    QTest::newRow("just below 270") << 269.9999f << 0.f << false;
}

void TestGaugeAttitude::uprightHorizon()
{
    QFETCH(float, roll);
    QFETCH(float, pitch);
    QFETCH(bool, skyOnTheRight);
    const Meter m(roll, pitch);
    const float angle = m.meter->horizonAngle(m.rect);
    QVERIFY(std::isfinite(angle));
    // What shows is the disc split down the middle: sky on one side, ground on the other (the
    // ground is drawn over the sky).
    const QRectF sky = m.sky();
    const QRectF ground = m.ground();
    const double cx = m.rect.center().x();
    // The ground covers half the disc: full height, width r.
    QVERIFY2(near(ground.height(), m.rect.height(), 0.5) && near(ground.width(), m.r, 1.5),
             qPrintable("ground " + describe(ground)));
    // The ground's inner edge lies on the vertical line through the centre.
    QVERIFY2(skyOnTheRight ? near(ground.right(), cx, 1.5) : near(ground.left(), cx, 1.5),
             qPrintable("ground " + describe(ground)));
    QVERIFY2(skyOnTheRight ? near(sky.right(), m.rect.right(), 0.5) : near(sky.left(), m.rect.left(), 0.5),
             qPrintable("sky " + describe(sky)));
}

void TestGaugeAttitude::wholeTurnsChangeNothing_data()
{
    QTest::addColumn<float>("roll");
    QTest::addColumn<float>("same");
    // Each roll is compared with its equivalent after whole turns are removed: 300 minus 360 is
    // -60.
    QTest::newRow("300 as -60") << 300.f << -60.f;
    QTest::newRow("-120 as 240") << -120.f << 240.f;
    QTest::newRow("370 as 10") << 370.f << 10.f;
    QTest::newRow("-330 as 30") << -330.f << 30.f;
}

void TestGaugeAttitude::wholeTurnsChangeNothing()
{
    QFETCH(float, roll);
    QFETCH(float, same);
    const Meter turned(roll, 5);
    const Meter plain(same, 5);
    const QRectF skies[] = { turned.sky(), plain.sky() };
    const QRectF grounds[] = { turned.ground(), plain.ground() };
    QVERIFY2(QLineF(skies[0].topLeft(), skies[1].topLeft()).length() < 0.01
                     && QLineF(skies[0].bottomRight(), skies[1].bottomRight()).length() < 0.01,
             qPrintable(describe(skies[0]) + " " + describe(skies[1])));
    QVERIFY2(QLineF(grounds[0].topLeft(), grounds[1].topLeft()).length() < 0.01
                     && QLineF(grounds[0].bottomRight(), grounds[1].bottomRight()).length() < 0.01,
             qPrintable(describe(grounds[0]) + " " + describe(grounds[1])));
    // The ground is never the whole disc while the horizon crosses it.
    QVERIFY(grounds[0].width() < turned.rect.width() - 1 || grounds[0].height() < turned.rect.height() - 1);
}

void TestGaugeAttitude::nonsenseAnglesStillDraw()
{
    // NaN and very large angles must still produce paint operations.
    const float nan = std::nanf("");
    const Meter notANumber(nan, nan);
    QVERIFY(!notANumber.device.ops().isEmpty());
    const Meter huge(3e9f, -4e9f);
    QVERIFY(!huge.device.ops().isEmpty());
}

void TestGaugeAttitude::horizonOffTheDisc_data()
{
    QTest::addColumn<float>("roll");
    QTest::addColumn<float>("pitch");
    QTest::addColumn<double>("least"); // of the disc that shows sky
    QTest::addColumn<double>("most");

    // The horizon lies 0.0135 r below the centre per degree of climb, 0.015 r above per degree
    // of dive: it reaches the rim at a climb of 74.07 and at a dive of 66.67 degrees.
    QTest::newRow("climb 74") << 0.f << 74.f << 0.97 << 1.0;
    QTest::newRow("climb 75") << 0.f << 75.f << 1.0 << 1.0;
    QTest::newRow("climb 90") << 0.f << 90.f << 1.0 << 1.0;
    // At a dive of 60 the horizon is 0.9 r above the centre, leaving only a thin cap of sky.
    QTest::newRow("dive 60") << 0.f << -60.f << 0.005 << 0.05;
    QTest::newRow("dive 74") << 0.f << -74.f << 0.0 << 0.0;
    QTest::newRow("dive 75") << 0.f << -75.f << 0.0 << 0.0;
    QTest::newRow("dive 90") << 0.f << -90.f << 0.0 << 0.0;
    QTest::newRow("roll 30, climb 90") << 30.f << 90.f << 1.0 << 1.0;
    QTest::newRow("roll -30, dive 90") << -30.f << -90.f << 0.0 << 0.0;
    QTest::newRow("roll 60, climb 90") << 60.f << 90.f << 0.8 << 0.92; // the horizon still crosses
    // Upside down the sky is below the horizon.
    QTest::newRow("roll 180, climb 60") << 180.f << 60.f << 0.02 << 0.08;
    QTest::newRow("roll 180, climb 90") << 180.f << 90.f << 0.0 << 0.0;
    QTest::newRow("roll 180, dive 90") << 180.f << -90.f << 1.0 << 1.0;
}

void TestGaugeAttitude::horizonOffTheDisc()
{
    QFETCH(float, roll);
    QFETCH(float, pitch);
    QFETCH(double, least);
    QFETCH(double, most);
    const Meter m(roll, pitch);
    const double share = m.skyShare();
    QVERIFY2(share >= least && share <= most, qPrintable(QString::number(share)));
}

void TestGaugeAttitude::ladderTiltsWithRoll()
{
    const Meter m(30, 0);
    for (int i = 0; i < 7; ++i) {
        if (i == 3)
            continue;
        // With a roll of 30, each rung reads 330 or 150 degrees, depending on which end the line
        // starts from: the ladder turns 30 degrees clockwise on screen.
        const double angle = m.ladder().at(i).angle(); // counter-clockwise, in degrees
        QVERIFY2(near(angle, 330, 1e-3) || near(angle, 150, 1e-3), qPrintable(QString::number(angle)));
    }
}

void TestGaugeAttitude::ladderLabels()
{
    const Meter m(0, 0);
    // Two labels per rung, in drawing order, from the 30 line at the top to the 30 line at the
    // bottom; the zero line has none.
    QCOMPARE(m.device.texts(), (QStringList{ "30", "30", "20", "20", "10", "10", "10", "10", "20", "20", "30", "30" }));
    const QVector<Op> texts = m.device.ops(Op::Text);
    const QVector<QLineF> ladder = m.ladder();
    // Maps each label to its rung, skipping the zero line at index 3.
    const int lines[] = { 0, 0, 1, 1, 2, 2, 4, 4, 5, 5, 6, 6 };
    for (int i = 0; i < texts.size(); ++i) {
        const QLineF line = ladder.at(lines[i]);
        // Even-indexed labels are centred 0.1 r left of the rung's left end, odd-indexed labels
        // 0.1 r right of its right end, both level with the rung.
        const double x = i % 2 == 0 ? qMin(line.x1(), line.x2()) - 0.1 * m.r : qMax(line.x1(), line.x2()) + 0.1 * m.r;
        QVERIFY2(near(texts.at(i).rect.center().x(), x, 1.5) && near(texts.at(i).rect.center().y(), line.y1(), 1.5),
                 qPrintable(texts.at(i).text + " " + describe(texts.at(i).rect)));
        QCOMPARE(texts.at(i).font.family(), QString("Meiryo UI"));
        // The label font size is 0.08 r, which is 8 when r is 100.
        QVERIFY(near(texts.at(i).font.pointSizeF(), 0.08 * m.r, 0.01));
    }
}

void TestGaugeAttitude::rollScale()
{
    const Meter m(25, 5); // the scale does not move with roll or pitch
    const QVector<Op> lines = m.device.ops(Op::Line);
    // Seven ladder lines, three more lines, then the eleven scale ticks, which start at index 10.
    QCOMPARE(lines.size(), 7 + 3 + 11);
    // The first six ticks, at 60 to 120 without 90, use the default pen width. The last five, at
    // 0, 90, 180, 30 and 150, are r/30 wide.
    const float angles[] = { 60, 70, 80, 100, 110, 120, 0, 90, 180, 30, 150 };
    for (int i = 0; i < 11; ++i) {
        const Op &op = lines.at(10 + i);
        const QPointF rim = GaugeItem::pointAtAngle(angles[i], m.rect);
        QVERIFY(QLineF(op.line.p1(), rim).length() < 1e-3);
        // Each tick runs from the rim a tenth of the way toward the centre.
        QVERIFY(QLineF(op.line.p2(), rim + 0.1 * (m.rect.center() - rim)).length() < 1e-3);
        QCOMPARE(op.pen.color(), QColor(Qt::white));
        QCOMPARE(op.pen.widthF(), i < 6 ? QPen().widthF() : qreal(m.r / 30));
    }
}

void TestGaugeAttitude::interceptAtZero_data()
{
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<double>("y"); // NaN: none
    QTest::newRow("through the origin") << QPointF(1, 1) << QPointF(2, 2) << 0.0;
    // The line through (1, 3) with slope 2 meets x = 0 at y = 3 - 2, which is 1.
    QTest::newRow("slope 2") << QPointF(1, 3) << QPointF(3, 7) << 1.0;
    QTest::newRow("flat") << QPointF(-4, 5) << QPointF(9, 5) << 5.0;
    // A vertical line never meets x = 0 at one point, so y must come back NaN.
    QTest::newRow("upright") << QPointF(3, 1) << QPointF(3, 8) << double(NAN);
}

void TestGaugeAttitude::interceptAtZero()
{
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(double, y);
    GaugeAttitudeMeter meter;
    const QPointF got = meter.interceptAtZero(a, b, QRectF());
    QCOMPARE(got.x(), 0.0);
    if (std::isnan(y))
        QVERIFY(std::isnan(got.y()));
    else
        QVERIFY(near(got.y(), y, 1e-5));
}

QTEST_MAIN(TestGaugeAttitude)
#include "tst_gaugeattitude.moc"
