#ifndef MAINWINDOW_MAINWINDOW_H
#define MAINWINDOW_MAINWINDOW_H

#include "device/inputsinuse.h"
#include "mainwindow/form/formstates.h"
#include "mainwindow/form/linkstate.h"
#include "mainwindow/form/liverunner.h"
#include "mainwindow/form/rs485runner.h"
#include "mainwindow/form/transfer.h"

#include <QMainWindow>
#include <QMap>
#include <QSerialPort>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QCloseEvent;
class QTimer;
struct RegisterGroups;
class Ui_MainWindow;
namespace Device {
struct RegisterInfo;
struct WriteStep;
} // namespace Device
namespace Exchange {
struct Result;
}

// The configuration window of one regulator. Its members live in the slot files of
// src/mainwindow/, one concern each (the link in seriallink.cpp, read-all in readall.cpp, and so
// on); the fixed slots below are found by name (Qt's connectSlotsByName) or connected in the
// constructor. What the form does without the window's state is in the form helpers of
// src/mainwindow/form/.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    // The slots stand in the meta-object's order, by which other code reaches them (a slot's
    // index is its place here), so one file's slots are not all together: each run of them
    // stands under the slot file that holds it.
    // formrules.cpp
    void checked_vhod1_clicked(int per);
    void checked_vhod2_clicked(int per);
    void checked_rs_485_settings(int per);
    void checked_set_vrk_clicked(int per);
    // livedisplay.cpp
    void reads_test(QString mes);
    void img_pix(QString mes);
    // seriallink.cpp
    void discon_errors();
    // crc16slot.cpp
    quint16 crc16_modbus(QByteArray array);
    // readall.cpp
    void read();
    // seriallink.cpp
    void errorSerail(QSerialPort::SerialPortError err);
    void on_btn_conn_clicked();
    void on_btn_disconn_clicked();
    // readall.cpp
    void on_btn_read_vrk_clicked();
    // seriallink.cpp
    void enabled_disabled_component_forms_btn_connect_comport(bool per);
    // decoding.cpp
    void btn_reads_form_components(int ids);
    // formrules.cpp
    void set_checked_rdb_vhod_1(int ids);
    void set_checked_rdb_vhod_2(int ids);
    void set_checked_rdb_set_vrk(int ids);
    void set_checked_rdb_set_vrk_lin(int ids);
    void set_checked_rdb_rele(int ids);
    void set_checked_rdb_bouderate(int ids);
    // writeall.cpp
    void on_btn_write_vrk_clicked();
    // unusedslots.cpp
    void on_btn_import_conf_clicked();
    // savesettings.cpp
    void on_btn_save_settings_clicked();
    // slidercoupling.cpp
    void on_slider_vhod1_min_sliderMoved(int position);
    void on_slider_vhod1_max_sliderMoved(int position);
    void on_slider_vhod2_min_sliderMoved(int position);
    void on_slider_vhod2_max_sliderMoved(int position);
    void on_spin_vhod2_min_valueChanged(double arg1);
    void on_spin_vhod2_max_valueChanged(double arg1);
    void on_spin_vhod1_min_valueChanged(double arg1);
    void on_spin_vhod1_max_valueChanged(double arg1);
    void on_slider_set_vrk_nar_sliderMoved(int position);
    void on_spin_set_vrk_nar_valueChanged(double arg1);
    void on_slider_set_vrk_spad_sliderMoved(int position);
    void on_spin_set_vrk_spad_valueChanged(double arg1);
    void on_slider_set_vrk_periody_sliderMoved(int position);
    void on_spin_set_vrk_periody_valueChanged(double arg1);
    void on_slider_set_vrk_razgon_sliderMoved(int position);
    void on_spin_set_vrk_razgon_valueChanged(double arg1);
    void on_slider_set_vrk_perhod_sliderMoved(int position);
    void on_spin_set_vrk_perehod_valueChanged(double arg1);
    void on_spin_set_vrk_kommut_valueChanged(double arg1);
    void on_slider_set_vrk_kommut_sliderMoved(int position);
    void on_slider_rs_485_sliderMoved(int position);
    void on_spin_rs_485_valueChanged(double arg1);
    void on_slider_parametr_out_min_sliderMoved(int position);
    void on_spin_parametr_out_min_valueChanged(double arg1);
    void on_slider_parametr_out_max_sliderMoved(int position);
    void on_spin_parametr_out_max_valueChanged(double arg1);
    void on_slider_set_id_ustr_sliderMoved(int position);
    void on_spin_set_id_ustr_valueChanged(double arg1);
    // livedisplay.cpp
    void on_chek_real_time_vrk_clicked();
    void updateTime();
    // seriallink.cpp
    void updateErrors();
    // rs485mode.cpp
    void update_rs_485_real_time();
    void on_chek_mosh_rs_485_clicked();
    // vhod2param.cpp
    void problem_vhod_2_param_1();
    // configimport.cpp
    void on_import_config_triggered();
    // configexport.cpp
    void on_export_config_triggered();
    // formrules.cpp
    void on_btn_default_set_clicked();
    // seriallink.cpp
    void on_help_triggered();
    // unusedslots.cpp
    void on_pushButton_clicked();

