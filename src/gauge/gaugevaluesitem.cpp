/*
 * Draws the scale's whole-number labels. Each draw picks a step, enlarges it until the labels fit
 * the per-paint limit, and then draws the lowest value, the inner values and the highest around
 * the circle at m_radiusPercent.
 */
#include "gauge/gaugevaluesitem.h"

#include "gauge/gaugemath.h"

#include <QDebug>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

GaugeValuesItem::GaugeValuesItem(QObject *parent)
    : GaugeScaleItem(parent)
{
    m_radiusPercent = 70;
}

GaugeValuesItem::~GaugeValuesItem() = default;

void GaugeValuesItem::setLabelStep(float step)
{
    m_labelStep = step;
}

void GaugeValuesItem::setColor(const QColor &color)
{
    m_color = color;
}

void GaugeValuesItem::draw(QPainter *painter)
{
    const QRectF square = squareRect();
    if (square.isEmpty())
        return;
    const float r99 = radiusOf(insetRect(99));
    QFont font(QStringLiteral("Meiryo UI"));
    font.setWeight(QFont::Bold);
    // A square radius of 100 gives r99 of 99, and so about 7.9 points.
    const qreal pointSize = 0.08 * r99;
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    painter->setFont(font);
    painter->setPen(m_color);

    // On a wide range 0..360, 360 / 9 is 40, a whole number of steps above 0, so the step becomes
    // 40; the stored result is also the next draw's fallback.
    m_labelStep = GaugeMath::stepRule(m_scaleMin, m_scaleMax, m_wideRange, m_labelStep);
    // The loop works on whole numbers: a step below 1 would not advance it.
    const float step = m_labelStep >= 1 ? m_labelStep : 10;
    std::optional<QVector<int>> inner;
    // Tries step, 2 step, 5 step and so on; a larger step yields fewer values, and once the step
    // passes the span the list is empty, so the loop ends.
    for (int k = 0; !inner; ++k)
        inner = innerValues(GaugeMath::enlargedStep(step, k));

    drawValue(painter, GaugeMath::truncated(m_scaleMin), square);
    for (const int i : *inner) {
        qDebug() << i;
        drawValue(painter, i, square);
    }
    drawValue(painter, GaugeMath::truncated(m_scaleMax), square);
}

std::optional<QVector<int>> GaugeValuesItem::innerValues(float step) const
{
    QVector<int> values;
    int i = GaugeMath::truncated(m_scaleMin);
    // A scale of 0..100 at step 10 gives 0, 10, ..., 90; draw() adds 100 itself.
    while (i <= m_scaleMax - step) {
        if (values.size() == GaugeMath::maxMarksPerPaint - 2)
            return std::nullopt; // with the lowest and the highest, one too many
        values.append(i);
        const int next = GaugeMath::truncated(i + step);
        if (next <= i)
            break; // the step is lost in rounding at this magnitude
        i = next;
    }
    return values;
}

void GaugeValuesItem::drawValue(QPainter *painter, int value, const QRectF &square)
{
    const QPointF rim = pointAtAngle(angleForValue(value), square);
    // Moves from the rim toward the centre: a radius percent of 70 leaves the label at 70 percent
    // of the radius from the centre.
    const QPointF at = rim + (1 - m_radiusPercent / 100) * (square.center() - rim);
    const QString text = QString::number(value);
    QRectF box(QPointF(), QSizeF(painter->fontMetrics().size(Qt::TextSingleLine, text)));
    box.moveCenter(at);
    painter->drawText(box, Qt::TextSingleLine, text);
}
