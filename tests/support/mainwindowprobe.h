#ifndef MAINWINDOWPROBE_H
#define MAINWINDOWPROBE_H

#include "mainwindow/mainwindow.h"

#include <QWidget>
#include <QtGlobal>

// Lets a test read and set the state members of a MainWindow (the window declares it a friend).
// The form's widgets are reached by objectName:
//
//     MainWindowProbe probe(window);
//     probe.widget<QDoubleSpinBox>("spin_vhod1_min")->setValue(1.2);
//     probe.vivod_max() = 900;
//     QMetaObject::invokeMethod(&window, "checked_vhod1_clicked", Q_ARG(int, 5));
class MainWindowProbe
{
public:
    explicit MainWindowProbe(MainWindow &window) : m_window(window) {}

    MainWindow &window() const { return m_window; }

    // The form object of that name; a missing name ends the test run at once, naming it.
    template<typename T>
    T *widget(const char *name) const
    {
        T *object = m_window.findChild<T *>(QString::fromLatin1(name));
        if (!object)
            qFatal("the form has no %s of the expected class", name);
        return object;
    }

    QSerialPort *serial() const { return m_window.serial; }
    LivePollPause &livePollPause() const { return m_window.liveDisplay.livePollPause; }
    QStringList &lst_baudrete() const { return m_window.lst_baudrete; }
    QString &unit_vhod1() const { return m_window.unit_vhod1; }
    double &range_vhod1() const { return m_window.range_vhod1; }
    int &skip_vhod1() const { return m_window.inputsInUse.skip_vhod1; }
    int &skip_vhod2() const { return m_window.inputsInUse.skip_vhod2; }
    int &skip_rs_485() const { return m_window.inputsInUse.skip_rs_485; }
    int &id_ustr_changed() const { return m_window.linkState.id_ustr_changed; }
    int &bouderate_changed() const { return m_window.linkState.bouderate_changed; }
    DeviceNetwork &deviceNetwork() const { return m_window.linkState.deviceNetwork; }
    QButtonGroup *grp_vhod1() const { return m_window.grp_vhod1; }
    QButtonGroup *grp_vhod2() const { return m_window.grp_vhod2; }
    QButtonGroup *grp_set_vrk() const { return m_window.grp_set_vrk; }
    QButtonGroup *grp_set_vrk_lin() const { return m_window.grp_set_vrk_lin; }
    QButtonGroup *grp_rele() const { return m_window.grp_rele; }
    QButtonGroup *grp_bouderate() const { return m_window.grp_bouderate; }
    QTimer *timer_real_time() const { return m_window.liveDisplay.timer_real_time; }
    QTimer *timer_rs_485() const { return m_window.rs485Mode.timer_rs_485; }
    QTimer *timer_errors() const { return m_window.timer_errors; }
    QThread &thread_read_vrk() const { return m_window.rs485Mode.thread_read_vrk; }
    int &read_done() const { return m_window.read_done; }
    int &mosh_rs_485_ready() const { return m_window.mosh_rs_485_ready; }
    int &real_time_locked() const { return m_window.real_time_locked; }
    int &vhod2_used() const { return m_window.vhod2_used; }
    int &vivod_min() const { return m_window.vivod_min; }
    int &vivod_max() const { return m_window.vivod_max; }
    FormState &exchangeState() const { return m_window.exchangeState; }

    // The window keeps a slot for a button its form does not have (on_btn_import_conf_clicked), and
    // every set-up of the form warns about it. Call once, in initTestCase, to drop that one line.
    static void silenceUnmatchedSlotWarning()
    {
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context,
                                             const QString &message) {
            if (type == QtWarningMsg
                && message.startsWith(QLatin1String("QMetaObject::connectSlotsByName: No matching "
                                                    "signal for on_btn_import_conf_clicked")))
                return;
            if (previous)
                previous(type, context, message);
        });
    }

private:
    MainWindow &m_window;
};

#endif // MAINWINDOWPROBE_H
