/*
 * Base geometry for every gauge item: squareRect() measures the host widget and caches the square
 * in m_lastRect, and insetRect() then scales that cached square, so a draw must call squareRect()
 * before insetRect(). The angle helpers convert between gauge degrees and points on a rect's
 * circle, and each undoes the other.
 */
#include "gauge/gaugeitem.h"

#include <QtGlobal>

#include <cmath>

GaugeItem::GaugeItem(QObject *parent)
    : QObject(parent)
    , m_hostWidget(qobject_cast<QWidget *>(parent))
{
}

GaugeItem::~GaugeItem() = default;

int GaugeItem::itemKind() const
{
    return 50;
}

void GaugeItem::requestRepaint()
{
    if (m_hostWidget)
        m_hostWidget->update();
}

void GaugeItem::setRadiusPercent(float percent)
{
    if (percent > 100)
        percent = 100;
    else if (percent < 0)
        percent = 0;
    m_radiusPercent = percent;
    requestRepaint();
}

QRectF GaugeItem::squareRect()
{
    if (!m_hostWidget) {
        m_lastRect = QRectF();
        return m_lastRect;
    }
    const int w = m_hostWidget->width();
    const int h = m_hostWidget->height();
    // Half the shorter side: a 200 by 100 widget gives r 50, and with cx 99 and cy 49 the square
    // is (49, -1, 100, 100).
    const float r = float(qMin(w, h) / 2.0);
    const float side = 2 * r;
    const int cx = (w - 1) / 2;
    const int cy = (h - 1) / 2;
    m_lastRect = QRectF(cx - side / 2, cy - side / 2, side, side);
    return m_lastRect;
}

QRectF GaugeItem::insetRect(float percent) const
{
    const float r = radiusOf(m_lastRect);
    // The inset on each side: with r 50 and percent 60, o is 20, so a square 100 wide shrinks to
    // 60.
    const float o = r - r * percent / 100;
    return QRectF(m_lastRect.x() + o, m_lastRect.y() + o, m_lastRect.width() - 2 * o,
                  m_lastRect.height() - 2 * o);
}

float GaugeItem::radiusOf(const QRectF &rect)
{
    return float(qMin(rect.width(), rect.height()) / 2);
}

QPointF GaugeItem::pointAtAngle(float degrees, const QRectF &rect)
{
    const float r = radiusOf(rect);
    const float radians = degrees * 0.017453292f;
    const float dx = r * std::cos(radians);
    const float dy = r * std::sin(radians);
    // Subtracting cos and sin puts 0 degrees to the left and 90 up on the y-down screen: 90 on (0,
    // 0, 100, 100) gives (50, 0).
    return QPointF(float(rect.x() + rect.width() / 2 - dx),
                   float(rect.y() + rect.height() / 2 - dy));
}

float GaugeItem::angleOfPoint(const QPointF &point, const QRectF &rect)
{
    const float cx = float(rect.x() + rect.width() / 2);
    const float cy = float(rect.y() + rect.height() / 2);
    // Result lies in -180..180: the point (50, 0) on the same rect gives atan2(50, 0), which is
    // 90.
    return float(std::atan2(cy - point.y(), cx - point.x()) * 57.29577951308232);
}
