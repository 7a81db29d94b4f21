// The form's enabled states: in each state that the link and the two modes leave, which named
// controls and actions of the form are disabled by themselves. Every other named object is
// enabled, so each table pins the whole form.

#include "connectedwindow.h"
#include "dialoganswerer.h"
#include "host/serialportsource.h"
#include "mainwindow/mainwindow.h"
#include "mainwindowprobe.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QSerialPort>
#include <QWidget>
#include <QtTest>

#include <algorithm>

namespace {

// The named widgets and actions of the window whose own enabled flag is off, by name. Qt's
// internal parts ("qt_...") are left out; the form's own sit inside them (its scroll area).
QStringList disabledObjects(MainWindow &window)
{
    QStringList disabled;
    const auto widgets = window.findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        if (widget->testAttribute(Qt::WA_ForceDisabled))
            disabled << widget->objectName();
    }
    const auto actions = window.findChildren<QAction *>();
    for (const QAction *action : actions) {
        if (!action->isEnabled())
            disabled << action->objectName();
    }
    disabled.erase(std::remove_if(disabled.begin(), disabled.end(),
                                  [](const QString &name) {
                                      return name.isEmpty() || name.startsWith(QLatin1String("qt_"));
                                  }),
                   disabled.end());
    disabled.sort();
    return disabled;
}

