/*
 * Draws a bold line of text centred on the point at m_direction on the item's circle, with a font
 * sized from the gauge square.
 */
#include "gauge/gaugelabelitem.h"

#include "gauge/gaugemath.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

GaugeLabelItem::GaugeLabelItem(QObject *parent)
    : GaugeItem(parent)
{
}

GaugeLabelItem::~GaugeLabelItem() = default;

void GaugeLabelItem::setDirection(float degrees)
{
    m_direction = degrees;
    requestRepaint();
}

void GaugeLabelItem::setText(const QString &text, bool repaint)
{
    m_text = text;
    if (repaint)
        requestRepaint();
}

void GaugeLabelItem::setColor(const QColor &color)
{
    m_color = color;
    requestRepaint();
}

void GaugeLabelItem::draw(QPainter *painter)
{
    const QRectF square = squareRect();
    if (square.isEmpty())
        return;
    // The circle the text sits on; the font, by contrast, scales with the full square.
    const QRectF rect = insetRect(m_radiusPercent);
    const float rf = radiusOf(square);

    QFont font(QStringLiteral("Meiryo UI"));
    // One point per ten pixels of radius: a radius of 150 gives 15 points, and below 10 pixels the
    // size is 0 and the font keeps its default.
    const int size = GaugeMath::truncated(rf / 10);
    if (size > 0)
        font.setPointSize(size);
    font.setWeight(QFont::Bold);
    painter->setFont(font);
    painter->setPen(m_color);

    QRectF box(QPointF(), QSizeF(painter->fontMetrics().size(Qt::TextSingleLine, m_text)));
    box.moveCenter(pointAtAngle(m_direction, rect));
    painter->drawText(box, Qt::TextSingleLine, m_text);
}
