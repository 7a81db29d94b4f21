// The live values window: its form, the three dials that create_gauges builds, the six setters
// and what closing the window does.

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
#include "gaugeprobe.h"
#include "host/serialportsource.h"
#include "mainwindow/mainwindow.h"
#include "paintlog.h"
#include "realtimes/realtimes.h"
#include "recordingpaintdevice.h"
#include "scopedappdir.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// The three arrays share one index, the dial number used by gaugesOf and by every data row's dial
// column: 0 for input 1, 1 for input 2 and 2 for power. This is not the order in which the boxes
// appear among the central widget's children.
const char *const dialBoxes[] = {"groupBox", "groupBox_2", "groupBox_3"}; // input 1, input 2, power
const char *const dialLayouts[] = {"horizontalLayout", "horizontalLayout_2", "horizontalLayout_3"};
const char *const dialFields[] = {"acp_vhod1", "acp_vhod2", "acp_mosch"};

// Collects each object's objectName in list order, so comparing the result with a QStringList
// checks both the names and their order. An unnamed object shows up as an empty string.
QStringList namesOf(const QObjectList &objects)
{
    QStringList names;
    for (const QObject *object : objects)
        names << object->objectName();
    return names;
}

// Finds the dial's group box by name and returns only the GaugeWidgets that are its direct
// children, so a gauge nested deeper is not counted. A missing box gives an empty list, and
// callers' value(0) then yields nullptr instead of failing on an index.
QList<GaugeWidget *> gaugesOf(const RealTimes &window, int dial)
{
    auto *box = window.findChild<QGroupBox *>(dialBoxes[dial]);
    return box ? box->findChildren<GaugeWidget *>(QString(), Qt::FindDirectChildrenOnly)
               : QList<GaugeWidget *>();
}

// Walks the gauge's item list front to back and returns the first item that qobject_cast accepts
// as Item, or nullptr if none does. The dials hold two GaugeLabelItems, and this returns the
// earlier one at index 7 (the unit), not the needle's value label at index 8.
template <class Item>
Item *firstItem(const GaugeWidget *gauge)
{
    for (GaugeItem *item : gauge->itemList()) {
        if (auto *found = qobject_cast<Item *>(item))
            return found;
    }
    return nullptr;
}

// Rounds each value to two decimals, so tick values recovered from drawn geometry compare exactly
// with the tables. For example, 4.99999 becomes round(499.999) / 100, which is 5.
QVector<float> rounded(const QVector<float> &values)
{
    QVector<float> out;
    for (float v : values)
        out << std::round(v * 100) / 100;
    return out;
}

// What the dial's ticks, numbers and labels show once drawn.
struct DrawnFace
{
    QVector<float> ticks;
    QStringList texts;
};

// Fixes the size at 250x250 before rendering, so the drawing does not depend on the window's
// layout. It records the paint calls, asks GaugeProbe for the scale values of the degrees item's
// ticks, and keeps every drawn text in drawing order.
DrawnFace drawFace(GaugeWidget *gauge)
{
    gauge->resize(250, 250);
    RecordingPaintDevice device(gauge->size());
    device.renderWidget(gauge);
    return {rounded(GaugeProbe::tickValues(device, firstItem<GaugeDegreesItem>(gauge))),
            device.texts()};
}

} // namespace

// Each slot builds its own RealTimes, so nothing carries between slots except the static flag
// inside dialsDrawnAsReference.
class TestRealTimes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void window();
    void objectsInCreationOrder();
    void dialBoxes_data();
    void dialBoxes();
    void captionsFitTheirFont_data();
    void captionsFitTheirFont();
    void styleSheetIsTheMainWindows();

    void itemsBackToFront();
    void faces_data();
    void faces();
    void inputTypeFaces_data();
    void inputTypeFaces();
    void needleSetters_data();
    void needleSetters();
    void fieldSetters_data();
    void fieldSetters();
    void settersBeforeGaugesAreHarmless();
    void clearReading_data();
    void clearReading();
    void dialsDrawnAsReference_data();
    void dialsDrawnAsReference();

    void closingOnlyHides();
};

