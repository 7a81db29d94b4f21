// The live display: the switch that opens a live values window and starts the 200 ms poll, the
// poll itself, and the two receivers of the RS-485 worker's reports (the output power text and
// the lamp pictures).
// Values it changes: liveDisplay (its timer, window and pause), transfer's CRC text,
// linkState.serialLine (its exchanges), and rs485Mode's lamps reported (img_pix).

#include "ui_mainwindow.h"
#include "device/inputtype.h"
#include "device/lamps.h"
#include "device/registermap.h"
#include "exchange/exchange.h"
#include "exchange/trace.h"
#include "exchange/transaction.h"
#include "mainwindow/form/formlamps.h"
#include "mainwindow/form/formstates.h"
#include "mainwindow/form/noreplystatus.h"
#include "mainwindow/mainwindow.h"
#include "realtimes/realtimes.h"

#include <QLoggingCategory>
#include <QSerialPort>
#include <QStatusBar>
#include <QTimer>

Q_LOGGING_CATEGORY(lcLive, "vrk.live")

namespace {

// The poll waits this long for the first bytes of each reply, whatever the operator's time-out.
constexpr int pollFirstWaitMs = 300;

// The live window's title says whether its values are current: they are while the poll gets
// its answers; the values of the registers that got none are gone while it does not; once the
// display has ended they are what they were then.
const char liveTitle[] = "Отображение текущих значений в режиме реального времени";
const char noAnswerTitle[] =
    "Отображение текущих значений в режиме реального времени — нет ответа от устройства";
const char stoppedTitle[] = "Отображение текущих значений в режиме реального времени — остановлено";

// The main window owns the live window it opened, though it is a window of its own with no
// parent: a keeper, a child of the main window, deletes the window when the main window goes.
const char *const keeperName = "liveWindowKeeper";

class LiveWindowKeeper : public QObject
{
public:
    LiveWindowKeeper(QWidget *window, QObject *owner)
        : QObject(owner)
        , m_window(window)
    {
        setObjectName(QString::fromLatin1(keeperName));
    }
    ~LiveWindowKeeper() override { delete m_window; }

private:
    QWidget *m_window;
};

} // namespace

void MainWindow::on_chek_real_time_vrk_clicked()
{
    if (!ui->chek_real_time_vrk->isChecked()) {
        endLiveDisplay();
        return;
    }

    ui->chek_real_time_vrk->setStyleSheet(QStringLiteral("color:green;"));

    // A window left from an earlier switch-on would show frozen values that look live.
    deleteLiveWindows();
    liveDisplay.real_times = new RealTimes(nullptr);
    new LiveWindowKeeper(liveDisplay.real_times, this);
    liveDisplay.real_times->setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint
                                           | Qt::WindowMaximizeButtonHint
                                           | Qt::WindowCloseButtonHint);
    liveDisplay.real_times->setWindowTitle(QString::fromUtf8(liveTitle));
    // Each input type gets its own face. The switch can be clicked only with an analogue input,
    // whose full scale is always set; 5 V stands in should it ever not be.
    liveDisplay.real_times->create_gauges(range_vhod1 > 0 ? range_vhod1 : 5.0);

    applyFormState(*this, FormState::LiveDisplayOn);

    liveDisplay.timer_real_time->start();
    liveDisplay.real_times->show();
}

void MainWindow::endLiveDisplay()
{
    ui->chek_real_time_vrk->setStyleSheet(QStringLiteral("color:red;"));
    // The pause belongs to this display: the next one polls from its first tick.
    liveDisplay.stop();
    if (liveDisplay.real_times)
        liveDisplay.real_times->setWindowTitle(QString::fromUtf8(stoppedTitle));

    // Each input's levels and inversion, and the output limits, as the input types on the form
    // leave them: a read-all of the same values enables the same.
    applyFormState(*this, FormState::LiveDisplayOff, formConditions(FormState::LiveDisplayOff));
}

void MainWindow::deleteLiveWindows()
{
    const QList<QObject *> keepers =
        findChildren<QObject *>(QString::fromLatin1(keeperName), Qt::FindDirectChildrenOnly);
    qDeleteAll(keepers);
    liveDisplay.real_times = nullptr;
}

void MainWindow::updateTime()
{
    if (!liveDisplay.real_times || liveDisplay.real_times->isHidden()) {
        ui->chek_real_time_vrk->setChecked(false);
        on_chek_real_time_vrk_clicked();
        liveDisplay.timer_real_time->stop();
        return;
    }

    if (liveDisplay.livePollPause.holdsOff())
        return;

    serial->clear(QSerialPort::AllDirections);
    if (liveDisplay.lst_addr_real_time.isEmpty())
        return;

    for (auto it = liveDisplay.lst_addr_real_time.cbegin();
         it != liveDisplay.lst_addr_real_time.cend(); ++it) {
        const Exchange::Result result = pollLiveRegister(it.value());
        // A failure of the port has closed the link and ended the live display.
        if (!serial->isOpen())
            return;
        if (result.outcome == Exchange::Outcome::Nothing) {
            showLiveSilence(it.key());
            return;
        }
        // With input 1 out of use nothing is shown: its first answer ends the tick.
        if (result.value && inputsInUse.vhod1Out())
            break;
        showLiveReply(it.value(), result);
        Exchange::pace(*serial);
    }
    showLiveAnswered();
}

