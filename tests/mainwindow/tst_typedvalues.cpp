// Numbers typed into the form's spin boxes key by key, past a box's bounds and within them: what
// the box keeps while typing, the value it takes on Enter or when it loses focus, and the slider
// and the partner box that follow that value. The digits of a number still being typed act on
// nothing; the number is taken once committed, also by a click on the write button.
#include "connectedwindow.h"
#include "dialoganswerer.h"
#include "host/serialportsource.h"
#include "mainwindow/mainwindow.h"
#include "mainwindowprobe.h"
#include "scopedappdir.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include <memory>

namespace {

// A number written with a point, as the box's locale writes it.
QString inBoxLocale(const QAbstractSpinBox *box, QString text)
{
    return text.replace(QLatin1Char('.'), box->locale().decimalPoint());
}

} // namespace

class TestTypedValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typedPastBound_data();
    void typedPastBound();
    void typedNumberTakenOnCommit_data();
    void typedNumberTakenOnCommit();
    void typedThenWriteAll();

private:
    bool prepareForm(int type, int mode);

    std::unique_ptr<ScopedAppDir> m_dir;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<MainWindowProbe> m_probe;
};

void TestTypedValues::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    MainWindowProbe::silenceUnmatchedSlotWarning();
    setSerialPortSource([] { return QList<SerialPortEntry>{{QStringLiteral("ttyUSB0"), true}}; });
}

void TestTypedValues::init()
{
    m_dir = std::make_unique<ScopedAppDir>();
    m_window = std::make_unique<MainWindow>();
    m_probe = std::make_unique<MainWindowProbe>(*m_window);
}

void TestTypedValues::cleanup()
{
    m_probe.reset();
    m_window.reset();
    m_dir.reset();
}

// The form as an open link leaves it, the output limits as read from a regulator, then input 1's
// type and the control mode clicked.
bool TestTypedValues::prepareForm(int type, int mode)
{
    if (!QMetaObject::invokeMethod(m_window.get(),
                                   "enabled_disabled_component_forms_btn_connect_comport",
                                   Q_ARG(bool, false)))
        return false;
    m_probe->widget<QDoubleSpinBox>("spin_parametr_out_max")->setValue(100.0);
    m_probe->widget<QDoubleSpinBox>("spin_parametr_out_min")->setValue(0.0);
    m_probe->grp_vhod1()->button(type)->click();
    m_probe->grp_set_vrk()->button(mode)->click();
    return true;
}