void TestRealTimes::initTestCase()
{
    // The value labels trace every number they draw.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
}

// Checks the bare window before create_gauges. It is never shown, so its size is the one set at
// construction, not one a layout chose.
void TestRealTimes::window()
{
    RealTimes window;
    QCOMPARE(window.objectName(), QStringLiteral("RealTimes"));
    QCOMPARE(window.size(), QSize(744, 286));
    QCOMPARE(window.windowTitle(), QStringLiteral("MainWindow"));
    QVERIFY(!window.parent());
    QCOMPARE(window.centralWidget()->objectName(), QStringLiteral("centralwidget"));
    QCOMPARE(window.centralWidget()->layout()->objectName(), QStringLiteral("gridLayout"));
    // No gauge until create_gauges.
    QVERIFY(window.findChildren<GaugeWidget *>().isEmpty());
}

void TestRealTimes::objectsInCreationOrder()
{
    // A Qt parent lists its children in the order they were made, which is the order of the form.
    RealTimes window;
    // children() holds the layout as well as the widgets, so a renamed, missing or reordered child
    // makes the comparison fail.
    QCOMPARE(namesOf(window.centralWidget()->children()),
             QStringList({"gridLayout", "groupBox_3", "groupBox", "groupBox_2"}));
    // The power box is made first among the three boxes even though dialBoxes places it in column
    // 2.
    auto *box3 = window.findChild<QGroupBox *>("groupBox_3");
    auto *box1 = window.findChild<QGroupBox *>("groupBox");
    auto *box2 = window.findChild<QGroupBox *>("groupBox_2");
    QCOMPARE(namesOf(box3->children()), QStringList({"gridLayout_4", "acp_mosch", "label_3"}));
    QCOMPARE(namesOf(box1->children()), QStringList({"gridLayout_2", "label", "acp_vhod1"}));
    QCOMPARE(namesOf(box2->children()), QStringList({"gridLayout_3", "label_2", "acp_vhod2"}));
    // A layout's children() lists only nested layouts, not the widgets it arranges. So each inner
    // grid has exactly one child, the row that later receives the gauge.
    QCOMPARE(namesOf(box3->layout()->children()), QStringList({"horizontalLayout_3"}));
    QCOMPARE(namesOf(box1->layout()->children()), QStringList({"horizontalLayout"}));
    QCOMPARE(namesOf(box2->layout()->children()), QStringList({"horizontalLayout_2"}));
}

// One row per dial. Column is the box's column in the central grid. The other strings are object
// names and form texts, compared verbatim.
void TestRealTimes::dialBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("gaugeLayout");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("captionText");
    QTest::addColumn<QString>("field");

    QTest::newRow("input 1") << "groupBox" << "ВХОД 1" << 0 << "gridLayout_2" << "horizontalLayout"
                             << "label" << "Текущее значение АЦП" << "acp_vhod1";
    QTest::newRow("input 2") << "groupBox_2" << "ВХОД 2" << 1 << "gridLayout_3"
                             << "horizontalLayout_2" << "label_2" << "Текущее значение АЦП"
                             << "acp_vhod2";
    QTest::newRow("power") << "groupBox_3" << "МОЩНОСТЬ" << 2 << "gridLayout_4"
                           << "horizontalLayout_3" << "label_3" << "Текущее значение" << "acp_mosch";
}

