/*
 * Builds a sample GaugeWidget by creating its items one after another, from the outer backgrounds
 * to the glass, and returns the widget together with its needle. The ticks and the number labels
 * share the range 0..scale. The needle gets the second label as its value label, so a test can
 * reach that label through the needle.
 */
#include "gaugesamples.h"

#include "gauge/gaugearcitem.h"
#include "gauge/gaugebackgrounditem.h"
#include "gauge/gaugecolorband.h"
#include "gauge/gaugedegreesitem.h"
#include "gauge/gaugeglassitem.h"
#include "gauge/gaugelabelitem.h"
#include "gauge/gaugeneedleitem.h"
#include "gauge/gaugevaluesitem.h"
#include "gauge/gaugewidget.h"

SampleGauge makeSampleGauge(float scale, const QString &unit, const QString &initialValue,
                            float needleMax)
{
    SampleGauge sample;
    // The widget is created without a parent, so the caller owns it and must delete it.
    auto *gauge = new GaugeWidget;
    sample.gauge = gauge;

    gauge->createBackground(99);
    auto *ring = gauge->createBackground(92);
    // The default stops are cleared first, so the ring has only the two stops added here; the face
    // below is handled the same way.
    ring->clearStops();
    ring->addStop(0.1f, Qt::black);
    ring->addStop(1.0f, Qt::white);
    auto *face = gauge->createBackground(88);
    face->clearStops();
    face->addStop(0.1f, Qt::gray);
    face->addStop(1.0f, Qt::darkGray);
    gauge->createArc(55);
    // The ticks and the value labels get the same range, so each number sits against its tick.
    gauge->createTicks(65)->setScaleRange(0, scale);
    gauge->createColorBand(50);
    gauge->createValueLabels(80)->setScaleRange(0, scale);
    gauge->createLabel(70)->setText(unit, true);
    auto *valueLabel = gauge->createLabel(40);
    valueLabel->setText(initialValue, true);
    sample.needle = gauge->createNeedle(60);
    sample.needle->setValueLabel(valueLabel);
    sample.needle->setColor(Qt::white);
    // A needleMax of zero or less leaves the needle on its default range. Otherwise the needle's
    // range can differ from the face's, as with the power dial.
    if (needleMax > 0)
        sample.needle->setScaleRange(0, needleMax);
    gauge->createBackground(7);
    gauge->createGlass(88);
    return sample;
}

SampleGauge makePowerGauge()
{
    // The face reads 0..100 and the needle runs over 0..1000.
    return makeSampleGauge(100, QStringLiteral("0,1%"), QStringLiteral("0"), 1000);
}
