#ifndef CONNECTEDWINDOW_H
#define CONNECTEDWINDOW_H

#include "scopedappdir.h"
#include "vrkstandin.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

class MainWindow;
class QAbstractButton;
class QWidget;

// A main window in a temporary program folder, its port list offering the pty of a regulator
// stand-in, and the link to it opened as an operator would (port, baud rate, parity "no",
// CONNECT). The window is neither shown nor given an event loop of its own.
//
//     ConnectedWindow bench;
//     QVERIFY(bench.start());
//     bench.device().setRegister(0x0010, 3);
//     bench.click("btn_read_vrk");
//     QCOMPARE(bench.statusText(), QString("Загрузка зевершена"));
class ConnectedWindow
{
public:
    explicit ConnectedWindow(quint8 deviceId = 1);
    ~ConnectedWindow();
    ConnectedWindow(const ConnectedWindow &) = delete;
    ConnectedWindow &operator=(const ConnectedWindow &) = delete;

    // Starts the stand-in, builds the window and connects at `baud`. The reply time-out is set
    // to 5000 ms, so that a busy machine never makes a device look silent; tests of a silent
    // device set it back to its 1000 ms minimum.
    bool start(const QString &baud = QStringLiteral("115200"));
    void setReplyTimeout(int ms);
    bool connectLink(const QString &baud = QStringLiteral("115200"));
    void disconnectLink();

    VrkStandIn &device() { return m_device; }
    MainWindow &window() { return *m_window; }
    ScopedAppDir &appDir() { return m_appDir; }

    QWidget *widget(const QString &objectName) const;
    template<typename T>
    T *widget(const QString &objectName) const
    {
        return qobject_cast<T *>(widget(objectName));
    }
    void click(const QString &buttonName); // QAbstractButton::click: as the operator clicks
    QString statusText() const;
    bool readAll(); // presses "Чтение всех регистров"; true when the status says it finished

    // The frames the stand-in received with function 06 (writes) or 03 (reads), in order.
    QVector<VrkStandIn::Frame> framesWithFunction(quint8 function) const;
    // The register addresses of those frames, as 4-digit text.
    QStringList writtenAddresses() const;

    // "objectName.property" and the value it must have: "enabled" is the effective state
    // (QWidget::isEnabled), doubles compare to 1e-9, and a value "pixmap:<path>" compares a
    // label's picture with that resource. Returns what differs, empty when nothing does.
    using Expectations = QList<QPair<QString, QVariant>>;
    QString mismatches(const Expectations &expected) const;

    // The whole content of a file beside the program (path relative to the program folder).
    QByteArray fileContent(const QString &relativePath) const;

private:
    ScopedAppDir m_appDir;
    VrkStandIn m_device;
    std::unique_ptr<MainWindow> m_window;
};

#endif // CONNECTEDWINDOW_H