void TestRealTimes::dialBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, title);
    QFETCH(int, column);
    QFETCH(QString, grid);
    QFETCH(QString, gaugeLayout);
    QFETCH(QString, caption);
    QFETCH(QString, captionText);
    QFETCH(QString, field);

    RealTimes window;
    auto *groupBox = window.findChild<QGroupBox *>(box);
    QVERIFY(groupBox);
    QCOMPARE(groupBox->title(), title);
    QCOMPARE(groupBox->minimumSize(), QSize(100, 100));
    QCOMPARE(groupBox->font().family(), QStringLiteral("Arial"));
    QCOMPARE(groupBox->font().pointSize(), 10);
    QVERIFY(groupBox->font().bold());

    auto *outer = qobject_cast<QGridLayout *>(window.centralWidget()->layout());
    // getItemPosition writes through these pointers. The starting values make the comparisons
    // below fail if nothing is written.
    int row = -1, col = -1, rowSpan = 0, colSpan = 0;
    outer->getItemPosition(outer->indexOf(groupBox), &row, &col, &rowSpan, &colSpan);
    QCOMPARE(row, 0);
    QCOMPARE(col, column);
    QCOMPARE(rowSpan, 1);
    QCOMPARE(colSpan, 1);

    auto *inner = qobject_cast<QGridLayout *>(groupBox->layout());
    QVERIFY(inner);
    QCOMPARE(inner->objectName(), grid);
    QCOMPARE(inner->rowCount(), 3);
    // Row 0 of the inner grid is the horizontal layout that create_gauges fills. A count of 0
    // shows it is still empty before any gauge is built.
    auto *dialRow = qobject_cast<QHBoxLayout *>(inner->itemAtPosition(0, 0)->layout());
    QVERIFY(dialRow);
    QCOMPARE(dialRow->objectName(), gaugeLayout);
    QCOMPARE(dialRow->count(), 0);

    auto *label = qobject_cast<QLabel *>(inner->itemAtPosition(1, 0)->widget());
    QVERIFY(label);
    QCOMPARE(label->objectName(), caption);
    QCOMPARE(label->text(), captionText);
    // QWIDGETSIZE_MAX means no maximum width was set, so the caption can widen with its box.
    QCOMPARE(label->maximumWidth(), QWIDGETSIZE_MAX);
    QCOMPARE(label->font().family(), QStringLiteral("Arial"));
    QCOMPARE(label->font().pointSize(), 10);
    QVERIFY(!label->font().bold());

    auto *edit = qobject_cast<QLineEdit *>(inner->itemAtPosition(2, 0)->widget());
    QVERIFY(edit);
    QCOMPARE(edit->objectName(), field);
    QVERIFY(edit->isReadOnly());
    QVERIFY(edit->text().isEmpty());
}

void TestRealTimes::captionsFitTheirFont_data()
{
    QTest::addColumn<QSize>("size"); // of the window; an empty one shrinks it to what the layout allows
    QTest::newRow("as built") << QSize(744, 286);
    QTest::newRow("shrunk") << QSize(1, 1);
    QTest::newRow("large") << QSize(1400, 900);
}

// Gauges are built first so the dial claims its share of the box before the captions are measured.
// Showing the window and waiting for exposure makes the layouts actually run at the requested
// size.
void TestRealTimes::captionsFitTheirFont()
{
    QFETCH(QSize, size);
    RealTimes window;
    window.create_gauges(5.0);
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    for (const char *name : {"label", "label_2", "label_3"}) {
        auto *label = window.findChild<QLabel *>(name);
        QVERIFY(label);
        // The font in use, whatever the machine substitutes for Arial: a line of it, descenders
        // of "у" and "Ц" included, fits the caption.
        const QFontMetrics metrics = label->fontMetrics();
        // Both metrics must agree, so the measurements below use the font the label is set to.
        QCOMPARE(metrics.height(), QFontMetrics(label->font()).height());
        const QRect text = metrics.boundingRect(label->text());
        // contentsRect leaves out frame and margins, so this checks the room the text really gets.
        QVERIFY2(label->contentsRect().height() >= metrics.height(),
                 qPrintable(QStringLiteral("%1: %2 px for a font of %3 px").arg(name)
                                .arg(label->contentsRect().height()).arg(metrics.height())));
        // boundingRect covers the ink of this particular text, which can extend past the line
        // height.
        QVERIFY2(label->contentsRect().height() >= text.height(), name);
        // No more than a line: the room goes to the dial.
        QVERIFY2(label->height() < 2 * metrics.height(), name);
    }
}

