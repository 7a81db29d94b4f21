#ifndef SESSION_H
#define SESSION_H

#include "dialoganswerer.h"
#include "mainwindowprobe.h"
#include "scopedappdir.h"
#include "transcript.h"
#include "vrkstandin.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class QTimer;

// The operator's session that vrk_transcript writes down: connect, read-all, settings changed,
// write-all, the save command, export, the form changed, import, the live display for a fixed
// number of polls, the RS-485 mode for a fixed number of passes, the defaults button and
// disconnect. Everything goes through the widgets; the boxes and file dialogs are answered.
class Session : public QObject
{
public:
    explicit Session(const QString &outFolder);
    ~Session() override;

    bool run(); // false at the first step that did not go as planned; error() says which
    QString error() const { return m_error; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool start();
    bool connectLink();
    bool readAll();
    bool changeSettings();
    bool writeAll();
    bool saveSettings();
    bool exportConfiguration();
    bool changeTheForm();
    bool importConfiguration();
    bool liveDisplay();
    bool rs485Ready();
    bool rs485On();
    bool rs485Passes();
    bool rs485MoveSetpoint();
    bool rs485Off();
    bool defaults();
    bool disconnectLink();

    bool click(const char *name);
    bool type(const char *name, double value);
    bool pollFor(int ticks);
    bool passesFor(int passes);
    void deliverHeldTick();
    bool cyclesEven(const QVector<int> &starts, int end, const char *what);
    bool waitUntil(const std::function<bool()> &done, const char *what);
    bool fail(const QString &why);

    std::unique_ptr<ScopedAppDir> m_appDir;
    std::unique_ptr<VrkStandIn> m_device;
    std::unique_ptr<DialogAnswerer> m_answers;
    std::unique_ptr<Transcript> m_transcript;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<MainWindowProbe> m_probe;
    QString m_outFolder;
    QString m_exported;
    QVector<int> m_tickEnds;   // frame count after each live poll
    QVector<int> m_passStarts; // frame count as each RS-485 pass is started
    bool m_tickHeld = false;   // an RS-485 tick waits for the last pass's thread to end
    QString m_error;
};

#endif // SESSION_H
