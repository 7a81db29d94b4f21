/*
 * Paints an attitude indicator on the item's inset disc. draw() first turns the pitch into a pixel
 * offset that the helpers read, then paints in order: sky, ground, pitch ladder, aircraft symbol
 * and roll scale, each over the last. Sky and ground are chords that start where horizonAngle()
 * finds the horizon meeting the rim, with spans set by turnedRoll(). When discAgainstHorizon()
 * finds the horizon off the disc, the whole disc gets one side instead.
 */
#include "gauge/gaugeattitudemeter.h"

#include "gauge/gaugemath.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QtMath>

#include <cmath>
#include <initializer_list>

namespace {
const int wholeTurn = 360 * 16; // in the sixteenths of a degree of QPainter's arcs
} // namespace

GaugeAttitudeMeter::GaugeAttitudeMeter(QObject *parent)
    : GaugeItem(parent)
{
}

GaugeAttitudeMeter::~GaugeAttitudeMeter() = default;

void GaugeAttitudeMeter::setRoll(float degrees)
{
    m_roll = degrees;
    requestRepaint();
}

void GaugeAttitudeMeter::setPitch(float degrees)
{
    m_pitch = -degrees;
    requestRepaint();
}

void GaugeAttitudeMeter::draw(QPainter *painter)
{
    if (squareRect().isEmpty())
        return;
    const QRectF rect = insetRect(m_radiusPercent);
    const float r = radiusOf(rect);
    // A stored negative pitch is scaled a little less than a positive one. With r = 100, a stored
    // pitch of 10 lifts horizon and ladder 15 px, and -10 lowers them 13.5 px.
    m_pitchOffset = m_pitch < 0 ? m_pitch * r * 0.0135f : m_pitch * r * 0.015f;
    painter->setPen(Qt::NoPen);
    drawSky(painter, rect);
    drawGround(painter, rect);
    drawPitchLadder(painter, rect);
    drawAircraft(painter);
    drawRollScale(painter);
}

float GaugeAttitudeMeter::horizonAngle(const QRectF &rect) const
{
    // The horizon is taken as the line from the rim point at the roll angle to the centre, both
    // shifted by the pitch offset. m is its slope and b its height at x = 0 of the paint device.
    const QPointF rim = pointAtAngle(m_roll, rect);
    const float x = float(rim.x());
    const float y = float(rim.y() - m_pitchOffset);
    const QPointF centre(rect.center().x(), rect.center().y() - m_pitchOffset);

    const float dx = float(centre.x() - x);
    const float m = float((centre.y() - y) / dx);
    const float b = y - x * m;
    if (!std::isfinite(m) || !std::isfinite(b) || std::fabs(dx) < 1e-4f * radiusOf(rect)) {
        // The horizon stands upright (roll 90 or 270, or so close that the construction below
        // would reach millions of pixels away): it meets the rim where the roll points.
        return turnedRoll();
    }

    // A thin wedge along the horizon from the centre to the left edge, cut by the disc; its
    // outline is halfway round near the rim.
    QPainterPath wedge(centre);
    wedge.lineTo(0, b + 5);
    wedge.lineTo(0, b - 5);
    QPainterPath disc;
    disc.addEllipse(rect);
    const QPointF meet = wedge.intersected(disc).pointAtPercent(0.5);
    return angleOfPoint(meet, rect);
}

GaugeAttitudeMeter::Disc GaugeAttitudeMeter::discAgainstHorizon(const QRectF &rect) const
{
    // The horizon runs through the shifted centre along the roll; "up" for the aircraft is the
    // screen's up turned clockwise by the roll. The disc's centre lies this far above it:
    const double above = -double(m_pitchOffset) * std::cos(qDegreesToRadians(double(m_roll)));
    const double r = radiusOf(rect);
    if (above >= r)
        return Disc::AllSky;
    if (above <= -r)
        return Disc::AllGround;
    return Disc::Split; // NaN included: the construction of the horizon copes with it
}

bool GaugeAttitudeMeter::drawnWithoutHorizon(QPainter *painter, const QRectF &rect, Disc side) const
{
    // Once the horizon has left the disc there is no chord to cut: the disc is all one or the
    // other.
    const Disc disc = discAgainstHorizon(rect);
    if (disc == side)
        painter->drawChord(rect, 0, wholeTurn);
    return disc != Disc::Split;
}

float GaugeAttitudeMeter::turnedRoll() const
{
    // fmod keeps the sign of its argument, so a negative remainder is moved up one turn. Roll 300
    // gives 30 - 90 = -60, and roll -100 gives -10 + 360 - 90 = 260.
    float roll = std::fmod(m_roll + 90, 360.0f);
    if (roll < 0)
        roll += 360;
    return roll - 90;
}

QPointF GaugeAttitudeMeter::interceptAtZero(const QPointF &a, const QPointF &b,
                                            const QRectF &) const
{
    if (a.x() == b.x())
        return QPointF(0, qQNaN());
    const float m = float((a.y() - b.y()) / (a.x() - b.x()));
    return QPointF(0, float(b.y() - m * b.x()));
}

void GaugeAttitudeMeter::drawSky(QPainter *painter, const QRectF &rect)
{
    QColor top(Qt::blue);
    top.setAlphaF(0.5);
    QColor bottom(Qt::darkBlue);
    bottom.setAlphaF(0.5);
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, top);
    gradient.setColorAt(0.8, bottom);
    painter->setBrush(gradient);
    if (drawnWithoutHorizon(painter, rect, Disc::AllSky))
        return;
    const float a = horizonAngle(rect);
    // If a and the roll are both 0, this starts at 180 degrees and sweeps -180, clockwise over the
    // top: the upper half.
    painter->drawChord(rect, GaugeMath::sixteenths(180 - a),
                       GaugeMath::sixteenths(2 * a - 2 * turnedRoll() - 180));
}

