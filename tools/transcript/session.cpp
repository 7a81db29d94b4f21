#include "session.h"

#include "host/serialportsource.h"
#include "operatorinput.h"
#include "plantedregulator.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

// Bound of every wait: generous, so that a loaded machine still finishes.
constexpr int patienceMs = 30000;
// Polls of the live display and passes of the RS-485 mode recorded.
constexpr int pollsRecorded = 5;
constexpr int passesRecorded = 3;

// The plant's output is held to 10 % .. 90 %; input 1 reads 256 counts (5.0 V).
constexpr PlantedValues plantedValues = {256, 100, 900};

} // namespace

Session::Session(const QString &outFolder)
    : m_outFolder(outFolder)
{
}

Session::~Session()
{
    m_probe.reset();
    m_window.reset();
    m_transcript.reset();
    setSerialPortSource({});
}

bool Session::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = why;
    return false;
}

bool Session::run()
{
    const std::initializer_list<std::pair<const char *, bool (Session::*)()>> steps = {
        {"start", &Session::start},
        {"connect", &Session::connectLink},
        {"read-all", &Session::readAll},
        {"change-settings", &Session::changeSettings},
        {"write-all", &Session::writeAll},
        {"save-command", &Session::saveSettings},
        {"export", &Session::exportConfiguration},
        {"change-form", &Session::changeTheForm},
        {"import", &Session::importConfiguration},
        {"live-display", &Session::liveDisplay},
        {"rs485-input-type", &Session::rs485Ready},
        {"rs485-on", &Session::rs485On},
        {"rs485-passes", &Session::rs485Passes},
        {"rs485-setpoint-moved", &Session::rs485MoveSetpoint},
        {"rs485-off", &Session::rs485Off},
        {"defaults", &Session::defaults},
        {"disconnect", &Session::disconnectLink},
    };
    for (const auto &step : steps) {
        if (!(this->*step.second)())
            return fail(QStringLiteral("step %1: ").arg(QLatin1String(step.first)) + m_error);
        if (!m_transcript->record(QLatin1String(step.first)))
            return fail(m_transcript->error());
    }
    return true;
}

bool Session::click(const char *name)
{
    if (!OperatorInput::click(m_probe->widget<QAbstractButton>(name)))
        return fail(QStringLiteral("%1 could not be clicked").arg(QLatin1String(name)));
    return true;
}

bool Session::type(const char *name, double value)
{
    auto *box = m_probe->widget<QAbstractSpinBox>(name);
    bool typed = false;
    if (auto *doubleBox = qobject_cast<QDoubleSpinBox *>(box))
        typed = OperatorInput::type(doubleBox, value);
    else if (auto *intBox = qobject_cast<QSpinBox *>(box))
        typed = OperatorInput::type(intBox, qRound(value));
    if (!typed)
        return fail(QStringLiteral("%1 could not be typed in").arg(QLatin1String(name)));
    return true;
}

bool Session::waitUntil(const std::function<bool()> &done, const char *what)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > patienceMs)
            return fail(QStringLiteral("no %1 in time").arg(QLatin1String(what)));
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return true;
}

// Every cycle (a poll, a pass) sent the same number of frames, more than none: none was
// skipped or cut short by a machine too busy to keep the period.
bool Session::cyclesEven(const QVector<int> &starts, int end, const char *what)
{
    QVector<int> bounds = starts;
    bounds << end;
    QStringList counts;
    bool even = true;
    for (int i = 0; i < bounds.size(); ++i) {
        counts << QString::number(bounds.at(i));
        if (i > 0)
            even = even && bounds.at(i) - bounds.at(i - 1) == bounds.at(1) - bounds.at(0)
                   && bounds.at(i) > bounds.at(i - 1);
    }
    if (!even)
        return fail(QStringLiteral("the %1 were uneven (frame counts %2); run again")
                        .arg(QLatin1String(what), counts.join(QLatin1Char(' '))));
    return true;
}