QStringList names(const char *list)
{
    return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Reads the form from a stand-in whose input 1 has `inputType` and input 2 `role`.
bool readForm(ConnectedWindow &bench, int inputType, int role)
{
    bench.device().setRegister(0x0010, quint16(inputType));
    bench.device().setRegister(0x0020, quint16(role));
    bench.device().setRegister(0x0062, 0);
    bench.device().setRegister(0x0063, 1000);
    bench.device().setRegister(0x0060, 375);
    bench.click(QStringLiteral("btn_read_vrk"));
    return bench.statusText() == QStringLiteral("Загрузка зевершена");
}

// A connected window, its form read with input 1 at 0-5 V and input 2 in use when `read`.
bool startedAndRead(ConnectedWindow &bench, bool read)
{
    return bench.start() && (!read || readForm(bench, 1, 1));
}

// A connected window whose form was read with that input 1 and input 2, and whose mode switch of
// that name has been clicked on; false when the mode did not come on.
bool switchedOn(ConnectedWindow &bench, const char *modeSwitch, int inputType, int role)
{
    if (!bench.start() || !readForm(bench, inputType, role))
        return false;
    bench.click(QString::fromLatin1(modeSwitch));
    return bench.widget<QCheckBox>(QString::fromLatin1(modeSwitch))->isChecked();
}

bool switchedOff(ConnectedWindow &bench, const char *modeSwitch)
{
    bench.click(QString::fromLatin1(modeSwitch));
    return !bench.widget<QCheckBox>(QString::fromLatin1(modeSwitch))->isChecked();
}

// The input-1 radio buttons of those types clicked in order, as the operator clicks them.
void clickVhod1Types(ConnectedWindow &bench, const QList<int> &types)
{
    for (int type : types)
        bench.click(QStringLiteral("rd_vhod_%1").arg(type));
}

using Behaviour = VrkStandIn::Behaviour;

// The tables, written from the form's behaviour: the objects disabled by themselves.
namespace disabledIn {

const char linkOpenVhod1Off[] =
        "btn_conn chek_mosh_rs_485 chek_real_time_vrk chk_invers chk_invers_vhod2 cmb_baud "
        "cmb_com cmb_parity gr_box_485 gr_box_set_vrk_kommut gr_box_set_vrk_perehod "
        "gr_box_set_vrk_periody gr_box_set_vrk_razgon gr_box_vhod1_max gr_box_vhod1_min "
        "gr_box_vhod2_max gr_box_vhod2_min group_vhod_2 rd_vhod2_1";
const char linkOpenVhod1Analogue[] =
        "btn_conn chek_mosh_rs_485 chek_real_time_vrk chk_invers chk_invers_vhod2 cmb_baud "
        "cmb_com cmb_parity gr_box_485 gr_box_set_vrk_kommut gr_box_set_vrk_perehod "
        "gr_box_set_vrk_periody gr_box_set_vrk_razgon gr_box_vhod1_max gr_box_vhod1_min "
        "gr_box_vhod2_max gr_box_vhod2_min rd_vhod2_1";
const char linkOpenVhod1Rs485[] =
        "btn_conn chek_mosh_rs_485 chek_real_time_vrk chk_invers chk_invers_vhod2 cmb_baud "
        "cmb_com cmb_parity gr_box_set_vrk_kommut gr_box_set_vrk_perehod "
        "gr_box_set_vrk_periody gr_box_set_vrk_razgon gr_box_vhod1_max gr_box_vhod1_min "
        "gr_box_vhod2_max gr_box_vhod2_min group_vhod_2 rd_vhod2_1";
const char linkClosedNothingRead[] =
        "btn_disconn btn_read_vrk btn_save_settings btn_write_vrk chek_mosh_rs_485 "
        "chek_real_time_vrk chk_invers chk_invers_vhod2 export_config gr_box_485 "
        "gr_box_set_vrk_kommut gr_box_set_vrk_nar gr_box_set_vrk_perehod "
        "gr_box_set_vrk_periody gr_box_set_vrk_razgon gr_box_set_vrk_spad gr_box_vhod1_max "
        "gr_box_vhod1_min gr_box_vhod2_max gr_box_vhod2_min group_set_out group_set_rele "
        "group_set_rs_485 group_set_vrk group_set_vrk_lin group_vhod_1 group_vhod_2 "
        "import_config rd_vhod2_1 spin_address_device spin_tm";
const char linkClosedReadAnalogue[] =
        "btn_disconn btn_read_vrk btn_save_settings btn_write_vrk chek_mosh_rs_485 "
        "chek_real_time_vrk chk_invers chk_invers_vhod2 export_config gr_box_485 "
        "gr_box_set_vrk_kommut gr_box_set_vrk_nar gr_box_set_vrk_perehod "
        "gr_box_set_vrk_periody gr_box_set_vrk_razgon gr_box_set_vrk_spad gr_box_vhod1_max "
        "gr_box_vhod1_min gr_box_vhod2_max gr_box_vhod2_min group_set_out group_set_rele "
        "group_set_rs_485 group_set_vrk group_vhod_1 group_vhod_2 import_config "
        "spin_address_device spin_tm";
const char linkClosedReadRs485[] =
        "btn_disconn btn_read_vrk btn_save_settings btn_write_vrk chek_mosh_rs_485 "
        "chek_real_time_vrk chk_invers chk_invers_vhod2 export_config gr_box_485 "
        "gr_box_set_vrk_kommut gr_box_set_vrk_nar gr_box_set_vrk_perehod "
        "gr_box_set_vrk_periody gr_box_set_vrk_razgon gr_box_set_vrk_spad gr_box_vhod1_max "
        "gr_box_vhod1_min gr_box_vhod2_max gr_box_vhod2_min group_set_out group_set_rele "
        "group_set_rs_485 group_set_vrk group_vhod_1 group_vhod_2 import_config rd_vhod2_1 "
        "spin_address_device spin_tm";
const char liveDisplayOn[] =
        "btn_conn btn_default_set chk_invers chk_invers_vhod2 cmb_baud cmb_com cmb_parity "
        "gr_box_485 gr_box_parametr_out_max gr_box_parametr_out_min gr_box_set_vrk_kommut "
        "gr_box_set_vrk_perehod gr_box_set_vrk_periody gr_box_set_vrk_razgon gr_box_vhod1_max "
        "gr_box_vhod1_min gr_box_vhod2_max gr_box_vhod2_min group_set_com_ports "
        "group_set_read_write group_set_rele group_set_rs_485 group_set_vrk import_config "
        "rd_vhod2_1 rd_vhod2_2 rd_vhod2_3 rd_vhod_0 rd_vhod_1 rd_vhod_2 rd_vhod_3 rd_vhod_4 "
        "rd_vhod_5";
const char liveDisplayOffVhod2Off[] =
        "btn_conn chk_invers_vhod2 cmb_baud cmb_com cmb_parity gr_box_485 gr_box_set_vrk_kommut "
        "gr_box_set_vrk_perehod gr_box_set_vrk_periody gr_box_set_vrk_razgon gr_box_vhod2_max "
        "gr_box_vhod2_min";
const char liveDisplayOffVhod2InUse[] =
        "btn_conn cmb_baud cmb_com cmb_parity gr_box_485 gr_box_parametr_out_max "
        "gr_box_parametr_out_min gr_box_set_vrk_kommut gr_box_set_vrk_perehod "
        "gr_box_set_vrk_periody gr_box_set_vrk_razgon";
const char liveDisplayOffRs485[] =
        "btn_conn cmb_baud cmb_com cmb_parity gr_box_parametr_out_max gr_box_parametr_out_min "
        "gr_box_set_vrk_kommut gr_box_set_vrk_perehod gr_box_set_vrk_periody "
        "gr_box_set_vrk_razgon";
const char rs485ModeOn[] =
        "btn_conn btn_default_set chek_real_time_vrk chk_invers chk_invers_vhod2 cmb_baud "
        "cmb_com cmb_parity gr_box_parametr_out_max gr_box_parametr_out_min "
        "gr_box_set_vrk_kommut gr_box_set_vrk_perehod gr_box_set_vrk_periody "
        "gr_box_set_vrk_razgon gr_box_vhod1_max gr_box_vhod1_min gr_box_vhod2_max "
        "gr_box_vhod2_min group_set_com_ports group_set_read_write group_set_rele "
        "group_set_rs_485 group_set_vrk group_vhod_2 import_config rd_vhod2_1 rd_vhod_0 "
        "rd_vhod_1 rd_vhod_2 rd_vhod_3 rd_vhod_4 rd_vhod_5";
const char rs485ModeOffLiveLocked[] =
        "btn_conn chek_real_time_vrk chk_invers chk_invers_vhod2 cmb_baud cmb_com cmb_parity "
        "gr_box_set_vrk_kommut gr_box_set_vrk_perehod gr_box_set_vrk_periody "
        "gr_box_set_vrk_razgon gr_box_vhod1_max gr_box_vhod1_min gr_box_vhod2_max "
        "gr_box_vhod2_min group_vhod_2 rd_vhod2_1";
const char rs485ModeOffLiveFree[] =
        "btn_conn chk_invers chk_invers_vhod2 cmb_baud cmb_com cmb_parity "
        "gr_box_set_vrk_kommut gr_box_set_vrk_perehod gr_box_set_vrk_periody "
        "gr_box_set_vrk_razgon gr_box_vhod1_max gr_box_vhod1_min gr_box_vhod2_max "
        "gr_box_vhod2_min group_vhod_2 rd_vhod2_1";


const char rs485ModeOffNotReconnected[] =
        "btn_conn chek_real_time_vrk chk_invers chk_invers_vhod2 cmb_baud cmb_com cmb_parity "
        "gr_box_set_vrk_kommut gr_box_set_vrk_perehod gr_box_set_vrk_periody "
        "gr_box_set_vrk_razgon gr_box_vhod1_max gr_box_vhod1_min gr_box_vhod2_max "
        "gr_box_vhod2_min group_vhod_2 rd_vhod2_1";

const char rs485RefusedAnalogue[] =
        "btn_conn chk_invers_vhod2 cmb_baud cmb_com cmb_parity gr_box_485 gr_box_set_vrk_kommut "
        "gr_box_set_vrk_perehod gr_box_set_vrk_periody gr_box_set_vrk_razgon gr_box_vhod2_max "
        "gr_box_vhod2_min";
const char rs485RefusedVhod1Off[] =
        "btn_conn chek_mosh_rs_485 chek_real_time_vrk chk_invers chk_invers_vhod2 cmb_baud "
        "cmb_com cmb_parity gr_box_485 gr_box_set_vrk_kommut gr_box_set_vrk_perehod "
        "gr_box_set_vrk_periody gr_box_set_vrk_razgon gr_box_vhod1_max gr_box_vhod1_min "
        "gr_box_vhod2_max gr_box_vhod2_min group_vhod_2 rd_vhod2_1";
const char rs485RefusedNoReply[] =
        "btn_conn chek_real_time_vrk chk_invers chk_invers_vhod2 cmb_baud cmb_com cmb_parity "
        "gr_box_set_vrk_kommut gr_box_set_vrk_perehod gr_box_set_vrk_periody "
        "gr_box_set_vrk_razgon gr_box_vhod1_max gr_box_vhod1_min gr_box_vhod2_max "
        "gr_box_vhod2_min group_glav group_vhod_2 rd_vhod2_1";
const char readAllNoReply[] =
        "btn_conn chek_real_time_vrk chk_invers chk_invers_vhod2 cmb_baud cmb_com cmb_parity "
        "gr_box_485 gr_box_set_vrk_kommut gr_box_set_vrk_nar gr_box_set_vrk_perehod "
        "gr_box_set_vrk_periody gr_box_set_vrk_razgon gr_box_set_vrk_spad gr_box_vhod1_max "
        "gr_box_vhod1_min gr_box_vhod2_max gr_box_vhod2_min group_glav group_set_vrk_lin "
        "group_vhod_2 rd_vhod2_1";
const char writeAllNoReply[] =
        "btn_conn chek_mosh_rs_485 cmb_baud cmb_com cmb_parity gr_box_485 "
        "gr_box_parametr_out_max gr_box_parametr_out_min gr_box_set_vrk_kommut "
        "gr_box_set_vrk_perehod gr_box_set_vrk_periody gr_box_set_vrk_razgon group_glav";
const char saveNoEcho[] =
        "btn_conn chek_real_time_vrk chk_invers chk_invers_vhod2 cmb_baud cmb_com cmb_parity "
        "gr_box_485 gr_box_set_vrk_kommut gr_box_set_vrk_nar gr_box_set_vrk_perehod "
        "gr_box_set_vrk_periody gr_box_set_vrk_razgon gr_box_set_vrk_spad gr_box_vhod1_max "
        "gr_box_vhod1_min gr_box_vhod2_max gr_box_vhod2_min group_set_vrk_lin group_vhod_2 "
        "rd_vhod2_1";
const char portGoneNothingRead[] =
        "btn_read_vrk btn_save_settings btn_write_vrk chek_mosh_rs_485 chek_real_time_vrk "
        "chk_invers chk_invers_vhod2 export_config gr_box_485 gr_box_set_vrk_kommut "
        "gr_box_set_vrk_nar gr_box_set_vrk_perehod gr_box_set_vrk_periody gr_box_set_vrk_razgon "
        "gr_box_set_vrk_spad gr_box_vhod1_max gr_box_vhod1_min gr_box_vhod2_max gr_box_vhod2_min "
        "group_set_out group_set_rele group_set_rs_485 group_set_vrk group_set_vrk_lin "
        "group_vhod_1 group_vhod_2 import_config rd_vhod2_1 spin_address_device spin_tm";
const char portGoneAfterRead[] =
        "btn_disconn btn_read_vrk btn_save_settings btn_write_vrk chek_mosh_rs_485 "
        "chek_real_time_vrk chk_invers chk_invers_vhod2 export_config gr_box_485 "
        "gr_box_set_vrk_kommut gr_box_set_vrk_nar gr_box_set_vrk_perehod gr_box_set_vrk_periody "
        "gr_box_set_vrk_razgon gr_box_set_vrk_spad gr_box_vhod1_max gr_box_vhod1_min "
        "gr_box_vhod2_max gr_box_vhod2_min group_set_out group_set_rele group_set_rs_485 "
        "group_set_vrk group_vhod_1 group_vhod_2 import_config spin_address_device spin_tm";
const char clickedOffAfterAnalogue[] =
        "btn_conn chek_real_time_vrk chk_invers cmb_baud cmb_com cmb_parity gr_box_485 "
        "gr_box_parametr_out_max gr_box_parametr_out_min gr_box_set_vrk_kommut "
        "gr_box_set_vrk_perehod gr_box_set_vrk_periody gr_box_set_vrk_razgon gr_box_vhod1_max "
        "gr_box_vhod1_min group_vhod_2";
const char clickedBackToAnalogue[] =
        "btn_conn cmb_baud cmb_com cmb_parity gr_box_485 gr_box_parametr_out_max "
        "gr_box_parametr_out_min gr_box_set_vrk_kommut gr_box_set_vrk_perehod "
        "gr_box_set_vrk_periody gr_box_set_vrk_razgon";
const char clickedRs485NotReady[] =
        "btn_conn chek_mosh_rs_485 chek_real_time_vrk chk_invers cmb_baud cmb_com cmb_parity "
        "gr_box_parametr_out_max gr_box_parametr_out_min gr_box_set_vrk_kommut "
        "gr_box_set_vrk_perehod gr_box_set_vrk_periody gr_box_set_vrk_razgon gr_box_vhod1_max "
        "gr_box_vhod1_min group_vhod_2";
const char clickedAnalogueLiveLocked[] =
        "btn_conn chek_real_time_vrk chk_invers_vhod2 cmb_baud cmb_com cmb_parity gr_box_485 "
        "gr_box_set_vrk_kommut gr_box_set_vrk_perehod gr_box_set_vrk_periody "
        "gr_box_set_vrk_razgon gr_box_vhod2_max gr_box_vhod2_min";
const char clickedRs485Ready[] =
        "btn_conn chek_real_time_vrk chk_invers chk_invers_vhod2 cmb_baud cmb_com cmb_parity "
        "gr_box_set_vrk_kommut gr_box_set_vrk_perehod gr_box_set_vrk_periody "
        "gr_box_set_vrk_razgon gr_box_vhod1_max gr_box_vhod1_min gr_box_vhod2_max "
        "gr_box_vhod2_min group_vhod_2";
const char writtenAnalogue[] =
        "btn_conn chek_mosh_rs_485 chk_invers_vhod2 cmb_baud cmb_com cmb_parity gr_box_485 "
        "gr_box_set_vrk_kommut gr_box_set_vrk_perehod gr_box_set_vrk_periody "
        "gr_box_set_vrk_razgon gr_box_vhod2_max gr_box_vhod2_min group_glav";
const char writtenRs485[] =
        "btn_conn chek_real_time_vrk chk_invers cmb_baud cmb_com cmb_parity "
        "gr_box_parametr_out_max gr_box_parametr_out_min gr_box_set_vrk_kommut "
        "gr_box_set_vrk_perehod gr_box_set_vrk_periody gr_box_set_vrk_razgon gr_box_vhod1_max "
        "gr_box_vhod1_min group_glav group_vhod_2";
const char writtenOff[] =
        "btn_conn chek_mosh_rs_485 chek_real_time_vrk chk_invers cmb_baud cmb_com cmb_parity "
        "gr_box_485 gr_box_parametr_out_max gr_box_parametr_out_min gr_box_set_vrk_kommut "
        "gr_box_set_vrk_perehod gr_box_set_vrk_periody gr_box_set_vrk_razgon gr_box_vhod1_max "
        "gr_box_vhod1_min group_glav group_vhod_2";

} // namespace disabledIn

} // namespace

