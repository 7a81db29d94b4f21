// What happens at a real switchboard: the USB adapter pulled out in the middle of an operation, a
// device (or a line) that answers nothing but garbage, folders and files the program cannot write,
// a settings file full of rubbish, an import file of megabytes of random bytes. The program must
// not crash, must not hang longer than its own waits, must keep what it had already written, and
// must tell the operator where it has words for it.
#include "closedportuse.h"
#include "dialoganswerer.h"
#include "formtree.h"
#include "gauge/gaugeneedleitem.h"
#include "host/serialportsource.h"
#include "loglines.h"
#include "mainwindow/mainwindow.h"
#include "mainwindowprobe.h"
#include "operatorinput.h"
#include "programfiles.h"
#include "scopedappdir.h"
#include "shownpicture.h"
#include "vrkstandin.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSerialPort>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

using namespace OperatorInput;

namespace {

// Generous: the machine may be loaded, and the sanitizer build is slow. These bound a hang, they
// do not time the program.
constexpr int Patience = 30000;

const QString ReadDone = QStringLiteral("Загрузка зевершена");
const QString WriteDone = QStringLiteral("Запись прошла успешно.");
const QString NoPort = QStringLiteral("СОМ порт не обнаружен");
const QString NoReplyTitle = QStringLiteral("Ошибка");
const QString NoReplyText =
    QStringLiteral("Ответ не получен от устройства. Проверьте параметры BAUDRATE и DEVICE EDDRESS");

const char *const lamps[] = {"lbl_errors_any", "lbl_errors_chastot", "lbl_errors_otsut_signal",
                             "lbl_errors_peregrev", "lbl_errors_nizkoe_napryz",
                             "lbl_errors_1_vhod_zamknut", "lbl_errors_1_rele_on"};

enum class Operation { ReadAll, WriteAll, LiveTick, WorkerPass };

// One answer of a device gone wrong: never a reply that passes the checks, however the pieces of
// one answer and the next fall together.
VrkStandIn::Behaviour garbage(QRandomGenerator &random, quint8 deviceId)
{
    using Behaviour = VrkStandIn::Behaviour;
    const auto noise = [&](int size) {
        QByteArray bytes(size, '\0');
        for (char &byte : bytes)
            byte = char(random.bounded(256));
        if (quint8(bytes.at(0)) == deviceId) // no frame of ours starts here
            bytes[0] = char(deviceId + 1);
        return bytes;
    };
    Behaviour b;
    switch (random.bounded(10)) {
    case 0: return Behaviour::corruptedCrc();
    case 1: return Behaviour::otherAddress();
    case 2: return Behaviour::otherFunction();
    case 3: return Behaviour::exception(quint8(1 + random.bounded(4)));
    case 4: return Behaviour::partial(1 + random.bounded(6));
    case 5: return Behaviour::withExtraBytes(noise(1 + random.bounded(12)));
    case 6: // line noise instead of an answer
        b.truncateTo = 0;
        b.extraBytes = noise(1 + random.bounded(30));
        return b;
    case 7: // a broken answer whose second half comes after the master has given up
        b = Behaviour::corruptedCrc();
        b.splitAt = {2};
        b.gapMs = 350;
        return b;
    case 8: // a burst longer than any reply
        b.truncateTo = 0;
        b.extraBytes = noise(300 + random.bounded(700));
        return b;
    default:
        return Behaviour::silence();
    }
}

int garbageSeconds()
{
    // The default suite keeps it short; VRK_GARBAGE_SECONDS=60 gives the full minute.
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("VRK_GARBAGE_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : 4;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QByteArray randomBytes(quint32 seed, int size, bool lineEnds)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char &byte : bytes) {
        byte = char(random.bounded(256));
        if (!lineEnds && (byte == '\n' || byte == '\r'))
            byte = 'x';
    }
    return bytes;
}

} // namespace

Q_DECLARE_METATYPE(Operation)

class TestHardFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void adapterPulled_data();
    void adapterPulled();
    void adapterPulledEndsTheExchanges_data();
    void adapterPulledEndsTheExchanges();
    void garbageDevice_data();
    void garbageDevice();
    void rs485ModeWithoutAnswerToItsReadAll();
    void rs485ModeOnDeviceChangedElsewhere();
    void logsNotWritable_data();
    void logsNotWritable();
    void configNotWritable_data();
    void configNotWritable();
    void settingsNotWritable();
    void settingsHoldGarbage_data();
    void settingsHoldGarbage();
    void importOfRandomMegabytes_data();
    void importOfRandomMegabytes();

private:
    void openWindow();
    void connectLink();
    void readAllOk();
    void verifyRecoveryWithNewAdapter();
    void verifyRs485ModeRunsAndEnds();
    void pullAdapterAfter(int frames);
    void verifyPullNoticed();
    QStringList formSnapshot() const;

    template<typename T>
    T *w(const char *name) const { return m_probe->widget<T>(name); }
    bool enabled(const char *name) const { return w<QWidget>(name)->isEnabled(); }
    QString status() const { return w<QStatusBar>("statusBar")->currentMessage(); }
    QString today() const { return QDate::currentDate().toString("dd.MM.yyyy"); }
    QWidget *liveWindow() const;

    std::unique_ptr<ScopedAppDir> m_dir;
    std::unique_ptr<VrkStandIn> m_device;
    std::unique_ptr<VrkStandIn> m_spareDevice; // the adapter plugged in after a pull
    std::unique_ptr<DialogAnswerer> m_answers;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<MainWindowProbe> m_probe;
    std::thread m_puller;
    std::atomic<bool> m_adapterPresent{true};
    QString m_spareName;
    QStringList m_statusHistory;
};

