#ifndef GAUGE_GAUGENEEDLEITEM_H
#define GAUGE_GAUGENEEDLEITEM_H

#include "gauge/gaugelabelitem.h"
#include "gauge/gaugescaleitem.h"

#include <QColor>
#include <QPointer>
#include <QPolygonF>
#include <QString>

// The pointer of the dial. Its value is clamped to the scale; an attached label shows a tenth of
// the value with one decimal (value 37 shows "3.7").
class GaugeNeedleItem : public GaugeScaleItem
{
    Q_OBJECT

public:
    enum NeedleShape : int {
        DiamondShape = 0,
        TriangleShape = 1,
        FeatherShape = 2,
        AttitudeShape = 3,
        CompassShape = 4
    };

    explicit GaugeNeedleItem(QObject *parent = nullptr);
    ~GaugeNeedleItem() override;

    void draw(QPainter *painter) override;

    float value() const { return m_value; }
    void setValue(float value);
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    GaugeLabelItem *valueLabel() const { return m_valueLabel; }
    void setValueLabel(GaugeLabelItem *label);
    NeedleShape shapeKind() const { return m_shapeKind; }
    void setShapeKind(NeedleShape shape);

    // The polygon built by the last draw, in the needle's own frame: x across the needle, y along
    // it toward the tip at (0, r).
    QPolygonF shape() const { return m_shape; }
    // The number the value label shows.
    double labelValue() const { return m_labelValue; }

private:
    QPolygonF m_shape;
    float m_value = 0;
    double m_labelValue = 0;
    QColor m_color = Qt::black;
    NeedleShape m_shapeKind = FeatherShape;
    // Not owned; held weakly so that a label deleted before the needle is never written to.
    QPointer<GaugeLabelItem> m_valueLabel;
    QString m_caption;
};

#endif // GAUGE_GAUGENEEDLEITEM_H
