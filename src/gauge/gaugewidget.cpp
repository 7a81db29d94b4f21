/*
 * Builds and orders the drawing items: the factories and insertItem() go through append(), which
 * sets the radius and adds the item to m_items, and paintEvent() hands one antialiased painter to
 * each living item in list order. A deleted item stays in the list as a null pointer, and
 * itemList() and paintEvent() skip it.
 */
#include "gauge/gaugewidget.h"

#include "gauge/gaugearcitem.h"
#include "gauge/gaugeattitudemeter.h"
#include "gauge/gaugebackgrounditem.h"
#include "gauge/gaugecolorband.h"
#include "gauge/gaugedegreesitem.h"
#include "gauge/gaugeglassitem.h"
#include "gauge/gaugelabelitem.h"
#include "gauge/gaugeneedleitem.h"
#include "gauge/gaugevaluesitem.h"

#include <QPainter>

GaugeWidget::GaugeWidget(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(30, 30);
}

GaugeWidget::~GaugeWidget()
{
    // Only empties the list; the items themselves are deleted afterwards as QObject children.
    m_items.clear();
}

template <class Item>
Item *GaugeWidget::append(Item *item, float radiusPercent)
{
    // The radius is set before the item is listed, and setRadiusPercent() also asks the host to
    // repaint.
    item->setRadiusPercent(radiusPercent);
    m_items.append(item);
    return item;
}

GaugeBackgroundItem *GaugeWidget::createBackground(float radiusPercent)
{
    return append(new GaugeBackgroundItem(this), radiusPercent);
}

GaugeGlassItem *GaugeWidget::createGlass(float radiusPercent)
{
    return append(new GaugeGlassItem(this), radiusPercent);
}

GaugeLabelItem *GaugeWidget::createLabel(float radiusPercent)
{
    auto *item = new GaugeLabelItem(this);
    item->setColor(Qt::white);
    return append(item, radiusPercent);
}

GaugeArcItem *GaugeWidget::createArc(float radiusPercent)
{
    auto *item = new GaugeArcItem(this);
    item->setColor(Qt::white);
    return append(item, radiusPercent);
}

GaugeColorBand *GaugeWidget::createColorBand(float radiusPercent)
{
    return append(new GaugeColorBand(this), radiusPercent);
}

GaugeDegreesItem *GaugeWidget::createTicks(float radiusPercent)
{
    auto *item = new GaugeDegreesItem(this);
    item->setColor(Qt::white);
    return append(item, radiusPercent);
}

GaugeValuesItem *GaugeWidget::createValueLabels(float radiusPercent)
{
    auto *item = new GaugeValuesItem(this);
    item->setColor(Qt::white);
    return append(item, radiusPercent);
}

GaugeNeedleItem *GaugeWidget::createNeedle(float radiusPercent)
{
    return append(new GaugeNeedleItem(this), radiusPercent);
}

GaugeAttitudeMeter *GaugeWidget::createAttitudeMeter(float radiusPercent)
{
    return append(new GaugeAttitudeMeter(this), radiusPercent);
}

void GaugeWidget::insertItem(GaugeItem *item, float radiusPercent)
{
    if (!item)
        return;
    // An item inserted twice is listed twice and drawn twice, and takeItem() removes both entries.
    item->setParent(this);
    append(item, radiusPercent);
}

void GaugeWidget::takeItem(GaugeItem *item)
{
    m_items.removeAll(item);
}

QList<GaugeItem *> GaugeWidget::itemList() const
{
    QList<GaugeItem *> list;
    list.reserve(m_items.size());
    for (const QPointer<GaugeItem> &item : m_items) {
        // An entry whose item was deleted is null and is left out.
        if (item)
            list.append(item);
    }
    return list;
}

void GaugeWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Draws from a copy, so items added to or removed from m_items during the loop do not affect
    // this paint.
    const QList<QPointer<GaugeItem>> items = m_items;
    for (const QPointer<GaugeItem> &item : items) {
        if (item)
            item->draw(&painter);
    }
}