void TestHardFaults::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\nvrk.*.debug=false"));
    MainWindowProbe::silenceUnmatchedSlotWarning();
    // The machine's ports as the port check sees them: the stand-in's pty while its adapter is
    // in, and the spare adapter once it has been plugged in. Only the GUI thread asks.
    setSerialPortSource([this] {
        QList<SerialPortEntry> ports;
        if (m_adapterPresent && m_device)
            ports << SerialPortEntry{m_device->portName(), true};
        if (!m_spareName.isEmpty())
            ports << SerialPortEntry{m_spareName, true};
        return ports;
    });
}

void TestHardFaults::init()
{
    m_dir = std::make_unique<ScopedAppDir>();
    m_device = std::make_unique<VrkStandIn>();
    QVERIFY(m_device->start());
    m_adapterPresent = true;
    m_spareName.clear();
    m_answers = std::make_unique<DialogAnswerer>();
    m_statusHistory.clear();
}

void TestHardFaults::cleanup()
{
    if (m_puller.joinable())
        m_puller.join();
    m_probe.reset();
    m_window.reset();
    m_answers.reset();
    m_spareDevice.reset();
    m_spareName.clear();
    m_device.reset();
    m_dir.reset();
}

void TestHardFaults::openWindow()
{
    m_window = std::make_unique<MainWindow>();
    m_probe = std::make_unique<MainWindowProbe>(*m_window);
    connect(w<QStatusBar>("statusBar"), &QStatusBar::messageChanged, this,
            [this](const QString &text) { m_statusHistory << text; });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestHardFaults::connectLink()
{
    QVERIFY(choose(w<QComboBox>("cmb_com"), m_device->portName()));
    QVERIFY(choose(w<QComboBox>("cmb_baud"), "115200"));
    QVERIFY(choose(w<QComboBox>("cmb_parity"), "no"));
    QVERIFY(click(w<QPushButton>("btn_conn")));
    QVERIFY(m_probe->serial()->isOpen());
}

void TestHardFaults::readAllOk()
{
    QVERIFY(click(w<QPushButton>("btn_read_vrk")));
    QCOMPARE(status(), ReadDone);
    QVERIFY(m_answers->messages().isEmpty());
}

QWidget *TestHardFaults::liveWindow() const
{
    QWidget *found = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("RealTimes") && top->isVisible())
            found = top;
    }
    return found;
}

// Pulls the adapter (closes the stand-in's side of the pty, and the port is gone from the
// machine's list) once the device has taken `frames` frames in all, while the GUI thread is busy.
void TestHardFaults::pullAdapterAfter(int frames)
{
    VrkStandIn *device = m_device.get();
    m_puller = std::thread([this, device, frames] {
        device->waitForFrames(frames, Patience);
        m_adapterPresent = false;
        device->pullAdapter();
    });
}

// The port check finds no port with a vendor id, closes the link and resets the form, and the
// operator can connect again.
void TestHardFaults::verifyPullNoticed()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_statusHistory.contains(NoPort), Patience);
    QTRY_COMPARE_WITH_TIMEOUT(w<QComboBox>("cmb_com")->count(), 0, Patience);
    QVERIFY(!m_probe->serial()->isOpen());
    QVERIFY(enabled("btn_conn"));
    QVERIFY(enabled("group_set_com_ports"));
    QVERIFY(!enabled("btn_read_vrk"));
    QVERIFY(!w<QCheckBox>("chek_real_time_vrk")->isChecked());
    QVERIFY(!w<QCheckBox>("chek_mosh_rs_485")->isChecked());
    QVERIFY(!m_probe->timer_real_time()->isActive());
    QVERIFY(!m_probe->timer_rs_485()->isActive());
}

void TestHardFaults::verifyRecoveryWithNewAdapter()
{
    m_spareDevice = std::make_unique<VrkStandIn>();
    QVERIFY(m_spareDevice->start());
    m_spareName = m_spareDevice->portName();
    QTRY_COMPARE_WITH_TIMEOUT(w<QComboBox>("cmb_com")->findText(m_spareName), 0, Patience);
    m_answers->clear();
    QVERIFY(choose(w<QComboBox>("cmb_com"), m_spareName));
    QVERIFY(click(w<QPushButton>("btn_conn")));
    QVERIFY(m_probe->serial()->isOpen());
    QVERIFY(click(w<QPushButton>("btn_read_vrk")));
    QCOMPARE(status(), ReadDone);
    QVERIFY(m_answers->messages().isEmpty());
    QVERIFY(enabled("group_glav"));
    QVERIFY(w<QRadioButton>("rd_vhod_2")->isChecked());
}

QStringList TestHardFaults::formSnapshot() const
{
    return ::formSnapshot(m_window.get());
}