class TestFormStates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void linkOpen_data();
    void linkOpen();
    void linkClosed_data();
    void linkClosed();
    void liveDisplayOn_data();
    void liveDisplayOn();
    void liveDisplayOff_data();
    void liveDisplayOff();
    void liveDisplayOffAsRead_data();
    void liveDisplayOffAsRead();
    void rs485ModeOn();
    void rs485ModeOff_data();
    void rs485ModeOff();
    void rs485ModeRefused_data();
    void rs485ModeRefused();
    void exchangeWithoutReply_data();
    void exchangeWithoutReply();
    void portGone_data();
    void portGone();
    void vhod1Clicked_data();
    void vhod1Clicked();
    void vhod1Written_data();
    void vhod1Written();
};

void TestFormStates::initTestCase()
{
    MainWindowProbe::silenceUnmatchedSlotWarning();
}

void TestFormStates::linkOpen_data()
{
    QTest::addColumn<int>("inputType");
    QTest::addColumn<QStringList>("disabled");
    QTest::newRow("input 1 off") << 0 << names(disabledIn::linkOpenVhod1Off);
    QTest::newRow("input 1 analogue") << 1 << names(disabledIn::linkOpenVhod1Analogue);
    QTest::newRow("input 1 over RS-485") << 5 << names(disabledIn::linkOpenVhod1Rs485);
}