void TestRealTimes::styleSheetIsTheMainWindows()
{
    // MainWindow is built with a serial-port source that lists no ports. Afterwards the source is
    // set back to an empty function.
    ScopedAppDir appDir;
    setSerialPortSource([] { return QList<SerialPortEntry>(); });
    MainWindow main;
    RealTimes window;
    // Without the non-empty check, two empty style sheets would pass as equal.
    QVERIFY(!window.styleSheet().isEmpty());
    QCOMPARE(window.styleSheet(), main.styleSheet());
    setSerialPortSource({});
}

// For each dial, checks that create_gauges put exactly one gauge into the dial's row, with stretch
// 0 and no alignment. It then checks that the gauge's twelve items come in this order with these
// radius percentages.
void TestRealTimes::itemsBackToFront()
{
    RealTimes window;
    window.create_gauges(5.0);

    for (int dial = 0; dial < 3; ++dial) {
        const QList<GaugeWidget *> gauges = gaugesOf(window, dial);
        QCOMPARE(gauges.size(), 1);
        GaugeWidget *gauge = gauges.first();
        auto *layout = window.findChild<QHBoxLayout *>(dialLayouts[dial]);
        QCOMPARE(layout->count(), 1);
        QCOMPARE(layout->itemAt(0)->widget(), gauge);
        QCOMPARE(layout->stretch(0), 0);
        QCOMPARE(layout->itemAt(0)->alignment(), Qt::Alignment());

        const QList<GaugeItem *> items = gauge->itemList();
        QCOMPARE(items.size(), 12);
        const QStringList classes = {"GaugeBackgroundItem", "GaugeBackgroundItem",
                                     "GaugeBackgroundItem", "GaugeArcItem",
                                     "GaugeDegreesItem",    "GaugeColorBand",
                                     "GaugeValuesItem",     "GaugeLabelItem",
                                     "GaugeLabelItem",      "GaugeNeedleItem",
                                     "GaugeBackgroundItem", "GaugeGlassItem"};
        // Index-aligned with classes. For example, the background item at index 10 has radius 7,
        // and the glass over everything has 88.
        const QVector<float> radii = {99, 92, 88, 55, 65, 50, 80, 70, 40, 60, 7, 88};
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(items.at(i)->metaObject()->className(), qPrintable(classes.at(i)));
            QCOMPARE(items.at(i)->radiusPercent(), radii.at(i));
        }

        using Stops = QList<GaugeBackgroundItem::Stop>;
        // Comparing with a freshly built GaugeBackgroundItem checks that items 0 and 10 kept the
        // default stops, whatever those are.
        QCOMPARE(qobject_cast<GaugeBackgroundItem *>(items.at(0))->stops(),
                 GaugeBackgroundItem().stops());
        QCOMPARE(qobject_cast<GaugeBackgroundItem *>(items.at(1))->stops(),
                 Stops({{0.1f, QColor(Qt::black)}, {1.0f, QColor(Qt::white)}}));
        QCOMPARE(qobject_cast<GaugeBackgroundItem *>(items.at(2))->stops(),
                 Stops({{0.1f, QColor(Qt::gray)}, {1.0f, QColor(Qt::darkGray)}}));
        QCOMPARE(qobject_cast<GaugeBackgroundItem *>(items.at(10))->stops(),
                 GaugeBackgroundItem().stops());

        auto *needle = qobject_cast<GaugeNeedleItem *>(items.at(9));
        // The needle's value label is the second label item, at index 8; the first, at index 7, is
        // the unit.
        QCOMPARE(needle->valueLabel(), qobject_cast<GaugeLabelItem *>(items.at(8)));
        QCOMPARE(needle->color(), QColor(Qt::white));
        // The colour band keeps its default bands on the default scale.
        auto *band = qobject_cast<GaugeColorBand *>(items.at(5));
        // The band stays at 0..100 while the needle scales in faces reach 50, 100, 200 or 1000, so
        // create_gauges does not rescale it.
        QCOMPARE(band->scaleMin(), 0.f);
        QCOMPARE(band->scaleMax(), 100.f);
    }
}