// --- the adapter pulled out --------------------------------------------------------------------

void TestHardFaults::adapterPulled_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::newRow("during a read-all") << Operation::ReadAll;
    QTest::newRow("during a write-all") << Operation::WriteAll;
    QTest::newRow("during a live tick") << Operation::LiveTick;
    QTest::newRow("during a worker pass") << Operation::WorkerPass;
}

void TestHardFaults::adapterPulled()
{
    QFETCH(Operation, operation);
    if (operation == Operation::WorkerPass)
        m_device->setRegister(0x0010, 5); // the setpoint comes over RS-485
    openWindow();
    connectLink();
    const QString readLogBefore = ProgramFiles::readLog(m_dir->path());

    QElapsedTimer clock;
    switch (operation) {
    case Operation::ReadAll: {
        pullAdapterAfter(10);
        clock.start();
        QVERIFY(click(w<QPushButton>("btn_read_vrk")));
        QVERIFY2(clock.elapsed() < Patience, "read-all hung on the dead port");
        m_puller.join();

        // It stops at the first register that gets nothing and says so.
        QCOMPARE(m_answers->messages().size(), 1);
        QCOMPARE(m_answers->messages().at(0).title, NoReplyTitle);
        QCOMPARE(m_answers->messages().at(0).text, NoReplyText);
        QVERIFY(!m_statusHistory.contains(ReadDone));
        QVERIFY(!enabled("group_glav"));
        // What was logged before the pull stays: the block holds the answered registers first.
        const QStringList blocks = ProgramFiles::logBlocks(ProgramFiles::readLog(m_dir->path()), 41);
        QCOMPARE(blocks.size(), 1);
        QString answered = ProgramFiles::logHeader(41);
        const QVector<VrkStandIn::Frame> frames = m_device->frames();
        for (int i = 0; i < 9; ++i) { // the ninth answer was read before the tenth request left
            const QString address = LogLines::registerOf(frames.at(i));
            if (!QStringList{"0021", "0022", "0023", "0024"}.contains(address))
                answered += LogLines::readEntry(frames.at(i));
        }
        QVERIFY2(blocks.at(0).startsWith(answered), qPrintable(blocks.at(0)));
        break;
    }
    case Operation::WriteAll: {
        readAllOk();
        // Two changes among the first writes: the input-1 maximum (0013) and the inversion (0014).
        QVERIFY(type(w<QDoubleSpinBox>("spin_vhod1_max"), 8.0));
        QVERIFY(click(w<QCheckBox>("chk_invers")));
        const int first = m_device->frameCount();
        m_answers->clear();
        pullAdapterAfter(first + 6);
        clock.start();
        QVERIFY(click(w<QPushButton>("btn_write_vrk")));
        QVERIFY2(clock.elapsed() < Patience, "write-all hung on the dead port");
        m_puller.join();

        QCOMPARE(m_answers->messages().size(), 1);
        QCOMPARE(m_answers->messages().at(0).title, NoReplyTitle);
        QCOMPARE(m_answers->messages().at(0).text, NoReplyText);
        QVERIFY(!m_statusHistory.contains(WriteDone));
        QVERIFY(!enabled("group_glav"));
        // Every write the device took before the pull is in the log as confirmed, and the
        // device holds it.
        const QVector<VrkStandIn::Frame> frames = m_device->frames();
        QString confirmed = ProgramFiles::logHeader(35);
        for (int i = first; i < first + 5; ++i) {
            QCOMPARE(LogLines::functionOf(frames.at(i)), 6);
            confirmed += LogLines::writeEntry(frames.at(i));
            const quint16 address = LogLines::registerOf(frames.at(i)).toUShort(nullptr, 16);
            const quint16 value = quint16((quint8(frames.at(i).bytes.at(4)) << 8)
                                          | quint8(frames.at(i).bytes.at(5)));
            QCOMPARE(m_device->registerValue(address), value);
        }
        QCOMPARE(m_device->registerValue(0x0013), quint16(409)); // 8.0 V of 10 V in 511 counts
        QCOMPARE(m_device->registerValue(0x0014), quint16(1));
        const QStringList blocks = ProgramFiles::logBlocks(ProgramFiles::writeLog(m_dir->path()), 35);
        QCOMPARE(blocks.size(), 1);
        QVERIFY2(blocks.at(0).startsWith(confirmed), qPrintable(blocks.at(0)));
        QVERIFY(!blocks.at(0).contains(QStringLiteral("Timeout")));
        // No read-back on the dead line: the read log holds only the first read-all.
        QCOMPARE(ProgramFiles::logBlocks(ProgramFiles::readLog(m_dir->path()), 41).size(), 1);
        break;
    }
    case Operation::LiveTick: {
        readAllOk();
        const int first = m_device->frameCount();
        QVERIFY(click(w<QCheckBox>("chek_real_time_vrk")));
        QWidget *live = liveWindow();
        QVERIFY(live);
        QTRY_COMPARE_WITH_TIMEOUT(live->findChild<QLineEdit *>("acp_vhod1")->text(),
                                  QString::number(m_device->registerValue(0x0011)), Patience);
        pullAdapterAfter(m_device->frameCount() + 4);
        QTRY_VERIFY_WITH_TIMEOUT(!m_adapterPresent, Patience);
        m_puller.join();
        verifyPullNoticed();
        // The live window keeps the last values it had.
        QVERIFY(live->isVisible());
        QCOMPARE(live->findChild<QLineEdit *>("acp_vhod1")->text(),
                 QString::number(m_device->registerValue(0x0011)));
        QVERIFY(m_device->frameCount() > first);
        break;
    }
    case Operation::WorkerPass: {
        readAllOk();
        QVERIFY(enabled("chek_mosh_rs_485"));
        const int first = m_device->frameCount();
        QVERIFY(click(w<QCheckBox>("chek_mosh_rs_485")));
        QVERIFY(!m_probe->serial()->isOpen());
        // The switch's own read-all, then a pass and three exchanges of the next.
        pullAdapterAfter(first + 32 + 9 + 3);
        QTRY_VERIFY_WITH_TIMEOUT(!m_adapterPresent, Patience);
        m_puller.join();
        verifyPullNoticed();
        // The mode ended as its switch-off ends it, without trying the dead line again.
        QVERIFY(enabled("group_set_read_write"));
        QVERIFY(enabled("btn_default_set"));
        break;
    }
    }

    verifyPullNoticed();
    QCOMPARE(ProgramFiles::readLog(m_dir->path()).left(readLogBefore.size()), readLogBefore);
    verifyRecoveryWithNewAdapter();
}