// The link opened on a form whose input-1 radio the operator could not have set while the link
// was closed: the input-type part of the link-open switch is what differs between the rows.
void TestFormStates::linkOpen()
{
    QFETCH(int, inputType);
    QFETCH(QStringList, disabled);

    ConnectedWindow bench;
    QVERIFY(bench.start());
    bench.disconnectLink();
    MainWindowProbe(bench.window()).grp_vhod1()->button(inputType)->setChecked(true);
    QVERIFY(bench.connectLink());
    QCOMPARE(disabledObjects(bench.window()), disabled);
}

void TestFormStates::linkClosed_data()
{
    QTest::addColumn<int>("inputType");
    QTest::addColumn<QStringList>("disabled");
    QTest::newRow("nothing read") << -1 << names(disabledIn::linkClosedNothingRead);
    QTest::newRow("read with input 1 analogue") << 1 << names(disabledIn::linkClosedReadAnalogue);
    QTest::newRow("read with input 1 over RS-485") << 5 << names(disabledIn::linkClosedReadRs485);
}

void TestFormStates::linkClosed()
{
    QFETCH(int, inputType);
    QFETCH(QStringList, disabled);

    ConnectedWindow bench;
    QVERIFY(bench.start());
    if (inputType >= 0)
        QVERIFY(readForm(bench, inputType, 1));
    bench.disconnectLink();
    QCOMPARE(disabledObjects(bench.window()), disabled);
}