// A tick of the RS-485 mode that comes while the last pass's thread has not yet ended would
// start nothing, and a pass would go missing: the program's lot on a machine too busy to keep
// the period. The tick is held back until the thread has ended, as on an idle machine.
bool Session::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_probe || watched != m_probe->timer_rs_485() || event->type() != QEvent::Timer)
        return QObject::eventFilter(watched, event);
    if (m_probe->thread_read_vrk().isRunning()) {
        m_tickHeld = true;
        return true;
    }
    // Before the tick's slot runs: the frames of the pass it starts come after this count.
    m_passStarts << m_device->frameCount();
    return false;
}

void Session::deliverHeldTick()
{
    QTimer *timer = m_probe->timer_rs_485();
    if (!m_tickHeld || m_probe->thread_read_vrk().isRunning())
        return;
    m_tickHeld = false;
    if (timer->isActive()) {
        QTimerEvent tick(timer->timerId());
        QCoreApplication::sendEvent(timer, &tick);
    }
}

// --- the steps ------------------------------------------------------------------------------

bool Session::start()
{
    m_appDir = std::make_unique<ScopedAppDir>();
    m_device = std::make_unique<VrkStandIn>();
    plantRegulator(*m_device, plantedValues);
    if (m_appDir->path().isEmpty() || !m_device->start())
        return fail(QStringLiteral("no program folder or no pseudo-terminal"));
    // The pty stands in for the USB adapter, which the program finds by its vendor id.
    const QString port = m_device->portName();
    setSerialPortSource([port] { return QList<SerialPortEntry>{{port, true}}; });

    m_answers = std::make_unique<DialogAnswerer>();
    m_transcript = std::make_unique<Transcript>(m_outFolder, m_appDir->path(), *m_device, *m_answers);
    m_window = std::make_unique<MainWindow>();
    m_probe = std::make_unique<MainWindowProbe>(*m_window);
    // The port check runs once a second, as often as the clock says: here it runs once, by hand.
    m_probe->timer_errors()->stop();
    m_transcript->watch(m_window.get());
    connect(m_probe->timer_real_time(), &QTimer::timeout, this,
            [this] { m_tickEnds << m_device->frameCount(); });
    m_probe->timer_rs_485()->installEventFilter(this);

    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return fail(QStringLiteral("the main window was not shown"));
    QMetaObject::invokeMethod(m_window.get(), "updateErrors");
    return true;
}

bool Session::connectLink()
{
    const QString port = m_device->portName();
    if (!OperatorInput::choose(m_probe->widget<QComboBox>("cmb_com"), port)
        || !OperatorInput::choose(m_probe->widget<QComboBox>("cmb_baud"), QStringLiteral("115200"))
        || !OperatorInput::choose(m_probe->widget<QComboBox>("cmb_parity"), QStringLiteral("no")))
        return fail(QStringLiteral("the link settings could not be chosen"));
    if (!click("btn_conn") || !m_probe->widget<QWidget>("btn_disconn")->isEnabled())
        return fail(QStringLiteral("the link did not open"));
    // A loaded machine must never make the device look silent.
    return type("spin_tm", 5000);
}

bool Session::readAll()
{
    return click("btn_read_vrk");
}

bool Session::changeSettings()
{
    return type("spin_parametr_out_max", 80) && click("rd_set_vrk_4")
           && type("spin_set_vrk_periody", 200);
}

bool Session::writeAll()
{
    return click("btn_write_vrk"); // with its read-back
}

bool Session::saveSettings()
{
    return click("btn_save_settings");
}

bool Session::exportConfiguration()
{
    m_exported = m_appDir->filePath(QStringLiteral("session.txt"));
    m_answers->expectMessageBox(QMessageBox::Ok); // the question
    m_answers->expectFileDialog(m_exported);
    m_answers->expectMessageBox(QMessageBox::Ok); // the closing message
    m_probe->widget<QAction>("export_config")->trigger();
    return m_answers->pendingAnswers() == 0 || fail(QStringLiteral("a box or dialog never came"));
}

