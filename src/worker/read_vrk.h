#ifndef WORKER_READ_VRK_H
#define WORKER_READ_VRK_H

#include "exchange/linestate.h"
#include "exchange/reply.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>

#include <optional>

class QSerialPort;

// The RS-485 power-control worker. It lives in a thread of its own; every start of that thread
// runs one pass (run): open its own port, write the setpoint, read the output power and the seven
// flag registers, report them and whether the device answered by queued signals, close the port.
// It never touches a widget.
//
// The GUI thread hands over the link settings and the setpoint through the WRITE accessors;
// settings_lock serialises them, and a pass takes its copy of them once, at its start.
class read_vrk : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(bool running READ running WRITE setrunning NOTIFY runningChanged)
    Q_PROPERTY(QString mess READ mess WRITE setame NOTIFY ameChanged)
    Q_PROPERTY(QString mess2 READ mess2 WRITE setmess2 NOTIFY mess2Changed)
    Q_PROPERTY(QString spin_addr_device READ spin_addr_device WRITE setspin_addr_device NOTIFY spin_addr_deviceChanged)
    Q_PROPERTY(QString lst_addr_hex READ lst_addr_hex WRITE setlst_addr_hex NOTIFY lst_addr_hexChanged)
    Q_PROPERTY(QString spin_rs485_value READ spin_rs485_value WRITE setspin_rs485_value NOTIFY spin_rs485_valueChanged)
    Q_PROPERTY(QString com_port READ com_port WRITE setcom_port NOTIFY com_portChanged)
    Q_PROPERTY(QString bauderate READ bauderate WRITE setbauderate NOTIFY bauderateChanged)
    Q_PROPERTY(QString parity READ parity WRITE setparity NOTIFY parityChanged)
    Q_PROPERTY(int close_serial_port READ close_serial_port WRITE setclose_serial_port NOTIFY close_serial_portChanged)
    // clang-format on

public:
    explicit read_vrk(QObject *parent = nullptr);
    ~read_vrk() override;

    bool running() const;
    QString mess() const;
    QString mess2() const;
    QString spin_addr_device() const;
    QString lst_addr_hex() const;
    QString spin_rs485_value() const;
    QString com_port() const;
    QString bauderate() const;
    QString parity() const;
    int close_serial_port() const;

signals:
    void finished();
    void runningChanged(bool arg);
    void ameChanged(QString arg);
    void mess2Changed(QString arg);
    void send_mess(QString mest);
    void pix_img(QString img);
    void spin_addr_deviceChanged(QString arg);
    void lst_addr_hexChanged(QString arg);
    void spin_rs485_valueChanged(QString arg);
    void bauderateChanged(QString arg);
    void com_portChanged(QString arg);
    void parityChanged(QString arg);
    void close_serial_portChanged(int arg);
    // At the end of a pass that ran its exchanges: false when it ended at a request that got not
    // a byte, true when every request got an answer, complete or not.
    void passAnswered(bool answered);
    // After the setpoint write got an answer: true when its echo confirmed it, false when the
    // device refused it or the echo was broken (bad CRC, another address or function, too short).
    // A setpoint that got not a byte is told by passAnswered(false) alone.
    void setpointConfirmed(bool confirmed);

public slots:
    void run();
    void updateTime();
    void setrunning(bool arg);
    void setame(QString arg);
    void setmess2(QString arg);
    quint16 crc16_modbus(QByteArray array);
    void setspin_addr_device(QString arg);
    void setlst_addr_hex(QString arg);
    void setspin_rs485_value(QString arg);
    void setbauderate(QString arg);
    void setcom_port(QString arg);
    void setparity(QString arg);
    void setclose_serial_port(int arg);

private:
    struct PassSettings;

    bool stopRequested();
    void endPass();
    void endPassWithoutPower();
    Exchange::Result exchangeOnce(const QString &addressText, const QString &registerAddress,
                                  std::optional<quint16> value);
    bool writeSetpoint(const PassSettings &pass);
    void readLamps(const PassSettings &pass);
    void report(int registerIndex, quint16 value); // a value read by the pass

    bool m_running = false;
    QString m_mess;
    QString m_mess2;
    QString crc_hex;
    QSerialPort *serial;
    Exchange::LineState serialLine; // serial's exchange state, cleared when it opens or closes
    QString response;
    QString m_spin_addr_device;
    QString m_lst_addr_hex;
    QString m_spin_rs485_value;
    QMap<int, int> lst_addr_rs_485; // position in the pass to register index
    QString m_bauderate;
    QString m_com_port;
    QString m_parity;
    int m_close_serial_port = 0;
    mutable QMutex settings_lock;
};

#endif // WORKER_READ_VRK_H
