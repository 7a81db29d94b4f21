#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QMainWindow>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QThread>

class QButtonGroup;
class QCloseEvent;
class QFile;
class QSerialPort;
class QTimer;
class RealTimes;
class Ui_MainWindow;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void problem_vhod_2_param_1();

private:
    Ui_MainWindow *ui;
    QSerialPort *serial;
    QMap<int, QString> lst_addr_all;
    QMap<int, QString> lst_addr_real_time;
    RealTimes *real_times = nullptr;
    QString response;
    QString response_complete;
    QString crc_hex;
    QStringList lst_baudrete;
    QString unit_vhod1;
    double range_vhod1 = 0.0;
    int skip_vhod1 = 0;
    int skip_vhod2 = 0;
    int skip_rs_485 = 0;
    int id_ustr_changed = 0;
    int bouderate_changed = 0;
    QButtonGroup *grp_vhod1 = nullptr;
    QButtonGroup *grp_vhod2 = nullptr;
    QButtonGroup *grp_set_vrk = nullptr;
    QButtonGroup *grp_set_vrk_lin = nullptr;
    QButtonGroup *grp_rele = nullptr;
    QButtonGroup *grp_bouderate = nullptr;
    QString log_send;
    QFile *file = nullptr;
    QTimer *timer_real_time = nullptr;
    QTimer *timer_rs_485 = nullptr;
    QTimer *timer_errors = nullptr;
    int read_done = 0;
    int mosh_rs_485_ready = 0;
    int real_time_locked = 0;
    int vhod2_used = 0;
    int vivod_min = 0;
    int vivod_max = 0;
    QMap<QString, QString> import_values;
    QThread thread_read_vrk;
    // The RS-485 power-control worker, held by value, follows its thread here.
};

#endif // MAINWINDOW_H