void TestHardFaults::adapterPulledEndsTheExchanges_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::newRow("during a read-all") << Operation::ReadAll;
    QTest::newRow("during a live tick") << Operation::LiveTick;
}

// The adapter pulled while another one stays listed: only the port's own error closes the link,
// in the middle of an exchange. What was running ends at once instead of waiting out each of
// its requests on the closed port.
void TestHardFaults::adapterPulledEndsTheExchanges()
{
    QFETCH(Operation, operation);
    m_spareDevice = std::make_unique<VrkStandIn>();
    QVERIFY(m_spareDevice->start());
    m_spareName = m_spareDevice->portName();
    openWindow();
    connectLink();
    // Waits far longer than the machine ever needs: a wait on the closed port stands out.
    QVERIFY(type(w<QSpinBox>("spin_tm"), 5000));
    readAllOk();
    const int first = m_device->frameCount();

    if (operation == Operation::LiveTick) {
        QVERIFY(click(w<QCheckBox>("chek_real_time_vrk")));
        QTRY_VERIFY_WITH_TIMEOUT(m_device->frameCount() >= first + 9, Patience);
        // One tick on its own, started here, so that it can be timed.
        m_probe->timer_real_time()->stop();
        QTRY_VERIFY_WITH_TIMEOUT(m_device->waitForFrames(m_device->frameCount(), 0), Patience);
    }
    VrkStandIn *device = m_device.get();
    const int pullAfter = m_device->frameCount() + 2;
    m_puller = std::thread([device, pullAfter] {
        device->waitForFrames(pullAfter, Patience);
        device->pullAdapter();
    });

    const ClosedPortUse closedPortUse(m_probe->serial());
    QElapsedTimer clock;
    clock.start();
    if (operation == Operation::ReadAll)
        QVERIFY(click(w<QPushButton>("btn_read_vrk")));
    else
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "updateTime", Qt::DirectConnection));
    const qint64 elapsed = clock.elapsed();
    m_puller.join();
    qInfo("ended %lld ms after it started, the adapter pulled after its second request", elapsed);

    QVERIFY(!m_probe->serial()->isOpen());
    QCOMPARE(closedPortUse.count(), 0);
    // Each request left on the closed port would wait out its first wait there: 5000 ms for
    // read-all, 300 ms for each of the tick's seven (2.1 s). Without a wait the end takes tens
    // of milliseconds (under 0.8 s and 0.1 s in the sanitizer build on a loaded machine), so bounds
    // of 4 s and 1.5 s are several times that, and still below the waits.
    QVERIFY2(elapsed < (operation == Operation::ReadAll ? 4000 : 1500), qPrintable(QString::number(elapsed)));
    if (operation == Operation::ReadAll) {
        QCOMPARE(m_answers->messages().size(), 1);
        QCOMPARE(m_answers->messages().at(0).text, NoReplyText);
    } else {
        QVERIFY(!w<QCheckBox>("chek_real_time_vrk")->isChecked());
        QVERIFY(!m_probe->timer_real_time()->isActive());
    }
    QVERIFY(enabled("btn_conn"));
}

// --- a device that answers garbage ---------------------------------------------------------------

void TestHardFaults::garbageDevice_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::newRow("through the live poll") << Operation::LiveTick;
    QTest::newRow("through the RS-485 mode") << Operation::WorkerPass;
}