// Only input 1's face depends on the full scale; the input 2 and power rows are the same for every
// scale. For 5, 10 and 20, needleMax is ten times the top number, but for 12 it is 100 while the
// numbers end at 12.
void TestRealTimes::faces_data()
{
    QTest::addColumn<double>("fullScale");
    QTest::addColumn<int>("dial");
    QTest::addColumn<QVector<float>>("ticks");
    QTest::addColumn<QStringList>("texts"); // numbers (the lowest drawn twice), unit, value label
    QTest::addColumn<float>("needleMax");

    // The power dial numbers 0 to 100 in tens, whatever the full scale.
    const QVector<float> powerTicks = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    const QStringList powerTexts = {"0",  "0",  "10", "20", "30",   "40", "50",
                                    "60", "70", "80", "90", "100", "0,1%", "0"};

    // With a full scale of 5 only one tick, at 5, is found, and "0" is drawn once rather than
    // twice.
    QTest::newRow("5 V: input 1") << 5.0 << 0 << QVector<float>{5} << QStringList{"0", "5", "В", "0.0"}
                                  << 50.f;
    QTest::newRow("10 V: input 1") << 10.0 << 0 << QVector<float>{0, 10}
                                   << QStringList{"0", "0", "10", "В", "0.0"} << 100.f;
    QTest::newRow("20 mA: input 1") << 20.0 << 0 << QVector<float>{0, 10, 20}
                                    << QStringList{"0", "0", "10", "20", "мА", "0.0"} << 200.f;
    QTest::newRow("12: input 1") << 12.0 << 0 << QVector<float>{0, 12}
                                 << QStringList{"0", "0", "12", "мА", "0.0"} << 100.f;
    // QByteArray::number gives "5", "10", "20" and "12", so the tags read, for example, "5: input
    // 2".
    for (double fullScale : {5.0, 10.0, 20.0, 12.0}) {
        const QByteArray r = QByteArray::number(fullScale);
        // Input 2's value label reads "0", without the decimal that input 1 shows.
        QTest::newRow(r + ": input 2") << fullScale << 1 << QVector<float>{5}
                                       << QStringList{"0", "5", "В", "0"} << 50.f;
        QTest::newRow(r + ": power") << fullScale << 2 << powerTicks << powerTexts << 1000.f;
    }
}

void TestRealTimes::faces()
{
    QFETCH(double, fullScale);
    QFETCH(int, dial);
    QFETCH(QVector<float>, ticks);
    QFETCH(QStringList, texts);
    QFETCH(float, needleMax);

    RealTimes window;
    window.create_gauges(fullScale);
    // value(0) gives nullptr when the box holds no gauge, and the QVERIFY then stops the row.
    GaugeWidget *gauge = gaugesOf(window, dial).value(0);
    QVERIFY(gauge);

    const DrawnFace face = drawFace(gauge);
    QCOMPARE(face.ticks, ticks);
    QCOMPARE(face.texts, texts);

    // On the 5, 10 and 20 faces the needle works in tenths of the dial's numbers: a 0..5 face has
    // a 0..50 needle.
    auto *needle = firstItem<GaugeNeedleItem>(gauge);
    QCOMPARE(needle->scaleMin(), 0.f);
    QCOMPARE(needle->scaleMax(), needleMax);
}

// The input-1 dial of each analogue input type, built with the full scale that the type gives
// the live display.
void TestRealTimes::inputTypeFaces_data()
{
    // The type is stored as an int and passed back to Device::analogueType, which must return an
    // entry for each of these four.
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("scaleMax"); // the dial's numbers run from 0 to this
    QTest::addColumn<QString>("unit");
    QTest::addColumn<float>("needleMax");
    QTest::newRow("0-5 V") << int(Device::vhod1Volt5) << 5.f << "В" << 50.f;
    QTest::newRow("0-10 V") << int(Device::vhod1Volt10) << 10.f << "В" << 100.f;
    // Both current types give 20 and the same unit. The 4-20 dial still starts at 0, because the
    // needle's minimum is always 0 here.
    QTest::newRow("4-20 mA") << int(Device::vhod1Current4to20) << 20.f << "мА" << 200.f;
    QTest::newRow("0-20 mA") << int(Device::vhod1Current0to20) << 20.f << "мА" << 200.f;
}