// One request of the poll and its reply. The pacing pause is the tick's, which may end here.
Exchange::Result MainWindow::pollLiveRegister(int index)
{
    Exchange::TransactionRequest request;
    request.deviceAddress = ui->spin_address_device->text();
    request.registerAddress = Device::registerInfo(index).addressText();
    request.firstWaitMs = pollFirstWaitMs;
    request.clearBefore = true;
    request.pace = Exchange::PaceAfter::Never;
    return Exchange::transact(*serial, linkState.serialLine, request,
                              [&](const QString &, const QString &crc) {
                                  transfer.crc_hex = crc;
                                  qCDebug(lcLive) << "crc" << transfer.crc_hex;
                              })
        .result;
}

void MainWindow::showLiveReply(int index, const Exchange::Result &result)
{
    if (result.value) {
        showLiveValue(index, *result.value, result.reply);
    } else if (!result.reply.isEmpty()) {
        // Part of a reply, or one that failed its checks: its bytes are shown, never its value.
        qCDebug(lcLive) << Exchange::timeoutAtAddress << result.reply;
        showPartialReply(result.reply);
    }
}

// Not a byte for the request at `position` of the poll: the device has gone (or does not answer
// in time). The rest of the tick would only wait out one wait after another, and with it the
// operator's clicks; the next tick begins again with the first register, once the pause that
// leaves the event loop free for them is over. Until a tick gets its answers, what this one did
// not read shows as not read: an old value must not look current.
void MainWindow::showLiveSilence(int position)
{
    qCDebug(lcLive) << "no reply: the tick ends here";
    showNoReply(*ui->statusBar);
    liveDisplay.livePollPause.begin();
    for (auto it = liveDisplay.lst_addr_real_time.lowerBound(position);
         it != liveDisplay.lst_addr_real_time.cend(); ++it)
        showLiveNotRead(it.value());
    liveDisplay.real_times->setWindowTitle(QString::fromUtf8(noAnswerTitle));
}

// The tick got its answers: what an earlier tick said of a silent device is taken back. The
// values came with the answers.
void MainWindow::showLiveAnswered()
{
    liveDisplay.livePollPause.clear();
    clearNoReply(*ui->statusBar);
    liveDisplay.real_times->setWindowTitle(QString::fromUtf8(liveTitle));
}

// The status line for a reply that came only in part, or failed its checks.
void MainWindow::showPartialReply(const QString &reply)
{
    ui->statusBar->showMessage(QString::fromUtf8(Exchange::timeoutAtAddress) + reply);
}

void MainWindow::showLiveValue(int index, int v, const QString &reply)
{
    switch (index) {
    case Device::reg_vhod1_acp: {
        const double level = Device::adcScaled(v, range_vhod1);
        const int n = Device::wholeNumber(10 * Device::oneDecimal(level));
        liveDisplay.real_times->set_vhod1(n);
        liveDisplay.real_times->set_acp_vhod1(v);
        qCDebug(lcLive) << "vivod_min ====" << n;
        return;
    }
    case Device::reg_vhod2_acp:
        if (!inputsInUse.vhod2Out()) {
            const double volts = Device::adcScaled(v, Device::vhod2FullScale);
            liveDisplay.real_times->set_vhod2(Device::wholeNumber(10 * Device::oneDecimal(volts)));
            liveDisplay.real_times->set_acp_vhod2(v);
        }
        qCDebug(lcLive) << "response ====" << reply;
        return;
    case Device::reg_parametr_out: {
        const double percent = Device::outputPowerPercent(v);
        const int n = Device::wholeNumber(10 * Device::oneDecimal(percent));
        liveDisplay.real_times->set_mosch(n);
        liveDisplay.real_times->set_acp_mosch(v);
        qCDebug(lcLive) << "response ====" << reply;
        qCDebug(lcLive) << "vivod_min === " << percent;
        qCDebug(lcLive) << "vivod_min_int === " << n;
        return;
    }
    default:
        break;
    }

    qCDebug(lcLive) << "LED" << v;
    if (const Device::LampInfo *lamp = Device::lampOfRegister(index))
        showLamp(*this, *lamp, lamp->isLit(v));
}

// A register of the poll that got no answer: its field emptied or its lamp dark. The needles
// stay where they are.
void MainWindow::showLiveNotRead(int index)
{
    switch (index) {
    case Device::reg_vhod1_acp:
        liveDisplay.real_times->clearReading(RealTimes::Reading::Vhod1);
        return;
    case Device::reg_vhod2_acp:
        liveDisplay.real_times->clearReading(RealTimes::Reading::Vhod2);
        return;
    case Device::reg_parametr_out:
        liveDisplay.real_times->clearReading(RealTimes::Reading::Mosch);
        return;
    default:
        break;
    }
    if (const Device::LampInfo *lamp = Device::lampOfRegister(index))
        showLampNotRead(*this, *lamp);
}

void MainWindow::reads_test(QString mes)
{
    ui->lcd_tek_parametr_out->setText(mes);
}

void MainWindow::img_pix(QString mes)
{
    bool lit = false;
    if (const Device::LampInfo *lamp = Device::lampOfMessage(mes, &lit)) {
        showLamp(*this, *lamp, lit);
        rs485Mode.workerLampsReported << lamp->lampName();
    }
}