void TestFormStates::liveDisplayOn_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QStringList>("disabled");
    QTest::newRow("input 2 off") << 0 << names(disabledIn::liveDisplayOn);
    QTest::newRow("input 2 in use") << 1 << names(disabledIn::liveDisplayOn);
}

void TestFormStates::liveDisplayOn()
{
    QFETCH(int, role);
    QFETCH(QStringList, disabled);

    ConnectedWindow bench;
    QVERIFY(switchedOn(bench, "chek_real_time_vrk", 1, role));
    QCOMPARE(disabledObjects(bench.window()), disabled);
}

void TestFormStates::liveDisplayOff_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("rs485Flags");
    QTest::addColumn<QStringList>("disabled");
    QTest::newRow("input 2 off") << 0 << false << names(disabledIn::liveDisplayOffVhod2Off);
    QTest::newRow("input 2 in use") << 1 << false << names(disabledIn::liveDisplayOffVhod2InUse);
    QTest::newRow("input 1 flagged as RS-485 control")
            << 1 << true << names(disabledIn::liveDisplayOffRs485);
}

// The switch-off leaves the live window as it is; what it enables again follows the input types
// on the form (an input without a use keeps its levels and inversion disabled, input 2 in use
// keeps the output limits), and the RS-485 box is enabled when the flags say input 1 is under
// RS-485 control (the last row sets them while the display is on).
void TestFormStates::liveDisplayOff()
{
    QFETCH(int, role);
    QFETCH(bool, rs485Flags);
    QFETCH(QStringList, disabled);

    ConnectedWindow bench;
    QVERIFY(switchedOn(bench, "chek_real_time_vrk", 1, role));
    if (rs485Flags) {
        MainWindowProbe probe(bench.window());
        probe.skip_vhod1() = 1;
        probe.skip_rs_485() = 0;
    }
    QVERIFY(switchedOff(bench, "chek_real_time_vrk"));
    QCOMPARE(disabledObjects(bench.window()), disabled);
}