void TestRealTimes::inputTypeFaces()
{
    QFETCH(int, type);
    QFETCH(float, scaleMax);
    QFETCH(QString, unit);
    QFETCH(float, needleMax);

    QVERIFY(Device::analogueType(type));
    RealTimes window;
    // The full scale comes from the type's entry, which ties that table to the faces rows: 5 gives
    // 50, 20 gives 200.
    window.create_gauges(Device::analogueType(type)->fullScale);
    GaugeWidget *gauge = gaugesOf(window, 0).value(0);
    QVERIFY(gauge);

    QCOMPARE(firstItem<GaugeValuesItem>(gauge)->scaleMax(), scaleMax);
    QCOMPARE(firstItem<GaugeLabelItem>(gauge)->text(), unit);
    auto *needle = firstItem<GaugeNeedleItem>(gauge);
    QCOMPARE(needle->scaleMin(), 0.f);
    QCOMPARE(needle->scaleMax(), needleMax);
}

void TestRealTimes::needleSetters_data()
{
    QTest::addColumn<double>("fullScale");
    QTest::addColumn<int>("dial");
    QTest::addColumn<int>("n");
    QTest::addColumn<float>("needleValue");
    QTest::addColumn<QString>("label");

    QTest::newRow("input 1, 37 -> 3.7") << 5.0 << 0 << 37 << 37.f << "3.7";
    QTest::newRow("input 1, 60 on 0..50 -> 5.0") << 5.0 << 0 << 60 << 50.f << "5.0";
    QTest::newRow("input 1, -3 -> 0.0") << 5.0 << 0 << -3 << 0.f << "0.0";
    QTest::newRow("input 1, 0..10 V, 73 -> 7.3") << 10.0 << 0 << 73 << 73.f << "7.3";
    QTest::newRow("input 1, 0..20 mA, 200 -> 20.0") << 20.0 << 0 << 200 << 200.f << "20.0";
    QTest::newRow("input 2, 25 -> 2.5") << 5.0 << 1 << 25 << 25.f << "2.5";
    QTest::newRow("input 2, 51 -> 5.0") << 5.0 << 1 << 51 << 50.f << "5.0";
    QTest::newRow("power, 537 -> 53.7") << 5.0 << 2 << 537 << 537.f << "53.7";
    QTest::newRow("power, 1200 -> 100.0") << 5.0 << 2 << 1200 << 1000.f << "100.0";
}

void TestRealTimes::needleSetters()
{
    QFETCH(double, fullScale);
    QFETCH(int, dial);
    QFETCH(int, n);
    QFETCH(float, needleValue);
    QFETCH(QString, label);

    RealTimes window;
    window.create_gauges(fullScale);
    // Any dial other than 0 or 1 goes to the power setter.
    switch (dial) {
    case 0: window.set_vhod1(n); break;
    case 1: window.set_vhod2(n); break;
    default: window.set_mosch(n); break;
    }

    GaugeWidget *gauge = gaugesOf(window, dial).value(0);
    auto *needle = firstItem<GaugeNeedleItem>(gauge);
    QCOMPARE(needle->value(), needleValue);
    QCOMPARE(needle->valueLabel()->text(), label);

    // The needle is drawn where the value lies on its scale, and the label shows the value.
    gauge->resize(250, 250);
    RecordingPaintDevice device(gauge->size());
    device.renderWidget(gauge);
    // The needle is the only polygon the gauge draws. GaugeProbe maps it back to a scale value,
    // and the tolerance is a thousandth of the needle's scale: 0.05 on 0..50, 1 on power's
    // 0..1000.
    const QVector<RecordingPaintDevice::Op> polygons = device.ops(RecordingPaintDevice::Op::Polygon);
    QCOMPARE(polygons.size(), 1);
    QVERIFY2(std::abs(GaugeProbe::needleValue(polygons.first(), needle) - needleValue)
                 < needle->scaleMax() / 1000,
             qPrintable(QString::number(GaugeProbe::needleValue(polygons.first(), needle))));
    QVERIFY(device.texts().contains(label));

    // The other two dials do not move.
    for (int other = 0; other < 3; ++other) {
        if (other != dial)
            QCOMPARE(firstItem<GaugeNeedleItem>(gaugesOf(window, other).value(0))->value(), 0.f);
    }
}

