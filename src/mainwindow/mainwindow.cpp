// The main window's life: the constructor (the form built and placed on the screen, the program's
// folders, the button groups, the link boxes, the timers and the worker connected), the
// destructor that stops the timers and the worker, and the close that ends the program. Also the
// conditions under which the form's states enable their controls, taken from the radios and the
// window's values (inputsInUse among them) for the link and the modes.
// Values it changes: it fills every member (the lists, the groups, liveDisplay's and rs485Mode's
// timers, timer_errors) and frees them.

#include "mainwindow/mainwindow.h"

#include "ui_mainwindow.h"
#include "device/inputtype.h"
#include "device/registermap.h"
#include "exchange/linksettings.h"
#include "host/appdir.h"
#include "host/screengeometry.h"
#include "host/serialportsource.h"
#include "host/settingsfile.h"
#include "mainwindow/form/formscrollarea.h"
#include "mainwindow/form/formstates.h"
#include "mainwindow/form/wheelwithfocus.h"
#include "mainwindow/form/windowplacement.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QSpinBox>
#include <QTimer>

#include <initializer_list>

namespace {

// Every set of radio buttons is exclusive only through its group; a button's id is its place in
// the list, which is the value the device uses for it.
QButtonGroup *makeButtonGroup(QObject *owner, const char *name,
                              std::initializer_list<QAbstractButton *> buttons)
{
    auto *group = new QButtonGroup(owner);
    group->setObjectName(QString::fromLatin1(name)); // as the register map names it
    int id = 0;
    for (QAbstractButton *button : buttons)
        group->addButton(button, id++);
    return group;
}

void makeFolderIfMissing(const QString &path)
{
    QDir dir(path);
    if (!dir.exists())
        dir.mkdir(path);
}

int indexInList(const QComboBox &box, int index)
{
    return index >= 0 && index < box.count() ? index : 0;
}

// The link's boxes: the baud-rate and parity lists, the ports, then the settings of the last run.
void fillLinkBoxes(Ui_MainWindow &ui, const QStringList &baudRates)
{
    ui.cmb_baud->addItems(baudRates);
    ui.cmb_parity->addItems(Exchange::parityTexts());

    // Only ports of a USB or PCI device are offered: they are the ones with a vendor id.
    const QList<SerialPortEntry> ports = availableSerialPorts();
    for (const SerialPortEntry &port : ports) {
        if (port.hasVendorIdentifier)
            ui.cmb_com->addItem(port.portName);
    }

    // An index outside its list counts as missing, as 0; the spin boxes clamp.
    const RestoredLink stored = restoredLinkSettings();
    ui.cmb_baud->setCurrentIndex(indexInList(*ui.cmb_baud, stored.baudIndex));
    ui.cmb_parity->setCurrentIndex(indexInList(*ui.cmb_parity, stored.parityIndex));
    ui.spin_address_device->setValue(stored.deviceAddress);
    ui.spin_tm->setValue(stored.timeout);
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui_MainWindow)
    , serial(new QSerialPort(this))
{
    ui->setupUi(this);
    const QSize scrollBars = putFormInScrollArea(*this);

    ui->pushButton->setVisible(false);
    ui->pushButton->setEnabled(true);

    const ScreenGeometry screen = primaryScreenGeometry();
    const QSize frameSize = frameGeometry().size();

    makeFolderIfMissing(logsFolderPath());
    makeFolderIfMissing(configFolderPath());

    placeOnScreen(*this, screen, frameSize, scrollBars);

    grp_vhod1 = makeButtonGroup(
        this, "grp_vhod1",
        {ui->rd_vhod_0, ui->rd_vhod_1, ui->rd_vhod_2, ui->rd_vhod_3, ui->rd_vhod_4, ui->rd_vhod_5});
    grp_vhod2 =
        makeButtonGroup(this, "grp_vhod2", {ui->rd_vhod2_1, ui->rd_vhod2_2, ui->rd_vhod2_3});
    grp_set_vrk = makeButtonGroup(
        this, "grp_set_vrk",
        {ui->rd_set_vrk_1, ui->rd_set_vrk_2, ui->rd_set_vrk_3, ui->rd_set_vrk_4, ui->rd_set_vrk_5});
    grp_set_vrk_lin =
        makeButtonGroup(this, "grp_set_vrk_lin",
                        {ui->rd_set_vrk_lin_1, ui->rd_set_vrk_lin_2, ui->rd_set_vrk_lin_3});
    grp_rele = makeButtonGroup(this, "grp_rele",
                               {ui->rd_set_rele_1, ui->rd_set_rele_2, ui->rd_set_rele_3});
    grp_bouderate = makeButtonGroup(this, "grp_bouderate",
                                    {ui->rd_set_bauderate_1, ui->rd_set_bauderate_2,
                                     ui->rd_set_bauderate_3, ui->rd_set_bauderate_4});

    liveDisplay.lst_addr_real_time = Device::registerListRealTime();
    lst_addr_all = Device::addressListAll();

    lst_baudrete = Exchange::baudRateTexts();
    fillLinkBoxes(*ui, lst_baudrete);

    liveDisplay.timer_real_time = new QTimer(this);
    liveDisplay.timer_real_time->setInterval(200);
    rs485Mode.timer_rs_485 = new QTimer(this);
    rs485Mode.timer_rs_485->setInterval(400);
    timer_errors = new QTimer(this);
    timer_errors->setInterval(1000);
    timer_errors->start();

    connectTimersAndWorker();
    connectSliderActions();
    takeWheelOnlyWithFocus(*ui->centralWidget);

    // Last, the worker moves to its thread.
    rs485Mode.obj_read_vrk.moveToThread(&rs485Mode.thread_read_vrk);
}

void MainWindow::connectTimersAndWorker()
{
    // Connections of the button groups, the timers and the worker, in this order:
    // grp_vhod1, grp_vhod2, grp_bouderate, grp_set_vrk, timer_real_time, timer_errors,
    // timer_rs_485, then the worker and its thread. A group reports only a click of the operator.
    connect(grp_vhod1, &QButtonGroup::idClicked, this, &MainWindow::checked_vhod1_clicked);
    connect(grp_vhod2, &QButtonGroup::idClicked, this, &MainWindow::checked_vhod2_clicked);
    connect(grp_bouderate, &QButtonGroup::idClicked, this, &MainWindow::checked_rs_485_settings);
    connect(grp_set_vrk, &QButtonGroup::idClicked, this, &MainWindow::checked_set_vrk_clicked);
    // The device's own address and baud rate on the form are judged against the link's.
    connect(ui->spin_address_device, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &MainWindow::judgeNetworkChanges);
    connect(ui->cmb_baud, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MainWindow::judgeNetworkChanges);
    connect(liveDisplay.timer_real_time, &QTimer::timeout, this, &MainWindow::updateTime);
    connect(timer_errors, &QTimer::timeout, this, &MainWindow::updateErrors);
    connect(rs485Mode.timer_rs_485, &QTimer::timeout, this, &MainWindow::update_rs_485_real_time);
    // Each start of the thread runs one pass of the worker, and the end of the pass ends the
    // thread. The worker's reports reach the window as queued calls, in the order sent.
    connect(&rs485Mode.thread_read_vrk, &QThread::started, &rs485Mode.obj_read_vrk, &read_vrk::run);
    connect(&rs485Mode.obj_read_vrk, &read_vrk::finished, &rs485Mode.thread_read_vrk,
            &QThread::quit);
    connect(&rs485Mode.obj_read_vrk, &read_vrk::send_mess, this, &MainWindow::reads_test);
    connect(&rs485Mode.obj_read_vrk, &read_vrk::pix_img, this, &MainWindow::img_pix);
    connect(&rs485Mode.obj_read_vrk, &read_vrk::passAnswered, this, &MainWindow::showWorkerAnswer);
    connect(&rs485Mode.obj_read_vrk, &read_vrk::setpointConfirmed, this,
            &MainWindow::showSetpointAnswer);
}

FormConditions MainWindow::formConditions(FormState state) const
{
    const int vhod1Type = grp_vhod1->checkedId();
    FormConditions conditions = vhod1TypeConditions(vhod1Type);
    // Input 1 given to the RS-485 setpoint is asked two ways. When the link opens its radio
    // tells, as a reset or the operator left it: the inputs in use are still those that the
    // last pass found, perhaps on another link. When the live display ends, the inputs in use
    // tell, as the last read-all or write-all found them.
    conditions.vhod1Rs485 = state == FormState::LinkOpen ? Device::isRs485Setpoint(vhod1Type)
                                                         : inputsInUse.vhod1GivenToRs485();
    conditions.realTimeUnlocked = real_time_locked == 0;
    conditions.vhod2Levels = Device::vhod2HasRole(grp_vhod2->checkedId());
    conditions.outputLimitsFree = vhod2_used != 1;
    conditions.readAllStarted = read_done == 1;
    conditions.rs485Ready = mosh_rs_485_ready == 1;
    // The RS-485 power control may be switched on only while the output limits on the form are
    // those last taken from the device.
    conditions.outputLimitsAsDevice = int(10 * ui->spin_parametr_out_min->value()) == vivod_min
                                      && int(10 * ui->spin_parametr_out_max->value()) == vivod_max;
    return conditions;
}

MainWindow::~MainWindow()
{
    liveDisplay.timer_real_time->stop();
    rs485Mode.timer_rs_485->stop();
    timer_errors->stop();

    // A running pass of the worker is asked to stop before its thread is told to quit.
    rs485Mode.stopWorker();

    // The live windows go first, then the groups, the timers and the file.
    deleteLiveWindows();
    delete grp_vhod1;
    delete grp_vhod2;
    delete grp_set_vrk;
    delete grp_set_vrk_lin;
    delete grp_rele;
    delete grp_bouderate;
    delete liveDisplay.timer_real_time;
    delete rs485Mode.timer_rs_485;
    delete timer_errors;
    transfer.dropFile();

    delete ui;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    QCoreApplication::quit();
    event->accept();
}