void TestFormStates::liveDisplayOffAsRead_data()
{
    QTest::addColumn<int>("inputType");
    QTest::addColumn<int>("role");
    QTest::newRow("0-5 V, input 2 not used") << 1 << 0;
    QTest::newRow("0-5 V, input 2 role 1") << 1 << 1;
    QTest::newRow("0-5 V, input 2 role 2") << 1 << 2;
    QTest::newRow("0-10 V, input 2 not used") << 2 << 0;
    QTest::newRow("4-20 mA, input 2 not used") << 3 << 0;
    QTest::newRow("0-20 mA, input 2 role 2") << 4 << 2;
}

// Switched on and off, the display leaves every control enabled or disabled as the read-all of
// the same values left it: nothing the input types disabled can be edited after it (write-all
// would pass it over).
void TestFormStates::liveDisplayOffAsRead()
{
    QFETCH(int, inputType);
    QFETCH(int, role);

    ConnectedWindow bench;
    QVERIFY(bench.start());
    QVERIFY(readForm(bench, inputType, role));
    const QStringList asRead = disabledObjects(bench.window());
    bench.click(QStringLiteral("chek_real_time_vrk"));
    QVERIFY(bench.widget<QCheckBox>(QStringLiteral("chek_real_time_vrk"))->isChecked());
    QVERIFY(switchedOff(bench, "chek_real_time_vrk"));
    QCOMPARE(disabledObjects(bench.window()), asRead);
}

void TestFormStates::rs485ModeOn()
{
    ConnectedWindow bench;
    QVERIFY(switchedOn(bench, "chek_mosh_rs_485", 5, 0));
    QCOMPARE(disabledObjects(bench.window()), names(disabledIn::rs485ModeOn));
}

void TestFormStates::rs485ModeOff_data()
{
    QTest::addColumn<bool>("liveLocked");
    QTest::addColumn<bool>("reconnects");
    QTest::addColumn<QStringList>("disabled");
    QTest::newRow("live display locked")
            << true << true << names(disabledIn::rs485ModeOffLiveLocked);
    QTest::newRow("live display free") << false << true << names(disabledIn::rs485ModeOffLiveFree);
    QTest::newRow("reconnection fails")
            << true << false << names(disabledIn::rs485ModeOffNotReconnected);
}