// code goes straight into a read-only field as decimal text.
void TestRealTimes::fieldSetters_data()
{
    QTest::addColumn<int>("dial");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("input 1, 511") << 0 << 511 << "511";
    QTest::newRow("input 1, 0") << 0 << 0 << "0";
    QTest::newRow("input 2, 256") << 1 << 256 << "256";
    QTest::newRow("power, 537") << 2 << 537 << "537";
    // Shown as they come, not clamped to any scale.
    QTest::newRow("power, 65535") << 2 << 65535 << "65535";
    QTest::newRow("input 2, -7") << 1 << -7 << "-7";
}

void TestRealTimes::fieldSetters()
{
    QFETCH(int, dial);
    QFETCH(int, code);
    QFETCH(QString, text);

    RealTimes window;
    window.create_gauges(5.0);
    switch (dial) {
    case 0: window.set_acp_vhod1(code); break;
    case 1: window.set_acp_vhod2(code); break;
    default: window.set_acp_mosch(code); break;
    }
    // Only the addressed field gets text; the other two stay empty.
    for (int other = 0; other < 3; ++other) {
        auto *field = window.findChild<QLineEdit *>(dialFields[other]);
        QCOMPARE(field->text(), other == dial ? text : QString());
    }
    // A field never moves a needle.
    QCOMPARE(firstItem<GaugeNeedleItem>(gaugesOf(window, dial).value(0))->value(), 0.f);
}

// The needle setters run before any dial exists, and the test passes only if they return without
// failing. The field setter still writes, because the fields exist from construction.
void TestRealTimes::settersBeforeGaugesAreHarmless()
{
    RealTimes window;
    window.set_vhod1(10);
    window.set_vhod2(10);
    window.set_mosch(10);
    window.set_acp_mosch(10);
    QCOMPARE(window.findChild<QLineEdit *>("acp_mosch")->text(), QStringLiteral("10"));
}

void TestRealTimes::clearReading_data()
{
    QTest::addColumn<int>("dial");
    QTest::newRow("input 1") << 0;
    QTest::newRow("input 2") << 1;
    QTest::newRow("power") << 2;
}

// A reading whose register got no answer: its field empties, the other two and every needle
// stay as they were.
void TestRealTimes::clearReading()
{
    QFETCH(int, dial);

    // Every field and needle gets a distinct value, so clearing the wrong reading would show.
    RealTimes window;
    window.create_gauges(5.0);
    window.set_vhod1(37);
    window.set_acp_vhod1(378);
    window.set_vhod2(21);
    window.set_acp_vhod2(215);
    window.set_mosch(537);
    window.set_acp_mosch(537);
    const QStringList shown = {"378", "215", "537"};
    const QList<float> needles = {37.f, 21.f, 537.f};

    // The int is cast to RealTimes::Reading, so the enum's values 0, 1 and 2 must name input 1,
    // input 2 and power in the same order as dialFields.
    window.clearReading(RealTimes::Reading(dial));
    for (int other = 0; other < 3; ++other) {
        QCOMPARE(window.findChild<QLineEdit *>(dialFields[other])->text(),
                 other == dial ? QString() : shown.at(other));
        QCOMPARE(firstItem<GaugeNeedleItem>(gaugesOf(window, other).value(0))->value(),
                 needles.at(other));
    }
}