void TestHardFaults::garbageDevice()
{
    QFETCH(Operation, operation);
    const bool rs485 = operation == Operation::WorkerPass;
    if (rs485)
        m_device->setRegister(0x0010, 5);
    openWindow();
    connectLink();
    readAllOk();

    // A decoded garbage answer would show: the device's registers are set so that any value
    // taken from its answers changes what the operator sees.
    QRandomGenerator random(20240611);
    const auto turnToGarbage = [&] {
        m_device->setRegister(0x0011, 300);
        m_device->setRegister(0x0061, 777);
        for (quint16 flag : {0x0100, 0x0101, 0x0102, 0x0103, 0x0104})
            m_device->setRegister(flag, 1);
        m_device->setRegister(0x0110, 0);
        m_device->setRegister(0x0111, 1);
        for (int i = 0; i < 40000; ++i)
            m_device->queueBehaviour(garbage(random, m_device->deviceId()));
        m_device->setDefaultBehaviour(VrkStandIn::Behaviour::corruptedCrc()); // should the queue run dry
    };

    const int first = m_device->frameCount();
    m_answers->clear();
    QAbstractButton *modeSwitch = rs485 ? static_cast<QAbstractButton *>(w<QCheckBox>("chek_mosh_rs_485"))
                                        : w<QCheckBox>("chek_real_time_vrk");
    // The live display starts polling at once; the RS-485 mode reads everything first, from the
    // device while it is still sane, and the garbage begins with its first pass.
    if (!rs485)
        turnToGarbage();
    QVERIFY(click(modeSwitch));
    QVERIFY(modeSwitch->isChecked());
    QVERIFY(m_answers->messages().isEmpty());
    if (rs485)
        turnToGarbage();
    QStringList lampsBefore;
    for (const char *lamp : lamps) {
        lampsBefore << shownPicture(w<QLabel>(lamp));
        QVERIFY2(!lampsBefore.last().isEmpty(), lamp);
    }
    const QString powerBefore = w<QLabel>("lcd_tek_parametr_out")->text();
    QVERIFY(!powerBefore.isEmpty());
    QWidget *live = rs485 ? nullptr : liveWindow();
    QVERIFY(rs485 || live);
    // The live poll leaves the power text to the worker. Every pass of the worker reads no output
    // power from the garbage, and blanks the text from the first one on.
    const QString powerShown = rs485 ? QString() : powerBefore;
    if (rs485)
        QTRY_VERIFY_WITH_TIMEOUT(w<QLabel>("lcd_tek_parametr_out")->text().isEmpty(), Patience);

    QElapsedTimer clock;
    clock.start();
    const qint64 runMs = qint64(garbageSeconds()) * 1000;
    int lastCount = m_device->frameCount();
    qint64 lastProgressMs = 0;
    while (clock.elapsed() < runMs) {
        QTest::qWait(100);
        // Nothing decoded: no value field written, no needle moved, no lamp lit otherwise (a
        // silent answer darkens it, as a lamp not read), and the power text as said above.
        if (live) {
            for (const char *field : {"acp_vhod1", "acp_vhod2", "acp_mosch"})
                QVERIFY2(live->findChild<QLineEdit *>(field)->text().isEmpty(), field);
            for (const GaugeNeedleItem *needle : live->findChildren<GaugeNeedleItem *>())
                QCOMPARE(needle->value(), 0.f);
        }
        for (int i = 0; i < int(std::size(lamps)); ++i) {
            const QString shown = shownPicture(w<QLabel>(lamps[i]));
            QVERIFY2(shown == lampsBefore.at(i) || shown == "off", lamps[i]);
        }
        QCOMPARE(w<QLabel>("lcd_tek_parametr_out")->text(), powerShown);
        // And the poll goes on asking: it does not stall on the garbage.
        if (m_device->frameCount() != lastCount) {
            lastCount = m_device->frameCount();
            lastProgressMs = clock.elapsed();
        }
        QVERIFY2(clock.elapsed() - lastProgressMs < 10000, "no request for ten seconds");
    }
    QVERIFY(m_device->frameCount() - first > 3);

    // Off again, in bounded time, and the line is the operator's.
    clock.restart();
    QVERIFY(click(modeSwitch));
    QVERIFY(!modeSwitch->isChecked());
    QVERIFY2(clock.elapsed() < Patience, "switching off hung");
    if (rs485) {
        QVERIFY(m_probe->serial()->isOpen());
        QVERIFY(!m_probe->timer_rs_485()->isActive());
    } else {
        QVERIFY(!m_probe->timer_real_time()->isActive());
    }
    for (const char *control : {"group_set_com_ports", "group_set_read_write", "btn_default_set"})
        QVERIFY2(enabled(control), control);

    // The device comes to its senses: the next read-all takes its values.
    m_device->clearBehaviours();
    QTest::qWait(500); // the last late pieces of garbage drain away
    m_answers->clear();
    QVERIFY(click(w<QPushButton>("btn_read_vrk")));
    QCOMPARE(status(), ReadDone);
    QCOMPARE(shownPicture(w<QLabel>("lbl_errors_any")), QStringLiteral("errors"));
    QCOMPARE(w<QLabel>("lcd_tek_parametr_out")->text(), QStringLiteral("78"));
}