void TestTypedValues::typedPastBound_data()
{
    QTest::addColumn<int>("type");          // input-1 type clicked first
    QTest::addColumn<int>("mode");          // control mode clicked then
    QTest::addColumn<QString>("presetBox"); // a box set before typing, empty for none
    QTest::addColumn<double>("presetValue");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("whileTyping"); // the box's text before Enter or Tab
    QTest::addColumn<bool>("enter"); // Enter, or else Tab to the next control
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sliderName"); // empty: the box has none
    QTest::addColumn<int>("sliderValue");
    QTest::addColumn<QString>("partnerName"); // the object the box's handler bounds, or empty
    QTest::addColumn<QByteArray>("partnerProperty");
    QTest::addColumn<double>("partnerValue");

    QTest::newRow("output minimum 93 past a maximum of 90.0")
        << 1 << 0 << "spin_parametr_out_max" << 90.0 << "spin_parametr_out_min" << "93" << "93" << true
        << 90.0 << "90.0" << "slider_parametr_out_min" << 900 << "slider_parametr_out_max"
        << QByteArray("minimum") << 900.0;
    QTest::newRow("output minimum 93 past 90.0, focus lost")
        << 1 << 0 << "spin_parametr_out_max" << 90.0 << "spin_parametr_out_min" << "93" << "93" << false
        << 90.0 << "90.0" << "slider_parametr_out_min" << 900 << "spin_parametr_out_max"
        << QByteArray("minimum") << 90.0;
    QTest::newRow("output maximum 150 past 100.0")
        << 1 << 0 << "" << 0.0 << "spin_parametr_out_max" << "150" << "150" << true << 100.0 << "100.0"
        << "slider_parametr_out_max" << 1000 << "spin_parametr_out_min" << QByteArray("maximum")
        << 100.0;
    QTest::newRow("output minimum 45 within its bounds")
        << 1 << 0 << "spin_parametr_out_max" << 90.0 << "spin_parametr_out_min" << "45" << "45" << true
        << 45.0 << "45.0" << "slider_parametr_out_min" << 450 << "slider_parametr_out_max"
        << QByteArray("minimum") << 450.0;
    QTest::newRow("burst period 1500 past 999")
        << 1 << 2 << "" << 0.0 << "spin_set_vrk_periody" << "1500" << "1500" << true << 999.0 << "999"
        << "slider_set_vrk_periody" << 999 << "spin_set_vrk_razgon" << QByteArray("maximum")
        << 499.0;
    QTest::newRow("burst period 5 below 25")
        << 1 << 2 << "spin_set_vrk_periody" << 500.0 << "spin_set_vrk_periody" << "5" << "5" << true << 25.0 << "25"
        << "slider_set_vrk_periody" << 25 << "slider_set_vrk_razgon" << QByteArray("maximum")
        << 125.0;
    QTest::newRow("burst period 5 below 25, focus lost")
        << 1 << 2 << "spin_set_vrk_periody" << 500.0 << "spin_set_vrk_periody" << "5" << "5" << false
        << 25.0 << "25" << "slider_set_vrk_periody" << 25 << "spin_set_vrk_razgon"
        << QByteArray("maximum") << 12.0;
    QTest::newRow("rise time 45.5 past 30.0")
        << 1 << 0 << "" << 0.0 << "spin_set_vrk_nar" << "45.5" << "45.5" << true << 30.0 << "30.0"
        << "slider_set_vrk_nar" << 300 << "" << QByteArray() << 0.0;
    // More decimals than the box shows are refused key by key, as before.
    QTest::newRow("rise time 12.34 keeps one decimal")
        << 1 << 0 << "" << 0.0 << "spin_set_vrk_nar" << "12.34" << "12.3" << true << 12.3 << "12.3"
        << "slider_set_vrk_nar" << 123 << "" << QByteArray() << 0.0;
    QTest::newRow("device address 200 past 127")
        << 1 << 0 << "" << 0.0 << "spin_set_id_ustr" << "200" << "200" << true << 127.0 << "127"
        << "slider_set_id_ustr" << 127 << "" << QByteArray() << 0.0;
    QTest::newRow("link address 150 past 127")
        << 1 << 0 << "" << 0.0 << "spin_address_device" << "150" << "150" << true << 127.0 << "127" << ""
        << 0 << "" << QByteArray() << 0.0;
    QTest::newRow("time-out 20000 past 10000")
        << 1 << 0 << "" << 0.0 << "spin_tm" << "20000" << "20000" << true << 10000.0 << "10000" << "" << 0
        << "" << QByteArray() << 0.0;
    QTest::newRow("time-out 500 below 1000, focus lost")
        << 1 << 0 << "spin_tm" << 3000.0 << "spin_tm" << "500" << "500" << false << 1000.0 << "1000" << ""
        << 0 << "" << QByteArray() << 0.0;
}

void TestTypedValues::typedPastBound()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(QString, presetBox);
    QFETCH(double, presetValue);
    QFETCH(QString, boxName);
    QFETCH(QString, typed);
    QFETCH(QString, whileTyping);
    QFETCH(bool, enter);
    QFETCH(double, value);
    QFETCH(QString, shown);
    QFETCH(QString, sliderName);
    QFETCH(int, sliderValue);
    QFETCH(QString, partnerName);
    QFETCH(QByteArray, partnerProperty);
    QFETCH(double, partnerValue);

    QVERIFY(prepareForm(type, mode));
    if (!presetBox.isEmpty()) {
        QAbstractSpinBox *preset = m_probe->widget<QAbstractSpinBox>(qPrintable(presetBox));
        QVERIFY(preset->setProperty("value", presetValue));
    }

    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto *box = m_probe->widget<QAbstractSpinBox>(qPrintable(boxName));
    QVERIFY2(box->isEnabled(), qPrintable(boxName));
    box->setFocus(Qt::OtherFocusReason);
    QVERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, inBoxLocale(box, typed));
    QCOMPARE(box->text(), inBoxLocale(box, whileTyping));

    QTest::keyClick(box, enter ? Qt::Key_Enter : Qt::Key_Tab);
    if (!enter)
        QVERIFY(!box->hasFocus());

    QCOMPARE(box->property("value").toDouble(), value);
    QCOMPARE(box->text(), inBoxLocale(box, shown));
    if (!sliderName.isEmpty())
        QCOMPARE(m_probe->widget<QSlider>(qPrintable(sliderName))->value(), sliderValue);
    if (!partnerName.isEmpty()) {
        QObject *partner = m_probe->widget<QObject>(qPrintable(partnerName));
        QCOMPARE(partner->property(partnerProperty.constData()).toDouble(), partnerValue);
    }
}