// The three dials of each full scale the program uses, with values on their needles, at a square
// and an uneven size, against what they drew when the reference was taken
// (tests/data/live-dials.txt). VRK_WRITE_REFERENCE=1 writes the file anew instead of comparing:
// the first row that the run draws empties it, and every row then appends its own drawing.
void TestRealTimes::dialsDrawnAsReference_data()
{
    // Three scales times three dials times two sizes gives 18 rows. arg(5.0) prints "5", so a tag
    // reads "5: input 1 at 250x250", and the reference file holds it behind "== ".
    QTest::addColumn<double>("fullScale");
    QTest::addColumn<int>("dial");
    QTest::addColumn<QSize>("size");
    const char *const names[] = {"input 1", "input 2", "power"};
    for (double fullScale : {5.0, 10.0, 20.0}) {
        for (int dial = 0; dial < 3; ++dial) {
            for (const QSize &size : {QSize(250, 250), QSize(181, 143)}) {
                const QString tag = QStringLiteral("%1: %2 at %3x%4").arg(fullScale).arg(names[dial])
                                        .arg(size.width()).arg(size.height());
                QTest::newRow(qPrintable(tag)) << fullScale << dial << size;
            }
        }
    }
}

void TestRealTimes::dialsDrawnAsReference()
{
    QFETCH(double, fullScale);
    QFETCH(int, dial);
    QFETCH(QSize, size);

    RealTimes window;
    window.create_gauges(fullScale);
    // All three needles are set away from zero (37, 21 and 537), so each drawn dial shows a needle
    // and a label.
    window.set_vhod1(37);
    window.set_vhod2(21);
    window.set_mosch(537);
    // Taken out of its group box, so that no layout (and no font's size) decides its size.
    std::unique_ptr<GaugeWidget> gauge(gaugesOf(window, dial).value(0));
    QVERIFY(gauge);
    gauge->setParent(nullptr);
    gauge->resize(size);
    RecordingPaintDevice device(size);
    device.renderWidget(gauge.get());
    const QStringList log = PaintLog::describe(device);
    // A floor of 16 logged paint lines stops an almost empty drawing from passing.
    QVERIFY(log.size() >= 16);

    const QString header = QStringLiteral("== ") + QString::fromUtf8(QTest::currentDataTag());
    QFile file(QString::fromUtf8(VRK_TEST_DATA "/live-dials.txt"));
    if (qEnvironmentVariableIntValue("VRK_WRITE_REFERENCE")) {
        // The static persists across all rows of one run, so only the first row truncates the file
        // and later rows append. Each row then skips instead of comparing.
        static bool emptied = false;
        QVERIFY(file.open(emptied ? QIODevice::Append | QIODevice::Text
                                  : QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        emptied = true;
        file.write((QStringList(header) + log).join('\n').toUtf8() + '\n');
        QSKIP("reference written");
    }

    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
    // The expected block is the lines after this row's header, up to the next header or the first
    // empty line. An empty line inside a drawing would therefore cut the block short.
    const QStringList all = QString::fromUtf8(file.readAll()).split('\n');
    const int start = all.indexOf(header);
    QVERIFY2(start >= 0, qPrintable(header));
    QStringList expected;
    for (int i = start + 1; i < all.size() && !all.at(i).startsWith("== ") && !all.at(i).isEmpty(); ++i)
        expected << all.at(i);
    // PaintLog::difference returns an empty string when the logs match; otherwise its text becomes
    // the failure message.
    const QString difference = PaintLog::difference(expected, log);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestRealTimes::closingOnlyHides()
{
    // The window is allocated on the heap and watched through a QPointer, which becomes null if
    // the window is deleted.
    QPointer<RealTimes> window = new RealTimes;
    window->create_gauges(10.0);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // close() returns true when the close event was accepted.
    QVERIFY(window->close());
    // Handles the events that close posted before the QPointer is checked.
    QCoreApplication::processEvents();
    QVERIFY(window);
    QVERIFY(window->isHidden());
    // Still whole: its dials take values.
    window->set_vhod1(55);
    QCOMPARE(firstItem<GaugeNeedleItem>(gaugesOf(*window, 0).value(0))->valueLabel()->text(),
             QStringLiteral("5.5"));
    // The window has no parent, so nothing else deletes it.
    delete window;
}

// QTEST_MAIN creates the application object the widgets need and runs each private slot in order.
// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestRealTimes)
#include "tst_realtimes.moc"