// The switch-off ends with a reconnection: the mode's switch-off and then the link-open switch.
// Whether it frees the live switch follows real_time_locked, which the read-all of the
// switch-on sets for an input 1 under RS-485 control; the second row clears it. In the last row
// the port list names a port that is not there, so the form shows the switch-off alone.
void TestFormStates::rs485ModeOff()
{
    QFETCH(bool, liveLocked);
    QFETCH(bool, reconnects);
    QFETCH(QStringList, disabled);

    ConnectedWindow bench;
    QVERIFY(switchedOn(bench, "chek_mosh_rs_485", 5, 0));
    MainWindowProbe probe(bench.window());
    QCOMPARE(probe.real_time_locked(), 1);
    if (!liveLocked)
        probe.real_time_locked() = 0;
    if (!reconnects) {
        auto *ports = bench.widget<QComboBox>(QStringLiteral("cmb_com"));
        ports->addItem(QStringLiteral("/nonexistent/tty"));
        ports->setCurrentIndex(ports->count() - 1);
    }
    QVERIFY(switchedOff(bench, "chek_mosh_rs_485"));
    QCOMPARE(probe.serial()->isOpen(), reconnects);
    QCOMPARE(disabledObjects(bench.window()), disabled);
}

void TestFormStates::rs485ModeRefused_data()
{
    QTest::addColumn<int>("deviceType"); // input 1's type in the device at the switch-on
    QTest::addColumn<int>("answered");   // requests answered before the device falls silent; -1: all
    QTest::addColumn<bool>("toldWhy");   // the status bar says another input type was found
    QTest::addColumn<QStringList>("disabled");
    QTest::newRow("device set to an analogue input 1")
            << 1 << -1 << true << names(disabledIn::rs485RefusedAnalogue);
    QTest::newRow("device set to input 1 off")
            << 0 << -1 << true << names(disabledIn::rs485RefusedVhod1Off);
    QTest::newRow("read-all without a reply")
            << 5 << 0 << false << names(disabledIn::rs485RefusedNoReply);
    QTest::newRow("read-all without a reply after input 1's type")
            << 5 << 1 << false << names(disabledIn::rs485RefusedNoReply);
}

// The switch-on reads the form first and starts the mode only when its read-all ended well and
// found input 1 under RS-485 control; otherwise the form stays as that read-all left it.
void TestFormStates::rs485ModeRefused()
{
    QFETCH(int, deviceType);
    QFETCH(int, answered);
    QFETCH(bool, toldWhy);
    QFETCH(QStringList, disabled);

    ConnectedWindow bench;
    QVERIFY(bench.start());
    QVERIFY(readForm(bench, 5, 0));
    bench.device().setRegister(0x0010, quint16(deviceType));
    DialogAnswerer answers;
    if (answered >= 0) {
        bench.setReplyTimeout(1000);
        for (int i = 0; i < answered; ++i)
            bench.device().queueBehaviour(Behaviour::normal());
        bench.device().setDefaultBehaviour(Behaviour::silence());
        answers.expectMessageBox(QMessageBox::Ok);
    }
    bench.click(QStringLiteral("chek_mosh_rs_485"));
    QVERIFY(!bench.widget<QCheckBox>(QStringLiteral("chek_mosh_rs_485"))->isChecked());
    QCOMPARE(MainWindowProbe(bench.window()).serial()->isOpen(), true);
    QCOMPARE(bench.statusText().startsWith(QStringLiteral("Управление мощностью по RS-485 не")),
             toldWhy);
    QCOMPARE(disabledObjects(bench.window()), disabled);
}

void TestFormStates::exchangeWithoutReply_data()
{
    QTest::addColumn<QString>("button"); // pressed with the stand-in silent
    QTest::addColumn<bool>("readFirst");  // a read-all that ended well before it
    QTest::addColumn<QStringList>("disabled");
    QTest::newRow("read-all") << QStringLiteral("btn_read_vrk") << false
                              << names(disabledIn::readAllNoReply);
    QTest::newRow("write-all") << QStringLiteral("btn_write_vrk") << true
                               << names(disabledIn::writeAllNoReply);
    QTest::newRow("save command after a read-all without a reply")
            << QStringLiteral("btn_save_settings") << false << names(disabledIn::saveNoEcho);
}

// Read-all and write-all lock the settings area while they run and leave it locked when the
// device does not answer; a save command whose first word gets no echo frees it again.
void TestFormStates::exchangeWithoutReply()
{
    QFETCH(QString, button);
    QFETCH(bool, readFirst);
    QFETCH(QStringList, disabled);

    ConnectedWindow bench;
    QVERIFY(startedAndRead(bench, readFirst));
    bench.setReplyTimeout(1000);
    bench.device().setDefaultBehaviour(Behaviour::silence());
    DialogAnswerer answers;
    if (button == QStringLiteral("btn_save_settings")) {
        answers.expectMessageBox(QMessageBox::Ok);
        bench.click(QStringLiteral("btn_read_vrk"));
        QVERIFY(!bench.widget(QStringLiteral("group_glav"))->isEnabled());
    }
    answers.expectMessageBox(QMessageBox::Ok);
    bench.click(button);
    QCOMPARE(answers.pendingAnswers(), 0);
    QCOMPARE(disabledObjects(bench.window()), disabled);
}

