#include "connectedwindow.h"

#include "daylogs/daylog.h"
#include "host/serialportsource.h"
#include "mainwindow/mainwindow.h"
#include "shownpicture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>

ConnectedWindow::ConnectedWindow(quint8 deviceId)
    : m_device(deviceId)
{
}

ConnectedWindow::~ConnectedWindow()
{
    // Teardown undoes start() in reverse: the window goes before the port source it was built with
    // is reset.
    m_window.reset();
    setSerialPortSource({});
    setLogClock({});
}

bool ConnectedWindow::start(const QString &baud)
{
    if (!m_appDir.path().size() || !m_device.start())
        return false;
    const QString port = m_device.portName();
    setSerialPortSource([port] { return QList<SerialPortEntry>{{port, true}}; });
    m_window = std::make_unique<MainWindow>();
    // Set before connecting, so the very first exchange already waits up to 5000 ms.
    setReplyTimeout(5000);
    return connectLink(baud);
}

void ConnectedWindow::setReplyTimeout(int ms)
{
    widget<QSpinBox>(QStringLiteral("spin_tm"))->setValue(ms);
}

bool ConnectedWindow::connectLink(const QString &baud)
{
    auto *ports = widget<QComboBox>(QStringLiteral("cmb_com"));
    auto *bauds = widget<QComboBox>(QStringLiteral("cmb_baud"));
    auto *parities = widget<QComboBox>(QStringLiteral("cmb_parity"));
    if (!ports || !bauds || !parities)
        return false;
    // A text not in the list gives -1 and leaves the box with no current item.
    ports->setCurrentIndex(ports->findText(m_device.portName()));
    bauds->setCurrentIndex(bauds->findText(baud));
    parities->setCurrentIndex(parities->findText(QStringLiteral("no")));
    click(QStringLiteral("btn_conn"));
    // Success is judged only by whether DISCONNECT is enabled after the click.
    return widget<QPushButton>(QStringLiteral("btn_disconn"))->isEnabled();
}

void ConnectedWindow::disconnectLink()
{
    click(QStringLiteral("btn_disconn"));
}

QWidget *ConnectedWindow::widget(const QString &objectName) const
{
    return m_window->findChild<QWidget *>(objectName);
}

void ConnectedWindow::click(const QString &buttonName)
{
    // A name with no matching button is ignored without a trace.
    if (auto *button = widget<QAbstractButton>(buttonName))
        button->click();
}

QString ConnectedWindow::statusText() const
{
    return m_window->statusBar()->currentMessage();
}

QVector<VrkStandIn::Frame> ConnectedWindow::framesWithFunction(quint8 function) const
{
    QVector<VrkStandIn::Frame> frames;
    for (const VrkStandIn::Frame &frame : m_device.frames()) {
        // Byte 1 holds the function code; frames too short to have one are skipped.
        if (frame.bytes.size() >= 2 && quint8(frame.bytes.at(1)) == function)
            frames.append(frame);
    }
    return frames;
}

QStringList ConnectedWindow::writtenAddresses() const
{
    QStringList addresses;
    for (const VrkStandIn::Frame &frame : framesWithFunction(0x06))
        addresses << QString::fromLatin1(frame.bytes.mid(2, 2).toHex());
    return addresses;
}

namespace {

QString describe(const QVariant &v)
{
    // Doubles print with 10 significant digits, so 0.1 shows as "0.1" rather than a long binary
    // tail.
    return v.type() == QVariant::Double ? QString::number(v.toDouble(), 'g', 10) : v.toString();
}

} // namespace

QString ConnectedWindow::mismatches(const Expectations &expected) const
{
    QStringList differences;
    for (const auto &item : expected) {
        // "lbl_x.pixmap" splits at the first dot into object lbl_x and property pixmap; a key
        // without a dot gives an empty property name.
        const QString objectName = item.first.section(QLatin1Char('.'), 0, 0);
        const QByteArray property = item.first.section(QLatin1Char('.'), 1).toLatin1();
        QWidget *target = widget(objectName);
        if (!target) {
            differences << objectName + QStringLiteral(" missing");
            continue;
        }
        const QString want = describe(item.second);
        if (want.startsWith(QStringLiteral("pixmap:"))) {
            // "pixmap::/img/on.png" gives mid(7) ":/img/on.png" and base name "on", which must
            // equal the name shownPicture reports.
            const QString picture = QFileInfo(want.mid(7)).completeBaseName();
            const QString shown = shownPicture(qobject_cast<QLabel *>(target));
            if (shown != picture)
                differences << item.first + QStringLiteral(" shows \"") + shown + QStringLiteral("\", want ")
                                   + want.mid(7);
            continue;
        }
        const QVariant actual = property == "enabled" ? QVariant(target->isEnabled())
                                                      : target->property(property.constData());
        // Doubles compare within 1e-9 so rounding in conversions does not count as a difference.
        const bool same = item.second.type() == QVariant::Double
                              ? qAbs(actual.toDouble() - item.second.toDouble()) < 1e-9
                              : actual == item.second;
        if (!same)
            differences << item.first + QStringLiteral(" = ") + describe(actual)
                               + QStringLiteral(", want ") + want;
    }
    return differences.join(QStringLiteral("; "));
}

QByteArray ConnectedWindow::fileContent(const QString &relativePath) const
{
    // A missing or unreadable file gives an empty array, the same as an empty file.
    QFile file(m_appDir.filePath(relativePath));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool ConnectedWindow::readAll()
{
    click(QStringLiteral("btn_read_vrk"));
    // True only when the status bar shows exactly this message as soon as the click returns.
    return statusText() == QStringLiteral("Загрузка зевершена");
}
