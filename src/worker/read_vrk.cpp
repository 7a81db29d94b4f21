#include "worker/read_vrk.h"

#include "device/lamps.h"
#include "device/registermap.h"
#include "exchange/exchange.h"
#include "exchange/linksettings.h"
#include "exchange/trace.h"
#include "exchange/transaction.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QSerialPort>

Q_LOGGING_CATEGORY(lcWorker, "vrk.worker")

namespace {

// The worker waits this long for the first bytes of a reply, whatever the operator's time-out.
constexpr int firstWaitMs = 300;

} // namespace

struct read_vrk::PassSettings
{
    int closeSerialPort;
    QString addressText;
    QString setpointRegister;
    QString setpointText;
    QString portName;
    QString baudText;
    QString parityText;
};

read_vrk::read_vrk(QObject *parent)
    : QObject(parent)
    , serial(new QSerialPort(this))
{
}

read_vrk::~read_vrk() = default;

void read_vrk::updateTime()
{
    qCDebug(lcWorker) << "123";
}

quint16 read_vrk::crc16_modbus(QByteArray array)
{
    return Exchange::crc16Modbus(array);
}

bool read_vrk::stopRequested()
{
    QMutexLocker locker(&settings_lock);
    return !m_running;
}

void read_vrk::endPass()
{
    serial->close();
    serialLine.clear();
    emit finished();
}

// One request and its reply on the worker's port (function 06 with a value, 03 without). Only a
// complete reply that passed its checks is used by the caller; anything else leaves a trace line.
// The caller paces.
Exchange::Result read_vrk::exchangeOnce(const QString &addressText, const QString &registerAddress,
                                        std::optional<quint16> value)
{
    Exchange::TransactionRequest request;
    request.deviceAddress = addressText;
    request.registerAddress = registerAddress;
    request.value = value;
    request.firstWaitMs = firstWaitMs;
    request.clearBefore = true;
    request.pace = Exchange::PaceAfter::Never;
    const Exchange::Result result =
        Exchange::transact(*serial, serialLine, request, [&](const QString &, const QString &crc) {
            crc_hex = crc;
            qCDebug(lcWorker) << "crc" << crc_hex;
        }).result;
    qCDebug(lcWorker).noquote() << "first bytes of the reply" << ('"' + result.reply + '"');
    if (!result.isComplete())
        qCDebug(lcWorker).noquote() << Exchange::timeoutAtAddress << ('"' + result.reply + '"');
    return result;
}

// The end of a pass that did not read the output power: its text goes blank rather than show
// what an earlier pass read as if it were current.
void read_vrk::endPassWithoutPower()
{
    emit send_mess(QString());
    endPass();
}

void read_vrk::report(int registerIndex, quint16 value)
{
    if (registerIndex == Device::reg_parametr_out) {
        emit send_mess(Device::outputPowerText(value));
        return;
    }
    const Device::LampInfo *lamp = Device::lampOfRegister(registerIndex);
    if (!lamp)
        return;
    qCDebug(lcWorker) << "LED" << value;
    emit pix_img(lamp->message(lamp->isLit(value)));
}

void read_vrk::run()
{
    PassSettings pass;
    {
        QMutexLocker locker(&settings_lock);
        pass = {m_close_serial_port, m_spin_addr_device, m_lst_addr_hex, m_spin_rs485_value,
                m_com_port,          m_bauderate,        m_parity};
    }

    if (pass.closeSerialPort == 1) {
        serial->flush();
        serial->close();
        emit finished();
        qCDebug(lcWorker) << "Текущее состояни порта = " << serial->isOpen();
        return;
    }
    qCDebug(lcWorker) << "Текущее состояни порта123 = " << serial->isOpen();

    lst_addr_rs_485 = Device::registerListRs485();

    qCDebug(lcWorker) << '"' + pass.addressText + '"' << '"' + pass.setpointRegister + '"'
                      << '"' + pass.setpointText + '"' << '"' + pass.portName + '"'
                      << '"' + pass.baudText + '"' << '"' + pass.parityText + '"'
                      << pass.closeSerialPort;

    if (Exchange::applyLinkSettings(*serial, pass.portName, pass.baudText, pass.parityText))
        qCDebug(lcWorker) << "Порт открыт";
    serialLine.clear();
    if (!serial->isOpen()) {
        // Each request would wait out its first wait on it.
        qCDebug(lcWorker) << "the port did not open: nothing sent";
        endPassWithoutPower();
        return;
    }

    response.clear();
    serial->clear(QSerialPort::AllDirections);

    if (stopRequested()) {
        endPass();
        return;
    }

    if (writeSetpoint(pass))
        readLamps(pass);
}

// The setpoint in tenths of a percent: 52.3 -> 523. False when the pass has ended.
bool read_vrk::writeSetpoint(const PassSettings &pass)
{
    const int tenths = QString::number(pass.setpointText.toDouble() * 10, 'f', 0).toInt();
    // A request that got not a byte ends the pass: against a device that has gone, the rest of
    // it would only wait out one wait after another and hold back the next setpoint. The next
    // pass begins again with the setpoint.
    const Exchange::Result echo =
        exchangeOnce(pass.addressText, pass.setpointRegister, quint16(tenths));
    if (echo.outcome == Exchange::Outcome::Nothing) {
        qCDebug(lcWorker) << "no reply: the pass ends here";
        emit passAnswered(false);
        endPassWithoutPower();
        return false;
    }
    emit setpointConfirmed(echo.isComplete());
    Exchange::pace(*serial);
    serial->clear(QSerialPort::AllDirections);
    return true;
}

// The output power and the lamps, reported one by one; then the pass ends.
void read_vrk::readLamps(const PassSettings &pass)
{
    bool powerRead = false;
    bool answered = true;
    for (auto it = lst_addr_rs_485.cbegin(); it != lst_addr_rs_485.cend(); ++it) {
        if (stopRequested()) {
            endPass();
            return;
        }
        const Exchange::Result result = exchangeOnce(
            pass.addressText, Device::registerInfo(it.value()).addressText(), std::nullopt);
        if (result.value) {
            report(it.value(), *result.value);
            powerRead = powerRead || it.value() == Device::reg_parametr_out;
        }
        if (result.outcome == Exchange::Outcome::Nothing) {
            qCDebug(lcWorker) << "no reply: the pass ends here";
            answered = false;
            break;
        }
        Exchange::pace(*serial);
    }

    emit passAnswered(answered);
    if (powerRead)
        endPass();
    else
        endPassWithoutPower();
}
