#ifndef GAUGE_GAUGELABELITEM_H
#define GAUGE_GAUGELABELITEM_H

#include "gauge/gaugeitem.h"

#include <QColor>
#include <QString>

// A line of text centred on the point at direction() on the item's circle.
class GaugeLabelItem : public GaugeItem
{
    Q_OBJECT

public:
    explicit GaugeLabelItem(QObject *parent = nullptr);
    ~GaugeLabelItem() override;

    void draw(QPainter *painter) override;

    float direction() const { return m_direction; }
    void setDirection(float degrees);
    QString text() const { return m_text; }
    void setText(const QString &text, bool repaint);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

private:
    float m_direction = 270;
    QString m_text = QStringLiteral("%");
    QColor m_color = Qt::black;
};

#endif // GAUGE_GAUGELABELITEM_H