void TestTypedValues::typedNumberTakenOnCommit_data()
{
    QTest::addColumn<int>("type");          // input-1 type clicked first
    QTest::addColumn<int>("mode");          // control mode clicked then
    QTest::addColumn<QStringList>("presets"); // "box value", set in order
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("commit"); // "Enter", "Tab" or "click" on the watched box
    QTest::addColumn<double>("value");   // the typed box's value at the end
    QTest::addColumn<QString>("watchedName"); // a box that the typed one bounds
    QTest::addColumn<double>("watchedValue"); // its value, while typing and after

    // Burst control with soft start: the ramp may take half of the burst period. The 25 on the
    // way to 250 would hold the ramp at 12.
    const QStringList burst{"spin_set_vrk_periody 999", "spin_set_vrk_razgon 100"};
    for (const char *commit : {"Enter", "Tab", "click"}) {
        QTest::addRow("burst period 250 beside a ramp of 100, %s", commit)
            << 1 << 3 << burst << "spin_set_vrk_periody" << "250" << commit << 250.0
            << "spin_set_vrk_razgon" << 100.0;
    }
    // Input 1 under RS-485 control: the setpoint keeps within the output limits. The 1.0 and the
    // 10.0 on the way to 100 would pull the setpoint down to 10.0.
    const QStringList rs485{"spin_parametr_out_max 90", "spin_rs_485 50"};
    for (const char *commit : {"Enter", "Tab", "click"}) {
        QTest::addRow("output maximum 100 beside a setpoint of 50.0, %s", commit)
            << 5 << 0 << rs485 << "spin_parametr_out_max" << "100" << commit << 100.0
            << "spin_rs_485" << 50.0;
    }
}

void TestTypedValues::typedNumberTakenOnCommit()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(QStringList, presets);
    QFETCH(QString, boxName);
    QFETCH(QString, typed);
    QFETCH(QString, commit);
    QFETCH(double, value);
    QFETCH(QString, watchedName);
    QFETCH(double, watchedValue);

    QVERIFY(prepareForm(type, mode));
    for (const QString &preset : presets) {
        const QStringList parts = preset.split(QLatin1Char(' '));
        m_probe->widget<QDoubleSpinBox>(qPrintable(parts.at(0)))->setValue(parts.at(1).toDouble());
    }
    auto *watched = m_probe->widget<QDoubleSpinBox>(qPrintable(watchedName));
    QCOMPARE(watched->value(), watchedValue);

    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto *box = m_probe->widget<QDoubleSpinBox>(qPrintable(boxName));
    QVERIFY2(box->isEnabled() && watched->isEnabled(), qPrintable(boxName));
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    for (const QChar key : typed) {
        QTest::keyClicks(box, QString(key));
        QCOMPARE(watched->value(), watchedValue);
    }

    if (commit == QLatin1String("Enter")) {
        QTest::keyClick(box, Qt::Key_Enter);
    } else if (commit == QLatin1String("Tab")) {
        QTest::keyClick(box, Qt::Key_Tab);
    } else {
        QTest::mouseClick(watched, Qt::LeftButton, Qt::NoModifier,
                          QPoint(watched->width() / 3, watched->height() / 2));
        QVERIFY(watched->hasFocus());
    }
    QCOMPARE(box->value(), value);
    QCOMPARE(watched->value(), watchedValue);
}

// A number typed and then a click on "Запись всех регистров", with no Enter: the button takes
// the focus when pressed, the box commits its number, and write-all sends it as typed, with the
// ramp that the digits on the way did not touch.
void TestTypedValues::typedThenWriteAll()
{
    ConnectedWindow bench;
    QVERIFY(bench.start());
    bench.device().setRegister(0x0030, 3); // burst control with soft start
    bench.device().setRegister(0x0050, 999);
    bench.device().setRegister(0x0051, 100);
    QVERIFY(bench.readAll());
    MainWindow &window = bench.window();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    auto *period = bench.widget<QDoubleSpinBox>(QStringLiteral("spin_set_vrk_periody"));
    period->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(period, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(period, QStringLiteral("250"));

    DialogAnswerer answers; // "Запись прошла успешно."
    bench.device().clearFrames();
    auto *write = bench.widget<QPushButton>(QStringLiteral("btn_write_vrk"));
    QTest::mouseClick(write, Qt::LeftButton);

    QMap<QString, quint16> written;
    for (const VrkStandIn::Frame &frame : bench.framesWithFunction(0x06))
        written.insert(QString::fromLatin1(frame.bytes.mid(2, 2).toHex()),
                       quint16((quint8(frame.bytes.at(4)) << 8) | quint8(frame.bytes.at(5))));
    QCOMPARE(written.value(QStringLiteral("0050")), quint16(250));
    QCOMPARE(written.value(QStringLiteral("0051")), quint16(100));
    QCOMPARE(bench.device().registerValue(0x0050), quint16(250));
}

QTEST_MAIN(TestTypedValues)
#include "tst_typedvalues.moc"