void GaugeAttitudeMeter::drawGround(QPainter *painter, const QRectF &rect)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, QColor(139, 119, 118));
    gradient.setColorAt(0.8, QColor(139, 119, 101));
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    if (drawnWithoutHorizon(painter, rect, Disc::AllGround))
        return;
    const float a = horizonAngle(rect);
    // In the same case this starts at -180 and sweeps +180, counter-clockwise under the bottom:
    // the lower half.
    painter->drawChord(rect, GaugeMath::sixteenths(-(180 + a)),
                       GaugeMath::sixteenths(2 * a - 2 * turnedRoll() + 180));
}

void GaugeAttitudeMeter::drawPitchLadder(QPainter *painter, const QRectF &rect)
{
    const float r = radiusOf(rect);
    painter->save();
    // In the translated and rotated frame the rungs are drawn level. restore() undoes both before
    // the aircraft and the roll scale are drawn.
    painter->translate(rect.center().x(), rect.center().y() - m_pitchOffset);
    painter->rotate(m_roll);
    QPen pen;
    pen.setColor(Qt::white);
    pen.setWidthF(r / 40);
    painter->setPen(pen);

    for (int p = -30; p <= 30; p += 10) {
        // Rungs come every 10 degrees from -30 to 30, each 0.02·r·|p| long. With r = 140, p = 20
        // gives y = 40 and x from -28 to 28. p = 0 is a zero-length line and gets no labels.
        const qreal y = p * r / 70;
        const qreal x1 = -0.01 * r * qAbs(p);
        const qreal x2 = 0.01 * r * qAbs(p);
        painter->drawLine(QLineF(x1, y, x2, y));
        if (p == 0)
            continue;
        QFont font(QStringLiteral("Meiryo UI"));
        font.setWeight(QFont::Bold);
        if (r > 0)
            font.setPointSizeF(0.08 * r);
        painter->setFont(font);
        const QString text = QString::number(qAbs(p));
        QRectF box(QPointF(), QSizeF(painter->fontMetrics().size(Qt::TextSingleLine, text)));
        box.moveCenter(QPointF(x1 - 0.1 * r, y));
        painter->drawText(box, Qt::TextSingleLine, text);
        box.moveCenter(QPointF(x2 + 0.1 * r, y));
        painter->drawText(box, Qt::TextSingleLine, text);
    }
    painter->restore();
}

void GaugeAttitudeMeter::drawAircraft(QPainter *painter)
{
    const QRectF body = insetRect(15);
    const float q = radiusOf(body);
    const qreal cx = body.center().x();
    const qreal cy = body.center().y();
    const QRectF rect = insetRect(m_radiusPercent);

    QPen pen;
    pen.setColor(Qt::gray);
    pen.setWidthF(q * 0.25);
    painter->setPen(pen);
    // Spans are in sixteenths of a degree, so 0 to -2880 is the lower half of the body circle,
    // clockwise from 3 o'clock.
    painter->drawArc(body, 0, -2880);
    painter->drawLine(QLineF(cx - 2 * q, cy, cx - q, cy));
    painter->drawLine(QLineF(cx + 2 * q, cy, cx + q, cy));
    painter->drawEllipse(insetRect(2));

    pen.setColor(Qt::gray);
    painter->setPen(pen);
    painter->drawLine(QLineF(cx, cy + q, cx, cy + 4 * q));

    painter->setPen(QPen(Qt::gray));
    painter->setBrush(Qt::gray);
    // The fin runs from the lower end of the stem out to the rim points at gauge angles 250 and
    // 290.
    const QPolygonF fin({QPointF(cx - q, cy + 4 * q), pointAtAngle(290, rect),
                         pointAtAngle(250, rect), QPointF(cx + q, cy + 4 * q)});
    painter->drawPolygon(fin, Qt::OddEvenFill);
    // -1120 and -640 sixteenths are -70 and -40 degrees: a chord across the bottom of the rim,
    // from -70 to -110 degrees.
    painter->drawChord(rect, -1120, -640);
}

void GaugeAttitudeMeter::drawRollScale(QPainter *painter)
{
    if (squareRect().isEmpty())
        return;
    const QRectF rect = insetRect(m_radiusPercent);
    const float r = radiusOf(rect);
    QPen pen;
    pen.setColor(Qt::white);
    painter->setPen(pen);
    // Thin minor marks are drawn first, then the main ones at 0, 30, 90, 150 and 180 with a pen of
    // r / 30.
    for (const float g : {60.0f, 70.0f, 80.0f, 100.0f, 110.0f, 120.0f})
        drawRollMark(painter, g, rect);
    pen.setWidthF(r / 30);
    painter->setPen(pen);
    for (const float g : {0.0f, 90.0f, 180.0f, 30.0f, 150.0f})
        drawRollMark(painter, g, rect);
}

void GaugeAttitudeMeter::drawRollMark(QPainter *painter, float degrees, const QRectF &rect)
{
    const QPointF rim = pointAtAngle(degrees, rect);
    // Each mark runs a tenth of the way from the rim toward the centre.
    painter->drawLine(QLineF(rim, rim + 0.1 * (rect.center() - rim)));
}