void TestHardFaults::rs485ModeWithoutAnswerToItsReadAll()
{
    m_device->setRegister(0x0010, 5);
    openWindow();
    connectLink();
    readAllOk();
    QVERIFY(enabled("chek_mosh_rs_485"));

    // The device has fallen silent by the time the operator switches the mode on.
    m_device->setDefaultBehaviour(VrkStandIn::Behaviour::silence());
    const int first = m_device->frameCount();
    m_answers->clear();
    auto *modeSwitch = w<QCheckBox>("chek_mosh_rs_485");
    QVERIFY(click(modeSwitch));
    QCOMPARE(m_answers->messages().size(), 1);
    QCOMPARE(m_answers->messages().at(0).title, NoReplyTitle);
    QCOMPARE(m_answers->messages().at(0).text, NoReplyText);

    // That read-all leaves the settings area disabled, the switch with it: a mode started now
    // could never be switched off. It does not start, and the link stays the operator's.
    QVERIFY(!modeSwitch->isChecked());
    QCOMPARE(modeSwitch->styleSheet(), QStringLiteral("color:red;"));
    QVERIFY(!m_probe->timer_rs_485()->isActive());
    QVERIFY(m_probe->serial()->isOpen());
    for (const char *control : {"group_set_com_ports", "btn_disconn", "group_set_read_write",
                                "btn_read_vrk"})
        QVERIFY2(enabled(control), control);
    QTest::qWait(1200); // three ticks' worth: no pass runs
    QCOMPARE(m_device->frameCount(), first + 1);

    // Once the device answers again, a read-all gives the operator the switch back.
    m_device->clearBehaviours();
    verifyRs485ModeRunsAndEnds();
}

void TestHardFaults::rs485ModeOnDeviceChangedElsewhere()
{
    m_device->setRegister(0x0010, 5);
    openWindow();
    connectLink();
    readAllOk();
    QVERIFY(enabled("chek_mosh_rs_485"));

    // Someone else has set input 1 to 0-10 V by the time the operator switches the mode on.
    m_device->setRegister(0x0010, 2);
    const int first = m_device->frameCount();
    auto *modeSwitch = w<QCheckBox>("chek_mosh_rs_485");
    QVERIFY(click(modeSwitch));
    QVERIFY(m_answers->messages().isEmpty());
    QCOMPARE(status(), QStringLiteral("Управление мощностью по RS-485 не включено: в устройстве "
                                      "выбран другой тип входа 1"));
    QVERIFY(w<QRadioButton>("rd_vhod_2")->isChecked());

    // The form now says the setpoint does not come over RS-485, and the switch sits in a disabled
    // box: a mode started now could not be switched off. It does not start.
    QVERIFY(!modeSwitch->isChecked());
    QCOMPARE(modeSwitch->styleSheet(), QStringLiteral("color:red;"));
    QVERIFY(!m_probe->timer_rs_485()->isActive());
    QVERIFY(m_probe->serial()->isOpen());
    QTest::qWait(1200); // three ticks' worth: no pass runs
    const QVector<VrkStandIn::Frame> frames = m_device->frames();
    QVERIFY(frames.size() > first);
    for (int i = first; i < frames.size(); ++i)
        QCOMPARE(LogLines::functionOf(frames.at(i)), 3); // read-all only: nothing written
    QCOMPARE(m_device->registerValue(0x0010), quint16(2));

    // The link is the operator's: both link buttons work, and so does the switch once the device
    // is back in RS-485 control.
    for (const char *control : {"group_set_com_ports", "btn_disconn", "group_set_read_write"})
        QVERIFY2(enabled(control), control);
    QVERIFY(click(w<QPushButton>("btn_disconn")));
    QVERIFY(!m_probe->serial()->isOpen());
    QVERIFY(enabled("btn_conn"));
    connectLink();
    m_device->setRegister(0x0010, 5);
    verifyRs485ModeRunsAndEnds();
}

// A read-all lets the operator switch the mode on; its passes write the setpoint, its switch
// stays usable all the while, and switching off gives the link back.
void TestHardFaults::verifyRs485ModeRunsAndEnds()
{
    m_answers->clear();
    readAllOk();
    QVERIFY(enabled("chek_mosh_rs_485"));
    auto *modeSwitch = w<QCheckBox>("chek_mosh_rs_485");
    QVERIFY(click(modeSwitch));
    QVERIFY(modeSwitch->isChecked());
    const int readBack = m_device->frameCount();
    QTRY_VERIFY_WITH_TIMEOUT(m_device->frameCount() > readBack, Patience);
    QCOMPARE(LogLines::functionOf(m_device->frames().at(readBack)), 6);
    QCOMPARE(LogLines::registerOf(m_device->frames().at(readBack)), QStringLiteral("0060"));
    QVERIFY(modeSwitch->isEnabled());
    QVERIFY(click(modeSwitch));
    QVERIFY(!modeSwitch->isChecked());
    QVERIFY(m_probe->serial()->isOpen());
}

// --- folders and files the program cannot write ------------------------------------------------------

void TestHardFaults::logsNotWritable_data()
{
    QTest::addColumn<QString>("blocked"); // a path under the program's folder ...
    QTest::addColumn<bool>("asFolder");   // ... taken by a folder (else by a file) of that name
    const QString day = QDate::currentDate().toString("dd.MM.yyyy");
    QTest::newRow("LOGS is a file") << QString("LOGS") << false;
    QTest::newRow("the day's folder is a file") << "LOGS/" + day << false;
    QTest::newRow("the day's logs are folders") << "LOGS/" + day + "/" + day + "-READ.txt" << true;
}