bool Session::changeTheForm()
{
    return click("rd_set_vrk_1") && type("spin_set_vrk_nar", 12.5)
           && type("spin_parametr_out_max", 60);
}

bool Session::importConfiguration()
{
    m_answers->expectMessageBox(QMessageBox::Ok); // the question
    m_answers->expectFileDialog(m_exported);
    m_probe->widget<QAction>("import_config")->trigger();
    return m_answers->pendingAnswers() == 0 || fail(QStringLiteral("a box or dialog never came"));
}

// Polls until `ticks` polls have ended since the switch went on, then the switch off: the
// poll runs on the main thread, so no poll can begin between the count and the click.
bool Session::pollFor(int ticks)
{
    const int first = m_device->frameCount();
    m_tickEnds.clear();
    if (!waitUntil([&] { return m_tickEnds.size() >= ticks; }, "live polls"))
        return false;
    if (!click("chek_real_time_vrk"))
        return false;
    if (m_tickEnds.size() != ticks || m_device->frameCount() != m_tickEnds.last())
        return fail(QStringLiteral("more live polls than planned"));
    QVector<int> starts = {first};
    starts += m_tickEnds.mid(0, ticks - 1);
    return cyclesEven(starts, m_tickEnds.last(), "live polls");
}

bool Session::liveDisplay()
{
    // The plant moves: 400 counts on input 1, 53.7 % power, a frequency error.
    m_device->setRegister(0x0011, 400);
    m_device->setRegister(0x0061, 537);
    m_device->setRegister(0x0101, 1);
    return click("chek_real_time_vrk") && pollFor(pollsRecorded);
}

bool Session::rs485Ready()
{
    // The operator closes the live window (it keeps the last values it showed) ...
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("RealTimes"))
            window->close();
    }
    // ... and someone has set input 1 to the RS-485 setpoint at the device: a read-all brings
    // it in.
    m_device->setRegister(0x0101, 0);
    m_device->setRegister(0x0010, 5);
    m_device->setRegister(0x0060, 300);
    return click("btn_read_vrk")
           && (m_probe->widget<QWidget>("chek_mosh_rs_485")->isEnabled()
               || fail(QStringLiteral("the RS-485 switch stayed disabled")));
}

bool Session::rs485On()
{
    m_passStarts.clear();
    m_tickHeld = false;
    return click("chek_mosh_rs_485"); // reads everything first, then the passes begin
}

// Lets `passes` more passes of the worker run, and waits until the last has ended and its
// reports have reached the form; the next tick is a whole period away.
bool Session::passesFor(int passes)
{
    const int first = m_passStarts.size();
    const int target = first + passes;
    QThread &worker = m_probe->thread_read_vrk();
    const auto done = [&] {
        if (m_passStarts.size() >= target && !worker.isRunning())
            return true; // a tick held now is the next call's first
        deliverHeldTick();
        return false;
    };
    if (!waitUntil(done, "RS-485 passes"))
        return false;
    if (m_passStarts.size() != target)
        return fail(QStringLiteral("more RS-485 passes than planned"));
    return cyclesEven(m_passStarts.mid(first), m_device->frameCount(), "RS-485 passes");
}

bool Session::rs485Passes()
{
    return passesFor(passesRecorded);
}

bool Session::rs485MoveSetpoint()
{
    m_device->setRegister(0x0061, 689);
    return type("spin_rs_485", 52.3) && passesFor(passesRecorded);
}

bool Session::rs485Off()
{
    const int passes = m_passStarts.size();
    if (!click("chek_mosh_rs_485"))
        return false;
    m_tickHeld = false; // the switch has stopped the ticks
    return m_passStarts.size() == passes || fail(QStringLiteral("a pass after the switch went off"));
}

bool Session::defaults()
{
    return click("btn_default_set");
}

bool Session::disconnectLink()
{
    return click("btn_disconn");
}