private:
    // The private helpers, one block per slot file in the order of the file names.
    // configexport.cpp, crc16slot.cpp, savesettings.cpp, unusedslots.cpp and vhod2param.cpp hold
    // only slots.

    // configimport.cpp
    void followImportedRegister(int index, int value); // the operator's handlers for a register
    int importedOutputMaximum() const;                 // 0063 in force, in tenths

    // decoding.cpp
    // read-all: one function-03 reply, its Reply text and the register value taken from it
    void decodeReply(int index, const QString &reply, int value);
    // false when it has shown the value itself or the value's input is not in use
    bool decodeDeviceState(int index, int value);
    void decodeVhod1Type(int value);              // 0010 read: live lock, unit, range
    void showInputReading(int index, int value);  // 0011 or 0021 read
    void noteDeviceNetwork(int index, int value); // 0080 or 0081 read: the device's own

    // formrules.cpp
    void applyControlModeBoxes(int mode); // the seven mode-dependent boxes for a control mode
    void applyAnalogueVhod1(int per);     // checked_vhod1_clicked for types 1..4
    void muteVhod2Levels();               // input-2 level boxes blocked at 0
    // linkState's judgement of 0080 and 0081 and the groups it locks, from the form's values, the
    // device's own and the link's, as they stand.
    void judgeNetworkChanges();

    // livedisplay.cpp
    void endLiveDisplay(); // the live switch-off; the window stays as it is
    void deleteLiveWindows();
    Exchange::Result pollLiveRegister(int index); // one request of a tick, register `index`
    // What a reply that came shows: its value, or the bytes of one in part or failing its checks.
    void showLiveReply(int index, const Exchange::Result &result);
    void showLiveSilence(int position);          // the tick ends at a request with not a byte
    void showLiveAnswered();                     // the tick got its answers
    void showPartialReply(const QString &reply); // a reply that came only in part
    // One checked reply of the live poll: register `index` (RegisterIndex) has `value`; `reply`
    // is its Reply text, for the trace.
    void showLiveValue(int index, int value, const QString &reply);
    void showLiveNotRead(int index); // register `index` got no answer

    // mainwindow.cpp
    void connectTimersAndWorker(); // the constructor's connections, in their order
    // The conditions of the form's state `state` as the form's radios and the window's values
    // stand now: the one place where the window builds them (for an input-1 type being read or
    // written, not yet on the radios, vhod1TypeConditions gives them).
    FormConditions formConditions(FormState state) const;

    // readall.cpp
    bool readRegister(int index); // one register of read-all
    // ExchangeRunning or ExchangeDone, kept in exchangeState and shown on the form.
    void showExchangeState(FormState state);

    // registercontrols.cpp: decoding and import set a register's controls through
    // setRegisterControls, the reverse of formRegisterValue.
    enum class ControlSource { Device, File }; // read-all's decoding or an import
    void setRegisterControls(int index, int value, ControlSource source);
    void showOutputLimit(int index, int value, double shown, ControlSource source); // 0060-0063
    void setControlsOfKind(const Device::RegisterInfo &info, int value, double shown);
    void showOutputMaximumOnSliders();

    // rs485mode.cpp
    void endRs485Mode();                     // the RS-485 switch-off up to the stopped worker
    void showWorkerAnswer(bool answered);    // a pass's passAnswered, in the status bar
    void showSetpointAnswer(bool confirmed); // a pass's setpointConfirmed, in the status bar
    // Ends what runs only on an open link (the live poll and the RS-485 power control).
    void stopLiveModes();

    // seriallink.cpp
    void showLinkOpen();    // the form's link-open state, as a successful connect leaves it
    void closeLink();       // closes serial when it is open
    void forgetLinkState(); // what an opening and a close end (linkState, the live pause)
    void dropLink(); // the link's port is gone: closes it and resets the form for a closed link
    // The two halves of the link-state switch.
    void enableFormForOpenLink();
    void resetFormForClosedLink();

    // slidercoupling.cpp
    void connectSliderActions();      // the wheel, the groove and the keys to the slider slots
    void setRampMaximum(double half); // the ramp box held at half the burst period
    void updateMoshRs485Enabled();    // chek_mosh_rs_485 against vivod_min / vivod_max

    // writeall.cpp: the form's registers, then the link after a network change, then the outcome.
    bool writeForm(const RegisterGroups &groups, QStringList &unconfirmed);
    bool followNetworkChange(const QStringList &unconfirmed, bool bothChanged);
    void reportWriteOutcome(const QStringList &unconfirmed, bool bothChanged);
    bool outputLimitsCrossed(const RegisterGroups &groups) const; // 0062 above 0063
    bool writeStepPassedOver(const Device::WriteStep &step) const;
    void noteWrittenInputType(int index, int value); // registers now in use
    // One function-06 request; false when nothing came back. An unconfirmed address is added
    // to `unconfirmed`.
    bool writeRegister(int index, int value, QStringList &unconfirmed);

    // The window's state, under the slot file that owns each member; what more than one file
    // changes stands under "shared by the slot files". The link's, the transfer's and each mode's
    // members are small values with their rules beside them (src/mainwindow/form/).
    friend class MainWindowProbe; // tests reach the window's state through it

    // shared by the slot files
    Ui_MainWindow *ui;
    QSerialPort *serial;
    // The link: its port's exchange state, the device's own 0080 and 0081, the read-all it last
    // completed and the judgement of 0080 and 0081 (judgeNetworkChanges); reset where the link
    // opens (on_btn_conn_clicked) and closes (closeLink).
    LinkState linkState;
    Transfer transfer; // the reply text, the CRC text and the log of the transfer in progress
    QMap<int, QString> lst_addr_all;
    QStringList lst_baudrete;
    QButtonGroup *grp_vhod1 = nullptr;
    QButtonGroup *grp_vhod2 = nullptr;
    QButtonGroup *grp_set_vrk = nullptr;
    QButtonGroup *grp_set_vrk_lin = nullptr;
    QButtonGroup *grp_rele = nullptr;
    QButtonGroup *grp_bouderate = nullptr;
    int read_done = 0;
    int mosh_rs_485_ready = 0;
    int real_time_locked = 0;
    int vhod2_used = 0;
    int vivod_min = 0;
    int vivod_max = 0;

    // input 1's unit and full scale, and the inputs in use
    QString unit_vhod1;
    double range_vhod1 = 0.0;
    // skip_vhod1, skip_vhod2, skip_rs_485: reset by read-all and write-all, set as they go.
    Device::InputsInUse inputsInUse;

    // configimport.cpp
    QMap<QString, QString> import_values;

    // readall.cpp (showExchangeState, which write-all, the save command and a lost reply call too)
    // The form's busy state, kept here so that no code asks a widget whether an exchange runs.
    // ExchangeRunning from the start of a read-all or write-all until a read-all completes (or a
    // save command's first word gets no echo), ExchangeDone otherwise (showExchangeState). It is
    // not reset when the link opens or closes: the settings area that it locks is not either, so
    // after an exchange without a reply it stays locked across a reconnection until a read-all
    // completes.
    FormState exchangeState = FormState::ExchangeDone;

    // livedisplay.cpp
    LiveRunner liveDisplay; // the live poll's timer, window, list and pause

    // rs485mode.cpp (img_pix, in livedisplay.cpp, notes the lamps a pass reports)
    Rs485Runner rs485Mode; // the tick, the worker and its thread; stops the thread before it goes

    // seriallink.cpp
    QTimer *timer_errors = nullptr; // the port check
};

#endif // MAINWINDOW_MAINWINDOW_H