void TestHardFaults::logsNotWritable()
{
    QFETCH(QString, blocked);
    QFETCH(bool, asFolder);
    const QString path = m_dir->filePath(blocked);
    const QByteArray precious = "the operator's own notes\n";
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    if (asFolder) {
        QVERIFY(QDir().mkpath(path));
        QVERIFY(QDir().mkpath(QString(path).replace("-READ.txt", "-WRITE.txt")));
    } else {
        writeFile(path, precious);
    }

    openWindow();
    connectLink();
    readAllOk(); // a log that cannot be written stops nothing and is not mentioned: the run goes on
    QVERIFY(enabled("group_glav"));
    QVERIFY(w<QRadioButton>("rd_vhod_2")->isChecked());

    QVERIFY(click(w<QRadioButton>("rd_set_rele_2")));
    QVERIFY(click(w<QPushButton>("btn_write_vrk")));
    QVERIFY(m_statusHistory.contains(WriteDone));
    QCOMPARE(status(), ReadDone);
    QVERIFY(m_answers->messages().isEmpty());
    QCOMPARE(m_device->registerValue(0x0070), quint16(1));

    // What stood in the way is left as it was.
    if (asFolder) {
        QVERIFY(QFileInfo(path).isDir());
    } else {
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(ProgramFiles::fileText(path).toUtf8(), precious);
    }
    QVERIFY(ProgramFiles::readLog(m_dir->path()).isEmpty());
    QVERIFY(ProgramFiles::writeLog(m_dir->path()).isEmpty());
}

void TestHardFaults::configNotWritable_data()
{
    QTest::addColumn<QString>("blocked");
    const QString day = QDate::currentDate().toString("dd.MM.yyyy");
    QTest::newRow("CONFIG is a file") << QString("CONFIG");
    QTest::newRow("the day's folder is a file") << "CONFIG/" + day;
}

void TestHardFaults::configNotWritable()
{
    QFETCH(QString, blocked);
    const QString path = m_dir->filePath(blocked);
    const QByteArray precious = "not a folder\n";
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    writeFile(path, precious);

    openWindow();
    connectLink();
    readAllOk();

    // The operator keeps the name the dialog offers, in the day's folder that could not be made.
    const QString refused = m_dir->filePath("CONFIG/" + today() + "/plant.txt");
    m_answers->clear();
    m_answers->expectMessageBox(QMessageBox::Ok);
    m_answers->expectFileDialog(refused);
    m_answers->expectMessageBox(QMessageBox::Ok);
    w<QAction>("export_config")->trigger();
    QCOMPARE(m_answers->pendingAnswers(), 0);
    QCOMPARE(m_answers->messages().size(), 2);
    QCOMPARE(m_answers->messages().at(1).title, QStringLiteral("Ошибка"));
    QCOMPARE(m_answers->messages().at(1).text, QStringLiteral("Не удалось сохранить файл ") + refused);
    QCOMPARE(m_answers->messages().at(1).icon, QMessageBox::Critical);
    QVERIFY(QFileInfo(path).isFile());
    QCOMPARE(ProgramFiles::fileText(path).toUtf8(), precious);

    // Somewhere else it works.
    const QString elsewhere = m_dir->filePath("plant.txt");
    m_answers->clear();
    m_answers->expectMessageBox(QMessageBox::Ok);
    m_answers->expectFileDialog(elsewhere);
    m_answers->expectMessageBox(QMessageBox::Ok);
    w<QAction>("export_config")->trigger();
    QCOMPARE(m_answers->messages().size(), 2);
    QCOMPARE(m_answers->messages().at(1).text, QStringLiteral("Настройки конфигурации экспортированны"));
    QVERIFY(ProgramFiles::fileText(elsewhere).startsWith("\n# addr (hex) = val (dec)\n0010 = 2\n"));
}

void TestHardFaults::settingsNotWritable()
{
    // A folder where the file should be: it can be neither read nor written.
    const QString settings = m_dir->filePath("settings.ini");
    QVERIFY(QDir().mkpath(settings));
    openWindow();
    QCOMPARE(w<QComboBox>("cmb_baud")->currentText(), QStringLiteral("1200"));
    QCOMPARE(w<QSpinBox>("spin_tm")->value(), 1000);

    connectLink();
    readAllOk(); // a settings.ini that cannot be written is not mentioned: the link is simply not kept
    QVERIFY(QFileInfo(settings).isDir());

    // The next start knows nothing of the last link, and says nothing either.
    m_probe.reset();
    m_window.reset();
    openWindow();
    QCOMPARE(w<QComboBox>("cmb_baud")->currentText(), QStringLiteral("1200"));
    QVERIFY(m_answers->messages().isEmpty());
}

void TestHardFaults::settingsHoldGarbage_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("random bytes") << randomBytes(7, 64 * 1024, true);
    QTest::newRow("one endless line") << randomBytes(8, 512 * 1024, false);
    QTest::newRow("values that are not numbers")
        << QByteArray("[BAUDRATE]\nid=banana\nvalue=\xff\xfe\n[PARITY]\nid=-7\n"
                      "[DEVICE_ADDRESS]\nvalue=1e9\n[TIMEOUT]\nvalue=-2147483649\n[=]\n==\n");
    QTest::newRow("numbers far out of range")
        << QByteArray("[BAUDRATE]\nid=2147483647\n[PARITY]\nid=-2147483648\n"
                      "[DEVICE_ADDRESS]\nvalue=-99999\n[TIMEOUT]\nvalue=99999999999\n");
}

