#ifndef GAUGE_GAUGEWIDGET_H
#define GAUGE_GAUGEWIDGET_H

#include <QList>
#include <QPointer>
#include <QWidget>

class GaugeItem;
class GaugeArcItem;
class GaugeAttitudeMeter;
class GaugeBackgroundItem;
class GaugeColorBand;
class GaugeDegreesItem;
class GaugeGlassItem;
class GaugeLabelItem;
class GaugeNeedleItem;
class GaugeValuesItem;

// A dial gauge: an ordered list of drawing items, painted back to front in the order of insertion.
// The items are QObject children of the widget and are deleted with it.
//
//   auto *gauge = new GaugeWidget;
//   gauge->createBackground(99);
//   gauge->createTicks(65)->setScaleRange(0, 100);
//   auto *label = gauge->createLabel(40);
//   auto *needle = gauge->createNeedle(60);
//   needle->setValueLabel(label);
//   needle->setValue(42);
class GaugeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit GaugeWidget(QWidget *parent = nullptr);
    ~GaugeWidget() override;

    // Each factory makes the item with this widget as parent (and host), sets the colour where
    // noted, sets the radius percent (clamped to 0..100) and appends the item.
    GaugeBackgroundItem *createBackground(float radiusPercent);
    GaugeGlassItem *createGlass(float radiusPercent);
    GaugeLabelItem *createLabel(float radiusPercent); // white
    GaugeArcItem *createArc(float radiusPercent);     // white
    GaugeColorBand *createColorBand(float radiusPercent);
    GaugeDegreesItem *createTicks(float radiusPercent);      // white
    GaugeValuesItem *createValueLabels(float radiusPercent); // white
    GaugeNeedleItem *createNeedle(float radiusPercent);
    GaugeAttitudeMeter *createAttitudeMeter(float radiusPercent);

    // Adopts the item as a child and appends it; the item keeps the host widget it was made for.
    void insertItem(GaugeItem *item, float radiusPercent);
    // Removes every occurrence of the item from the drawing order; neither deletes nor re-parents.
    void takeItem(GaugeItem *item);
    QList<GaugeItem *> itemList() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    template <class Item>
    Item *append(Item *item, float radiusPercent);

    // Weak, so that an item deleted elsewhere (say, with another gauge that adopted it) simply
    // drops out of the drawing order instead of leaving a dangling entry.
    QList<QPointer<GaugeItem>> m_items;
};

#endif // GAUGE_GAUGEWIDGET_H
