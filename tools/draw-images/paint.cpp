/*
 * Small drawing helpers: a blank transparent canvas, a painter set up for smooth edges and
 * scaling, a shaded screw head, and centred text. Both drawing helpers save and restore the
 * painter, so their pens, brush and font do not carry over to the caller.
 */
#include "draw.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels start uninitialised, so the fill is what makes the canvas transparent.
    image.fill(Qt::transparent);
    return image;
}

void setUpPainter(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// A cross-head screw seen from the front: a domed steel head with a cross slot.
void drawScrew(QPainter &p, QPointF centre, qreal radius)
{
    p.save();
    // The highlight sits up and left of centre by 0.35 of the radius. For radius 10 it sits at
    // centre minus (3.5, 3.5), and the gradient reaches 14.
    QRadialGradient head(centre - QPointF(radius * 0.35, radius * 0.35), radius * 1.4);
    head.setColorAt(0.0, QColor("#fbfbfb"));
    head.setColorAt(0.5, QColor("#b9bcc0"));
    head.setColorAt(1.0, QColor("#6b6f74"));
    // The outline is never thinner than 1 px. For radius 5, 0.5 is raised to 1, so small screws
    // keep a rim.
    p.setPen(QPen(QColor("#4a4d52"), qMax<qreal>(1.0, radius * 0.1)));
    p.setBrush(head);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(QColor("#3a3c40"), radius * 0.28, Qt::SolidLine, Qt::RoundCap));
    const qreal arm = radius * 0.55;
    p.drawLine(centre + QPointF(-arm, 0), centre + QPointF(arm, 0));
    p.drawLine(centre + QPointF(0, -arm), centre + QPointF(0, arm));
    p.restore();
}

void drawCentredText(QPainter &p, const QRectF &box, const QString &text, int pixelSize,
                     bool bold, const QColor &colour, const QString &family)
{
    p.save();
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}