void TestHardFaults::settingsHoldGarbage()
{
    QFETCH(QByteArray, content);
    const QString settings = m_dir->filePath("settings.ini");
    writeFile(settings, content);

    openWindow();
    // Whatever the file said, the link controls hold something they can show.
    auto *baud = w<QComboBox>("cmb_baud");
    auto *parity = w<QComboBox>("cmb_parity");
    QVERIFY(baud->currentIndex() >= -1 && baud->currentIndex() < baud->count());
    QVERIFY(parity->currentIndex() >= -1 && parity->currentIndex() < parity->count());
    QVERIFY(w<QSpinBox>("spin_tm")->value() >= 1000 && w<QSpinBox>("spin_tm")->value() <= 10000);
    QVERIFY(w<QSpinBox>("spin_address_device")->value() >= 0
            && w<QSpinBox>("spin_address_device")->value() <= 127);
    QVERIFY(m_answers->messages().isEmpty());

    // The operator sets the link right; read-all writes the file anew, and the next start uses it.
    connectLink();
    readAllOk();
    {
        QSettings stored(settings, QSettings::IniFormat);
        QCOMPARE(stored.value("BAUDRATE/value").toString(), QStringLiteral("115200"));
        QCOMPARE(stored.value("BAUDRATE/id").toInt(), 6);
        QCOMPARE(stored.value("PARITY/value").toString(), QStringLiteral("no"));
        QCOMPARE(stored.value("TIMEOUT/value").toString(), QString::number(w<QSpinBox>("spin_tm")->value()));
    }
    QVERIFY(click(w<QPushButton>("btn_disconn")));
    m_probe.reset();
    m_window.reset();
    openWindow();
    QCOMPARE(w<QComboBox>("cmb_baud")->currentText(), QStringLiteral("115200"));
    QCOMPARE(w<QComboBox>("cmb_parity")->currentText(), QStringLiteral("no"));
}

// --- an import file of megabytes of random bytes ----------------------------------------------

void TestHardFaults::importOfRandomMegabytes_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("validHead"); // the file starts with a real export
    QTest::addColumn<QString>("refusal"); // the text of the import's error box; empty: no box
    const QString tooLarge = QStringLiteral("Не удалось открыть файл ");
    const QString noRegister = QStringLiteral("В файле не найдено ни одного параметра: ");
    const QByteArray head = "\n# addr (hex) = val (dec)\n0030 = 2\n0041 = 123\n0070 = 1\n\n";
    const int limit = 1 << 20;
    QTest::newRow("random bytes") << randomBytes(11, 4 << 20, true) << false << tooLarge;
    QTest::newRow("random bytes, no line end") << randomBytes(12, 4 << 20, false) << false << tooLarge;
    QTest::newRow("a real export with a random tail")
        << head + randomBytes(13, 3 << 20, true) << true << tooLarge;
    QTest::newRow("random bytes within the size limit") << randomBytes(14, limit, true) << false << noRegister;
    QTest::newRow("a real export with a random tail within the size limit")
        << head + randomBytes(15, limit - head.size(), true) << true << QString();
}

void TestHardFaults::importOfRandomMegabytes()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, validHead);
    QFETCH(QString, refusal);
    const QString file = m_dir->filePath("random.txt");
    writeFile(file, content);

    openWindow();
    connectLink();
    readAllOk();
    const QStringList before = formSnapshot();
    const int frames = m_device->frameCount();

    m_answers->clear();
    m_answers->expectMessageBox(QMessageBox::Ok);
    m_answers->expectFileDialog(file);
    QElapsedTimer clock;
    clock.start();
    w<QAction>("import_config")->trigger();
    QVERIFY2(clock.elapsed() < Patience, "the import hung");
    QCOMPARE(m_answers->pendingAnswers(), 0);
    QCOMPARE(m_device->frameCount(), frames);

    // A file over the size limit is refused unread; random bytes make no pair of a known key and
    // a value: either way nothing is applied.
    if (refusal.isEmpty()) {
        QCOMPARE(m_answers->messages().size(), 1);
    } else {
        QCOMPARE(m_answers->messages().size(), 2);
        QCOMPARE(m_answers->messages().at(1).title, QStringLiteral("Ошибка импорта"));
        QCOMPARE(m_answers->messages().at(1).text, refusal + file);
    }
    if (!validHead || !refusal.isEmpty()) {
        QCOMPARE(formSnapshot(), before);
    } else {
        QVERIFY(w<QRadioButton>("rd_set_vrk_3")->isChecked());
        QCOMPARE(w<QDoubleSpinBox>("spin_set_vrk_nar")->value(), 12.3);
        QVERIFY(w<QRadioButton>("rd_set_rele_2")->isChecked());
    }

    // The window is still the operator's.
    QVERIFY(click(w<QPushButton>("btn_read_vrk")));
    QCOMPARE(status(), ReadDone);
}

QTEST_MAIN(TestHardFaults)
#include "tst_hardfaults.moc"