void TestFormStates::portGone_data()
{
    QTest::addColumn<bool>("readFirst");
    QTest::addColumn<QStringList>("disabled");
    QTest::newRow("before any read-all") << false << names(disabledIn::portGoneNothingRead);
    QTest::newRow("after a read-all") << true << names(disabledIn::portGoneAfterRead);
}

// The port check that finds no port frees the connect button; it disables the disconnect button
// only once a read-all has started in this run of the program.
void TestFormStates::portGone()
{
    QFETCH(bool, readFirst);
    QFETCH(QStringList, disabled);

    ConnectedWindow bench;
    QVERIFY(startedAndRead(bench, readFirst));
    setSerialPortSource([] { return QList<SerialPortEntry>(); });
    QVERIFY(QMetaObject::invokeMethod(&bench.window(), "updateErrors"));
    QVERIFY(!MainWindowProbe(bench.window()).serial()->isOpen());
    QCOMPARE(disabledObjects(bench.window()), disabled);
}

void TestFormStates::vhod1Clicked_data()
{
    QTest::addColumn<int>("inputType"); // read from the device first
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QStringList>("disabled");
    QTest::newRow("read analogue, clicked off")
            << 1 << QList<int>{0} << names(disabledIn::clickedOffAfterAnalogue);
    QTest::newRow("read analogue, clicked off, then analogue")
            << 1 << QList<int>{0, 2} << names(disabledIn::clickedBackToAnalogue);
    QTest::newRow("read analogue, clicked RS-485")
            << 1 << QList<int>{5} << names(disabledIn::clickedRs485NotReady);
    QTest::newRow("read RS-485, clicked analogue")
            << 5 << QList<int>{1} << names(disabledIn::clickedAnalogueLiveLocked);
    QTest::newRow("read RS-485, clicked analogue, then RS-485")
            << 5 << QList<int>{1, 5} << names(disabledIn::clickedRs485Ready);
}

// The input-1 type that the operator chooses frees or locks the two mode switches: the live
// switch for an analogue input unless the device's input 1 had none, the RS-485 switch for
// RS-485 control when the device's input 1 was under it.
void TestFormStates::vhod1Clicked()
{
    QFETCH(int, inputType);
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, disabled);

    ConnectedWindow bench;
    QVERIFY(bench.start());
    QVERIFY(readForm(bench, inputType, 1));
    clickVhod1Types(bench, clicks);
    QCOMPARE(disabledObjects(bench.window()), disabled);
}

void TestFormStates::vhod1Written_data()
{
    QTest::addColumn<int>("inputType"); // read from the device first
    QTest::addColumn<int>("written");   // clicked on the form and written
    QTest::addColumn<QStringList>("disabled");
    QTest::newRow("analogue written over RS-485")
            << 5 << 1 << names(disabledIn::writtenAnalogue);
    QTest::newRow("RS-485 written over analogue")
            << 1 << 5 << names(disabledIn::writtenRs485);
    QTest::newRow("off written over analogue") << 1 << 0 << names(disabledIn::writtenOff);
}

// Write-all sends input 1's type first, and that type frees or locks the mode switches at once.
// The device answers that request alone, so the form shows write-all's own step and no read-back.
void TestFormStates::vhod1Written()
{
    QFETCH(int, inputType);
    QFETCH(int, written);
    QFETCH(QStringList, disabled);

    ConnectedWindow bench;
    QVERIFY(bench.start());
    QVERIFY(readForm(bench, inputType, 1));
    clickVhod1Types(bench, {written});
    bench.setReplyTimeout(1000);
    bench.device().queueBehaviour(Behaviour::normal());
    bench.device().setDefaultBehaviour(Behaviour::silence());
    DialogAnswerer answers;
    answers.expectMessageBox(QMessageBox::Ok);
    bench.click(QStringLiteral("btn_write_vrk"));
    QCOMPARE(answers.pendingAnswers(), 0);
    QCOMPARE(bench.device().registerValue(0x0010), quint16(written));
    QCOMPARE(disabledObjects(bench.window()), disabled);
}

QTEST_MAIN(TestFormStates)
#include "tst_formstates.moc"
