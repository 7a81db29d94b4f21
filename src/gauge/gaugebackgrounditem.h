#ifndef GAUGE_GAUGEBACKGROUNDITEM_H
#define GAUGE_GAUGEBACKGROUNDITEM_H

#include "gauge/gaugeitem.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QPen>

// A disc filled with a linear gradient that runs across the whole gauge square.
class GaugeBackgroundItem : public GaugeItem
{
    Q_OBJECT

public:
    using Stop = QPair<float, QColor>;

    explicit GaugeBackgroundItem(QObject *parent = nullptr);
    ~GaugeBackgroundItem() override;

    void draw(QPainter *painter) override;

    void clearStops();
    void appendStop(float position, const QColor &color);
    // appendStop() for a position within 0..1; anything else is ignored.
    void addStop(float position, const QColor &color);

    QList<Stop> stops() const { return m_stops; }
    QPen pen() const { return m_pen; }

private:
    QPen m_pen = QPen(Qt::NoPen);
    QList<Stop> m_stops;
};

#endif // GAUGE_GAUGEBACKGROUNDITEM_H
