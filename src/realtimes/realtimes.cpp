#include "realtimes/realtimes.h"

#include "ui_realtimes.h"
#include "device/inputtype.h"
#include "gauge/gaugearcitem.h"
#include "gauge/gaugebackgrounditem.h"
#include "gauge/gaugecolorband.h"
#include "gauge/gaugedegreesitem.h"
#include "gauge/gaugeglassitem.h"
#include "gauge/gaugelabelitem.h"
#include "gauge/gaugeneedleitem.h"
#include "gauge/gaugevaluesitem.h"
#include "gauge/gaugewidget.h"

#include <QCloseEvent>

namespace {

struct DialFace
{
    float scale; // the numbers on the dial run from 0 to this
    QString unit;
    QString initialText; // what the value label shows before the first value
    float needleScale;   // the needle's range, in tenths of the unit; 0 keeps its default
};

// Builds one dial, back to front, and puts it into the layout (which makes it a child of the
// layout's group box). Returns its needle.
GaugeNeedleItem *buildDial(QBoxLayout *layout, const DialFace &face, GaugeWidget **gaugeOut)
{
    auto *gauge = new GaugeWidget(nullptr);

    gauge->createBackground(99);

    GaugeBackgroundItem *ring = gauge->createBackground(92);
    ring->clearStops();
    ring->addStop(0.1f, Qt::black);
    ring->addStop(1.0f, Qt::white);

    GaugeBackgroundItem *dial = gauge->createBackground(88);
    dial->clearStops();
    dial->addStop(0.1f, Qt::gray);
    dial->addStop(1.0f, Qt::darkGray);

    gauge->createArc(55);

    GaugeDegreesItem *ticks = gauge->createTicks(65);
    ticks->setScaleRange(0, face.scale);

    gauge->createColorBand(50);

    GaugeValuesItem *numbers = gauge->createValueLabels(80);
    numbers->setScaleRange(0, face.scale);

    GaugeLabelItem *unit = gauge->createLabel(70);
    unit->setText(face.unit, true);

    GaugeLabelItem *valueLabel = gauge->createLabel(40);
    valueLabel->setText(face.initialText, true);

    GaugeNeedleItem *needle = gauge->createNeedle(60);
    needle->setValueLabel(valueLabel);
    needle->setColor(Qt::white);
    if (face.needleScale > 0)
        needle->setScaleRange(0, face.needleScale);

    gauge->createBackground(7);
    gauge->createGlass(88);

    layout->addWidget(gauge);
    *gaugeOut = gauge;
    return needle;
}

} // namespace

RealTimes::RealTimes(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui_RealTimes)
{
    ui->setupUi(this);
}

RealTimes::~RealTimes()
{
    delete ui;
}

void RealTimes::closeEvent(QCloseEvent *event)
{
    // Closing only hides the window; the main window keeps it until it goes itself.
    event->accept();
}

void RealTimes::create_gauges(double fullScale)
{
    // A full scale that no input type has gets milliamperes and the needle's own range.
    const Device::AnalogueType *type = Device::analogueTypeOfFullScale(fullScale);
    // clang-format off
    needle_vhod1 = buildDial(ui->horizontalLayout,
                             {float(fullScale),
                              QString::fromUtf8(type ? type->unit : Device::units::milliampere),
                              QStringLiteral("0.0"), type ? float(10 * type->fullScale) : 0},
                             &gauge_vhod1);
    needle_vhod2 = buildDial(ui->horizontalLayout_2,
                             {5, QString::fromUtf8(Device::units::volt), QStringLiteral("0"), 50},
                             &gauge_vhod2);
    needle_mosch = buildDial(ui->horizontalLayout_3,
                             {100, QStringLiteral("0,1%"), QStringLiteral("0"), 1000}, &gauge_mosch);
    // clang-format on
}

void RealTimes::set_vhod1(int n)
{
    if (needle_vhod1)
        needle_vhod1->setValue(float(n));
}

void RealTimes::set_acp_vhod1(int code)
{
    ui->acp_vhod1->setText(QString::number(code, 10));
}

void RealTimes::set_vhod2(int n)
{
    if (needle_vhod2)
        needle_vhod2->setValue(float(n));
}

void RealTimes::set_acp_vhod2(int code)
{
    ui->acp_vhod2->setText(QString::number(code, 10));
}

void RealTimes::set_mosch(int n)
{
    if (needle_mosch)
        needle_mosch->setValue(float(n));
}

void RealTimes::set_acp_mosch(int code)
{
    ui->acp_mosch->setText(QString::number(code, 10));
}

void RealTimes::clearReading(Reading reading)
{
    switch (reading) {
    case Reading::Vhod1:
        ui->acp_vhod1->clear();
        return;
    case Reading::Vhod2:
        ui->acp_vhod2->clear();
        return;
    case Reading::Mosch:
        ui->acp_mosch->clear();
        return;
    }
}

void RealTimes::on_pushButton_clicked()
{
    create_gauges(5.0);
}
