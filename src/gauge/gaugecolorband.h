#ifndef GAUGE_GAUGECOLORBAND_H
#define GAUGE_GAUGECOLORBAND_H

#include "gauge/gaugescaleitem.h"

#include <QColor>
#include <QList>
#include <QPair>

class QPainterPath;

// Coloured stretches of the scale, one after the other from bandStart(); each band ends at its
// value.
class GaugeColorBand : public GaugeScaleItem
{
    Q_OBJECT

public:
    using Band = QPair<QColor, float>;

    explicit GaugeColorBand(QObject *parent = nullptr);
    ~GaugeColorBand() override;

    void draw(QPainter *painter) override;

    QList<Band> bands() const { return m_bands; }
    void setBands(const QList<Band> &bands);
    float bandStart() const { return m_bandStart; }

private:
    static QPainterPath bandPath(const QRectF &rect, float start, float sweep);

    QList<Band> m_bands;
    float m_bandStart = 0;
};

#endif // GAUGE_GAUGECOLORBAND_H
