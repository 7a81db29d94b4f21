/*
 * Draws the needle as a filled polygon in a frame rotated to the value's angle, and keeps the
 * attached label's text in step with the value. setValue() clamps the value and updates the label,
 * while draw() rebuilds m_shape on every paint from the current radius.
 */
#include "gauge/gaugeneedleitem.h"

#include "gauge/gaugelabelitem.h"

#include <QLinearGradient>
#include <QPainter>

GaugeNeedleItem::GaugeNeedleItem(QObject *parent)
    : GaugeScaleItem(parent)
{
}

GaugeNeedleItem::~GaugeNeedleItem() = default;

void GaugeNeedleItem::setValue(float value)
{
    // Written so that NaN ends up at the bottom of the scale.
    if (!(value >= m_scaleMin))
        value = m_scaleMin;
    else if (value > m_scaleMax)
        value = m_scaleMax;
    m_value = value;
    if (m_valueLabel) {
        // Rounds to one decimal through text, then takes a tenth: value 42 becomes "42.0", then
        // 42.0, then 4.2, shown as "4.2".
        m_labelValue = QString::number(m_value, 'f', 1).toDouble() / 10;
        // False, so the label does not repaint on its own; the requestRepaint() below repaints
        // this item's host.
        m_valueLabel->setText(QString::number(m_labelValue, 'f', 1), false);
    }
    requestRepaint();
}

void GaugeNeedleItem::setCaption(const QString &caption)
{
    m_caption = caption;
    requestRepaint();
}

void GaugeNeedleItem::setColor(const QColor &color)
{
    m_color = color;
    requestRepaint();
}

void GaugeNeedleItem::setValueLabel(GaugeLabelItem *label)
{
    m_valueLabel = label;
    requestRepaint();
}

void GaugeNeedleItem::setShapeKind(NeedleShape shape)
{
    m_shapeKind = shape;
    requestRepaint();
}

void GaugeNeedleItem::draw(QPainter *painter)
{
    if (squareRect().isEmpty())
        return;
    const QRectF rect = insetRect(m_radiusPercent);
    const float r = radiusOf(rect);

    painter->save();
    painter->translate(rect.center());
    // In the rotated frame (0, r) lies at the value's gauge angle.
    painter->rotate(angleForValue(m_value) + 90);
    painter->setBrush(m_color);
    painter->setPen(Qt::NoPen);

    switch (m_shapeKind) {
    case DiamondShape:
        m_shape = QPolygonF(
            {QPointF(0, 0), QPointF(-r / 20, r / 20), QPointF(0, r), QPointF(r / 20, r / 20)});
        break;
    case TriangleShape:
        m_shape = QPolygonF({QPointF(0, r), QPointF(-r / 40, 0), QPointF(r / 40, 0)});
        break;
    case FeatherShape:
        m_shape = QPolygonF({QPointF(0, r), QPointF(-r / 40, 0), QPointF(-r / 15, -r / 5),
                             QPointF(r / 15, -r / 5), QPointF(r / 40, 0)});
        break;
    case AttitudeShape:
        m_shape = QPolygonF({QPointF(0, r), QPointF(-r / 20, 0.85 * r), QPointF(r / 20, 0.85 * r)});
        break;
    case CompassShape: {
        m_shape =
            QPolygonF({QPointF(0, r), QPointF(-r / 15, 0), QPointF(0, -r), QPointF(r / 15, 0)});
        // The gradient runs from the tip to a side point and pads beyond its ends, so the tip side
        // is red and the tail toward (0, -r) is blue.
        QLinearGradient gradient(m_shape.at(0), m_shape.at(1));
        gradient.setColorAt(0.9, Qt::red);
        gradient.setColorAt(1.0, Qt::blue);
        painter->setBrush(gradient);
        break;
    }
    default:
        break; // an unknown kind draws the polygon built last, if any
    }

    if (!m_shape.isEmpty())
        painter->drawConvexPolygon(m_shape);
    painter->restore();
}
