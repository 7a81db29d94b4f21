#include "formtree.h"
#include "host/screengeometry.h"
#include "host/serialportsource.h"
#include "mainwindow/mainwindow.h"
#include "scopedappdir.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSerialPort>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QtTest>

#include <memory>

// Registers the list type with the meta-type system, which QTest::addColumn and QFETCH need to
// hold a QList<SerialPortEntry> in a row.
Q_DECLARE_METATYPE(QList<SerialPortEntry>)

namespace {

// Writes the whole text to path, replacing any file already there. A failed QVERIFY or QCOMPARE
// returns from this helper only; the failure is still recorded for the calling test.
void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Comparing the byte count with the text size also fails a short write, not just a failed
    // open.
    QCOMPARE(file.write(text), qint64(text.size()));
}

} // namespace

// What the main window does when it is built and when it goes.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init before each test function and before each data row, and cleanup after each.
    void init();
    void cleanup();

    void storedLinkSettings_data();
    void storedLinkSettings();
    void settingsFileOnlyRead();
    void baudAndParityLists();
    void portsWithVendorIdOnly_data();
    void portsWithVendorIdOnly();
    void foldersMade();
    void existingFoldersKept();
    void placedOnPrimaryScreen_data();
    void placedOnPrimaryScreen();
    void formScrollsOnSmallScreens_data();
    void formScrollsOnSmallScreens();
    void buttonGroups_data();
    void buttonGroups();
    void timers();
    void stateAfterStart();
    void closingEndsTheProgram();
    void slotsInDeclarationOrder();
    void crcSlot();

private:
    // The port list that the installed source returns. The lambda captures this rather than a
    // copy, so the window sees whatever m_ports holds when it calls the source.
    QList<SerialPortEntry> m_ports;
};

void TestStartup::init()
{
    m_ports.clear();
    // Installed before any window exists, so a window built in a test never asks the platform for
    // real ports.
    setSerialPortSource([this] { return m_ports; });
}

void TestStartup::cleanup()
{
    setSerialPortSource(SerialPortSource());
    setScreenGeometrySource(ScreenGeometrySource());
}

void TestStartup::storedLinkSettings_data()
{
    // The "no file" and "empty file" rows differ only in null against empty: QByteArray() is null
    // and QByteArray("") is not, and storedLinkSettings writes a file only for a non-null value.
    QTest::addColumn<QByteArray>("ini"); // null: there is no settings.ini
    QTest::addColumn<int>("baudIndex");
    QTest::addColumn<QString>("baudText");
    QTest::addColumn<int>("parityIndex");
    QTest::addColumn<QString>("parityText");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("addressText");
    QTest::addColumn<int>("timeout");

    // The defaults: the first item of each list and a time-out of 1000. The address box holds 0
    // while its text reads "1".
    QTest::newRow("no file") << QByteArray() << 0 << "1200" << 0 << "even" << 0 << "1" << 1000;
    QTest::newRow("empty file") << QByteArray("") << 0 << "1200" << 0 << "even" << 0 << "1" << 1000;
    // Ids index the lists that baudAndParityLists checks: baud id 3 is "9600" and parity id 1 is
    // "no". The value keys beside them are not needed to pick the item.
    QTest::newRow("as read-all writes it")
        << QByteArray("[BAUDRATE]\nvalue=9600\nid=3\n\n[PARITY]\nvalue=no\nid=1\n\n"
                      "[DEVICE_ADDRESS]\nvalue=5\n\n[TIMEOUT]\nvalue=3000\n")
        << 3 << "9600" << 1 << "no" << 5 << "5" << 3000;
    // Only ids are given here: baud id 6 is the seventh item, "115200", and parity id 2 is "odd".
    // A time-out of 10000 is the top of its range and is kept as it is.
    QTest::newRow("last items")
        << QByteArray("[BAUDRATE]\nid=6\n[PARITY]\nid=2\n[DEVICE_ADDRESS]\nvalue=99\n[TIMEOUT]\nvalue=10000\n")
        << 6 << "115200" << 2 << "odd" << 99 << "99" << 10000;
    // The time-out is held to the range 1000 to 10000, so 500 goes up to the bottom and 20000 in
    // the next row comes down to the top.
    QTest::newRow("time-out 500 becomes 1000")
        << QByteArray("[TIMEOUT]\nvalue=500\n") << 0 << "1200" << 0 << "even" << 0 << "1" << 1000;
    QTest::newRow("time-out 20000 becomes 10000")
        << QByteArray("[TIMEOUT]\nvalue=20000\n") << 0 << "1200" << 0 << "even" << 0 << "1" << 10000;
    // 127 is the highest address taken as it is; the next row shows 150 brought down to it.
    QTest::newRow("address 127")
        << QByteArray("[DEVICE_ADDRESS]\nvalue=127\n") << 0 << "1200" << 0 << "even" << 127 << "127" << 1000;
    QTest::newRow("address 150 becomes 127")
        << QByteArray("[DEVICE_ADDRESS]\nvalue=150\n") << 0 << "1200" << 0 << "even" << 127 << "127" << 1000;
    // A quoted number is still read as the address.
    QTest::newRow("address as the text 1")
        << QByteArray("[DEVICE_ADDRESS]\nvalue=\"1\"\n") << 0 << "1200" << 0 << "even" << 1 << "1" << 1000;
    // An index outside its list is taken as missing: the first item, not an empty box.
    QTest::newRow("baud id one past the list")
        << QByteArray("[BAUDRATE]\nid=7\n") << 0 << "1200" << 0 << "even" << 0 << "1" << 1000;
    // The parity list has three items, so id 3 is the first index past it and gives "even" at
    // index 0.
    QTest::newRow("parity id one past the list")
        << QByteArray("[PARITY]\nid=3\n") << 0 << "1200" << 0 << "even" << 0 << "1" << 1000;
    // Negative ids, down to the smallest int, fall back to index 0. The time-out of 2000 beside
    // them is still taken, so a bad key resets only its own box.
    QTest::newRow("negative ids")
        << QByteArray("[BAUDRATE]\nid=-1\n[PARITY]\nid=-2147483648\n[TIMEOUT]\nvalue=2000\n")
        << 0 << "1200" << 0 << "even" << 0 << "1" << 2000;
    // Ids far past the lists fall back to the first item, while the valid address in the same file
    // is still read.
    QTest::newRow("huge ids")
        << QByteArray("[BAUDRATE]\nid=2147483647\n[PARITY]\nid=1000000\n[DEVICE_ADDRESS]\nvalue=5\n")
        << 0 << "1200" << 0 << "even" << 5 << "5" << 1000;
    // Only the out-of-range baud id falls back; the valid parity id 2 ("odd") is kept.
    QTest::newRow("huge id beside a good one")
        << QByteArray("[BAUDRATE]\nid=99999\n[PARITY]\nid=2\n") << 0 << "1200" << 2 << "odd" << 0 << "1" << 1000;
    // Text that is not a whole number, and an empty value, count as missing keys: every box keeps
    // its default.
    QTest::newRow("not whole numbers")
        << QByteArray("[BAUDRATE]\nid=fast\n[PARITY]\nid=1.5\n[DEVICE_ADDRESS]\nvalue=x\n[TIMEOUT]\nvalue=\n")
        << 0 << "1200" << 0 << "even" << 0 << "1" << 1000;
}

// Checks index and text together, so a row whose index lands outside a list (index -1, empty text)
// fails even where the expected index alone would match.
void TestStartup::storedLinkSettings()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, baudIndex);
    QFETCH(QString, baudText);
    QFETCH(int, parityIndex);
    QFETCH(QString, parityText);
    QFETCH(int, address);
    QFETCH(QString, addressText);
    QFETCH(int, timeout);

    // A fresh directory per row; the window reads settings.ini from it, as the rows' expected
    // values show.
    ScopedAppDir dir;
    if (!ini.isNull())
        writeText(dir.filePath("settings.ini"), ini);

    MainWindow window;
    auto *baud = formObject<QComboBox>(&window, "cmb_baud");
    auto *parity = formObject<QComboBox>(&window, "cmb_parity");
    auto *addressBox = formObject<QSpinBox>(&window, "spin_address_device");
    auto *timeoutBox = formObject<QSpinBox>(&window, "spin_tm");
    // Stops the row before any lookup that came back null is dereferenced.
    QVERIFY(baud && parity && addressBox && timeoutBox);

    QCOMPARE(baud->currentIndex(), baudIndex);
    QCOMPARE(baud->currentText(), baudText);
    QCOMPARE(parity->currentIndex(), parityIndex);
    QCOMPARE(parity->currentText(), parityText);
    QCOMPARE(addressBox->value(), address);
    QCOMPARE(addressBox->text(), addressText);
    QCOMPARE(timeoutBox->value(), timeout);
}

// Each window lives in its own block, so its destructor has run before the file is checked.
// Building and destroying a window must neither create a missing settings.ini nor change the bytes
// of one that exists.
void TestStartup::settingsFileOnlyRead()
{
    ScopedAppDir dir;
    {
        MainWindow window;
    }
    // With no file at the start, none may be left behind by the first window.
    QVERIFY(!QFile::exists(dir.filePath("settings.ini")));

    const QByteArray stored("[TIMEOUT]\nvalue=4000\n");
    writeText(dir.filePath("settings.ini"), stored);
    {
        MainWindow window;
    }
    QFile file(dir.filePath("settings.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), stored);
}

// The settings ids index these lists, so their order is part of the stored format as well as their
// contents.
void TestStartup::baudAndParityLists()
{
    ScopedAppDir dir;
    MainWindow window;
    auto *baud = formObject<QComboBox>(&window, "cmb_baud");
    auto *parity = formObject<QComboBox>(&window, "cmb_parity");

    QStringList baudTexts;
    for (int i = 0; i < baud->count(); ++i)
        baudTexts << baud->itemText(i);
    QCOMPARE(baudTexts, QStringList({"1200", "2400", "4800", "9600", "38400", "57600", "115200"}));
    // 19200 is checked for absence on its own, in addition to the full list comparison above.
    QVERIFY(!baudTexts.contains("19200"));

    QStringList parityTexts;
    for (int i = 0; i < parity->count(); ++i)
        parityTexts << parity->itemText(i);
    QCOMPARE(parityTexts, QStringList({"even", "no", "odd"}));
}

// Each entry is a port name and whether it has a vendor id. Only the entries marked true are
// listed, and they keep the order the source gives.
void TestStartup::portsWithVendorIdOnly_data()
{
    QTest::addColumn<QList<SerialPortEntry>>("ports");
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("none") << QList<SerialPortEntry>{} << QStringList{};
    // Ports without a vendor id are all left out, giving an empty box, not a box that lists them.
    QTest::newRow("only ports without vendor id")
        << QList<SerialPortEntry>{{"ttyS0", false}, {"ttyS1", false}} << QStringList{};
    QTest::newRow("mixed, in the order given")
        << QList<SerialPortEntry>{{"ttyS0", false}, {"ttyUSB1", true}, {"ttyS1", false}, {"ttyACM0", true},
                                  {"ttyUSB0", true}}
        << QStringList{"ttyUSB1", "ttyACM0", "ttyUSB0"};
    QTest::newRow("one") << QList<SerialPortEntry>{{"COM3", true}} << QStringList{"COM3"};
}

void TestStartup::portsWithVendorIdOnly()
{
    QFETCH(QList<SerialPortEntry>, ports);
    QFETCH(QStringList, listed);

    ScopedAppDir dir;
    // Set before the window is built, since the rows expect the box to be filled at start.
    m_ports = ports;
    MainWindow window;
    auto *combo = formObject<QComboBox>(&window, "cmb_com");
    QStringList found;
    for (int i = 0; i < combo->count(); ++i)
        found << combo->itemText(i);
    QCOMPARE(found, listed);
}

// Both folders must be absent beforehand, so the test shows that the window made them and that
// they were not left over.
void TestStartup::foldersMade()
{
    ScopedAppDir dir;
    QVERIFY(!QDir(dir.filePath("LOGS")).exists());
    QVERIFY(!QDir(dir.filePath("CONFIG")).exists());
    MainWindow window;
    QVERIFY(QDir(dir.filePath("LOGS")).exists());
    QVERIFY(QDir(dir.filePath("CONFIG")).exists());
}

// An existing LOGS tree with a log file in it survives start-up unchanged, and CONFIG is still
// made beside it.
void TestStartup::existingFoldersKept()
{
    ScopedAppDir dir;
    QVERIFY(QDir(dir.path()).mkpath("LOGS/01.02.2024"));
    writeText(dir.filePath("LOGS/01.02.2024/01.02.2024-READ.txt"), "kept");
    MainWindow window;
    QFile log(dir.filePath("LOGS/01.02.2024/01.02.2024-READ.txt"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), QByteArray("kept"));
    QVERIFY(QDir(dir.filePath("CONFIG")).exists());
}

void TestStartup::placedOnPrimaryScreen_data()
{
    QTest::addColumn<QRect>("screen"); // null: the platform's own screen
    QTest::addColumn<QRect>("available");
    QTest::addColumn<bool>("maximised");
    // Opening at its own size: the window's place, centred at (w / 2 - 1138 / 2, h / 2 - 843 / 2).
    // Opening maximised: the normal frame, the window's place and size with the frame the window
    // leaves room for around it, fitted to the free area, centred, then moved into that area.
    QTest::addColumn<QRect>("place");
    QTest::addColumn<bool>("scrollBarAdded"); // wider by the vertical scroll bar, so shifted left

    // Centred on the whole screen, not on the free area: 1920/2 - 1138/2 = 960 - 569 = 391 and
    // 1080/2 - 843/2 = 540 - 421 = 119, and 119 + 843 = 962 still fits in 1040.
    QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1080) << QRect(0, 0, 1920, 1040) << false
                               << QRect(391, 119, 1138, 843) << false;
    // 640 - 569 = 71 and 512 - 421 = 91.
    QTest::newRow("1280x1024") << QRect(0, 0, 1280, 1024) << QRect(0, 0, 1280, 984) << false
                               << QRect(71, 91, 1138, 843) << false;
    // 843 lines fit, not a title bar above them as well.
    QTest::newRow("1280x900") << QRect(0, 0, 1280, 900) << QRect(0, 0, 1280, 860) << true
                              << QRect(67, 0, 1146, 860) << true;
    // 728 lines are free, fewer than 843, so the window opens maximised. Its normal frame is 1146
    // wide before the scroll bar is added, centred at (1366 - 1146) / 2 = 110, and takes the whole
    // free height.
    QTest::newRow("1366x768") << QRect(0, 0, 1366, 768) << QRect(0, 0, 1366, 728) << true
                              << QRect(110, 0, 1146, 728) << true;
    QTest::newRow("1366x768, no panel") << QRect(0, 0, 1366, 768) << QRect(0, 0, 1366, 768) << true
                                        << QRect(110, 0, 1146, 768) << true;
    // With a panel on top, the frame starts at the free area's top (27) and takes its height
    // (741).
    QTest::newRow("1366x768, panel on top") << QRect(0, 0, 1366, 768) << QRect(0, 27, 1366, 741)
                                            << true << QRect(110, 27, 1146, 741) << true;
    // A 1146-wide frame can't fit 800, so the normal frame is the free area itself, and the row
    // expects no scroll-bar width added.
    QTest::newRow("800x600") << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600) << true
                             << QRect(0, 0, 800, 600) << false;
    QTest::newRow("800x600, panel on the left") << QRect(0, 0, 800, 600) << QRect(48, 0, 752, 600)
                                                << true << QRect(48, 0, 752, 600) << false;
    // The offscreen platform's own screen: the test only checks that it is 800x600 and leaves it
    // in place.
    QTest::newRow("offscreen's own 800x600") << QRect() << QRect() << true << QRect(0, 0, 800, 600)
                                             << false;
}

void TestStartup::placedOnPrimaryScreen()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, available);
    QFETCH(bool, maximised);
    QFETCH(QRect, place);
    QFETCH(bool, scrollBarAdded);

    // Rows with a null screen depend on the platform's screen, so its size is checked first,
    // before any place is compared.
    if (screen.isNull())
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 600));
    else
        setScreenGeometrySource([=] { return ScreenGeometry{screen, available}; });
    ScopedAppDir dir;
    MainWindow window;
    // No size increment for a window manager to step the size by.
    QCOMPARE(window.sizeIncrement(), QSize());
    // Together with sizeIncrement, an empty base size means the size has no step for a window
    // manager to apply.
    QCOMPARE(window.baseSize(), QSize());
    // The expected frame is widened by the scroll bar's width e and moved left by e/2, which keeps
    // it centred: in the 1366 row the left edge goes from 110 to 110 - e/2.
    if (scrollBarAdded) {
        auto *area = qobject_cast<QScrollArea *>(window.centralWidget());
        QVERIFY(area);
        const int extent = area->verticalScrollBar()->sizeHint().width();
        QVERIFY(extent > 0);
        place.setWidth(place.width() + extent);
        place.moveLeft(place.left() - extent / 2); // 1146 is even
    }
    // A null free area stands for the platform's available geometry.
    const QRect free = available.isNull() ? QGuiApplication::primaryScreen()->availableGeometry() : available;
    // However it is placed, the window's place must lie wholly inside the free area.
    QVERIFY(free.contains(place));
    QCOMPARE(window.isMaximized(), maximised);
    QCOMPARE(window.pos(), place.topLeft());
    if (!maximised) {
        QCOMPARE(window.size(), place.size());
        // Integer halves: the window is off the screen's centre by half a pixel at most.
        const QPoint offset = window.geometry().center() - screen.center();
        QVERIFY(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1);
        return;
    }
    // Room for a title bar and borders as the style draws them for windows of its own.
    const QStyle *style = window.style();
    // The frame allowance is taken from the window's own style, so the expected client size
    // follows whatever style the test runs under.
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    const int titleBar = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    QVERIFY(titleBar > 0);
    // The client size is the normal frame less a border on each side and a title bar plus a bottom
    // border.
    QCOMPARE(window.size(), place.size() - QSize(2 * border, titleBar + border));
}

void TestStartup::formScrollsOnSmallScreens_data()
{
    QTest::addColumn<QRect>("screen"); // null: the platform's own screen
    QTest::addColumn<QRect>("available");
    QTest::addColumn<bool>("scrollsAcross");
    QTest::addColumn<bool>("scrollsDown");

    QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1080) << QRect(0, 0, 1920, 1040) << false
                               << false;
    QTest::newRow("1366x768") << QRect(0, 0, 1366, 768) << QRect(0, 0, 1366, 728) << false
                              << true;
    QTest::newRow("800x600") << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600) << true << true;
    QTest::newRow("offscreen's own 800x600") << QRect() << QRect() << true << true;
}

// The window fits the screen's free area; the menu and the status bar stay in it, and every
// control of the form can be scrolled into view. On a screen large enough nothing scrolls and
// the form fills the window as it always has. A window that opens maximised is shown here in its
// normal geometry, the one the operator gets by un-maximising it: this platform would maximise it
// to its own screen, not to the one the test stands in (tst_windowmanager shows both on a real
// screen).
void TestStartup::formScrollsOnSmallScreens()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, available);
    QFETCH(bool, scrollsAcross);
    QFETCH(bool, scrollsDown);

    if (!screen.isNull())
        setScreenGeometrySource([=] { return ScreenGeometry{screen, available}; });
    ScopedAppDir dir;
    MainWindow window;
    QCOMPARE(window.isMaximized(), scrollsDown);
    // Leaving the maximised state gives the normal geometry, the one checked against the free area
    // below.
    window.setWindowState(Qt::WindowNoState);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect free = available.isNull() ? QGuiApplication::primaryScreen()->availableGeometry() : available;
    // The frame, title bar included, must lie inside the free area, not only the client area.
    QVERIFY(free.contains(window.frameGeometry()));
    if (!scrollsAcross && !scrollsDown)
        QCOMPARE(window.size(), QSize(1138, 843));

    // The menu bar and status bar sit in the window itself, outside the scroll area, so they stay
    // visible however the form is scrolled.
    for (QWidget *bar : {static_cast<QWidget *>(window.menuBar()), static_cast<QWidget *>(window.statusBar())}) {
        QVERIFY(bar->isVisible());
        QVERIFY(window.rect().contains(bar->geometry()));
    }

    auto *area = qobject_cast<QScrollArea *>(window.centralWidget());
    QVERIFY(area);
    QWidget *form = area->widget();
    QVERIFY(form);
    // The designer's form widget is the one placed inside the scroll area, not a new wrapper.
    QCOMPARE(form->objectName(), QStringLiteral("centralWidget"));
    QCOMPARE(area->horizontalScrollBar()->isVisible(), scrollsAcross);
    QCOMPARE(area->verticalScrollBar()->isVisible(), scrollsDown);
    if (!scrollsAcross && !scrollsDown) {
        // With no scrolling, the form fills the viewport exactly and starts where the area starts,
        // so the layout matches the unscrolled one.
        QCOMPARE(form->size(), area->viewport()->size());
        QCOMPARE(form->mapTo(&window, QPoint(0, 0)), area->geometry().topLeft());
    }

    // The bottom row (the baud-rate radios, the relay lamp) and every other named control.
    QStringList reached;
    // The search reaches widgets at every depth, so group boxes can be skipped: each control
    // inside one is checked on its own. Unnamed widgets, internal qt_ widgets and widgets hidden
    // within the form are skipped too.
    const auto widgets = form->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        const QString name = widget->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || qobject_cast<QGroupBox *>(widget)
            || !widget->isVisibleTo(form))
            continue;
        const QPoint centre = widget->mapTo(form, widget->rect().center());
        // Margins of half the size plus one around the centre ask for the whole widget in view;
        // the +1 covers the half lost when an odd width or height is halved.
        area->ensureVisible(centre.x(), centre.y(), widget->width() / 2 + 1, widget->height() / 2 + 1);
        const QRect shown(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
        // Passes only if the widget's full rectangle, not just its centre, lies inside the
        // viewport after scrolling.
        QVERIFY2(area->viewport()->rect().contains(shown), qPrintable(name));
        reached << name;
    }
    // These names must have been reached, so the loop above can't pass by skipping them, for
    // example if one were hidden or renamed.
    for (const char *name : {"rd_set_bauderate_1", "rd_set_bauderate_4", "lbl_errors_1_rele_on",
                             "lbl_7", "btn_write_vrk", "spin_tm", "btn_default_set"})
        QVERIFY2(reached.contains(QLatin1String(name)), name);
}

// Each row names a group by its first button and lists its buttons so that a button's position is
// its id in the group.
void TestStartup::buttonGroups_data()
{
    QTest::addColumn<QStringList>("buttons"); // in id order

    QTest::newRow("grp_vhod1")
        << QStringList{"rd_vhod_0", "rd_vhod_1", "rd_vhod_2", "rd_vhod_3", "rd_vhod_4", "rd_vhod_5"};
    QTest::newRow("grp_vhod2") << QStringList{"rd_vhod2_1", "rd_vhod2_2", "rd_vhod2_3"};
    QTest::newRow("grp_set_vrk")
        << QStringList{"rd_set_vrk_1", "rd_set_vrk_2", "rd_set_vrk_3", "rd_set_vrk_4", "rd_set_vrk_5"};
    QTest::newRow("grp_set_vrk_lin") << QStringList{"rd_set_vrk_lin_1", "rd_set_vrk_lin_2", "rd_set_vrk_lin_3"};
    QTest::newRow("grp_rele") << QStringList{"rd_set_rele_1", "rd_set_rele_2", "rd_set_rele_3"};
    QTest::newRow("grp_bouderate")
        << QStringList{"rd_set_bauderate_1", "rd_set_bauderate_2", "rd_set_bauderate_3", "rd_set_bauderate_4"};
}

void TestStartup::buttonGroups()
{
    QFETCH(QStringList, buttons);

    ScopedAppDir dir;
    MainWindow window;
    auto *first = window.findChild<QRadioButton *>(buttons.first());
    QVERIFY(first);
    QButtonGroup *group = first->group();
    QVERIFY(group);
    QVERIFY(group->exclusive());
    // The group must hold exactly these buttons, with none extra.
    QCOMPARE(group->buttons().size(), buttons.size());
    for (int id = 0; id < buttons.size(); ++id) {
        auto *button = window.findChild<QRadioButton *>(buttons.at(id));
        QVERIFY(button);
        QCOMPARE(button->group(), group);
        QCOMPARE(group->id(button), id);
    }

    // The group alone makes the set exclusive.
    auto *last = window.findChild<QRadioButton *>(buttons.last());
    // A click on a widget does nothing while it or any ancestor is disabled, so every widget up
    // the chain is enabled before the clicks.
    for (QWidget *w = first; w; w = w->parentWidget())
        w->setEnabled(true);
    for (QWidget *w = last; w; w = w->parentWidget())
        w->setEnabled(true);
    QTest::mouseClick(first, Qt::LeftButton);
    // Clicking the last button must uncheck the first through the group, and checkedId must then
    // be the last position.
    QTest::mouseClick(last, Qt::LeftButton);
    QVERIFY(!first->isChecked());
    QVERIFY(last->isChecked());
    QCOMPARE(group->checkedId(), buttons.size() - 1);
}

void TestStartup::timers()
{
    ScopedAppDir dir;
    MainWindow window;
    // Only timers owned directly by the window are counted; timers deeper in the widget tree are
    // not.
    const auto timers = window.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(timers.size(), 3);
    QMap<int, QTimer *> byInterval;
    for (QTimer *timer : timers) {
        QVERIFY(!timer->isSingleShot());
        // Keyed by interval so that the order of the children does not matter; two timers with the
        // same interval would fold into one key and fail the comparison of keys.
        byInterval.insert(timer->interval(), timer);
    }
    // QMap keys come out sorted, so the list compares in ascending order whatever order the timers
    // were found in.
    QCOMPARE(byInterval.keys(), QList<int>({200, 400, 1000}));
    QVERIFY(!byInterval.value(200)->isActive());
    QVERIFY(!byInterval.value(400)->isActive());
    QVERIFY(byInterval.value(1000)->isActive());
}

void TestStartup::stateAfterStart()
{
    ScopedAppDir dir;
    MainWindow window;
    // Building the window does not show it; tests that need it on screen call show themselves.
    QVERIFY(window.isHidden());

    auto *hidden = formObject<QPushButton>(&window, "pushButton");
    QVERIFY(hidden);
    // The push button starts hidden yet enabled.
    QVERIFY(hidden->isHidden());
    QVERIFY(hidden->isEnabled());

    const auto ports = window.findChildren<QSerialPort *>();
    QCOMPARE(ports.size(), 1);
    QVERIFY(!ports.first()->isOpen());
    // A single serial port, not yet open, owned by the window, so it is deleted along with the
    // window.
    QCOMPARE(ports.first()->parent(), &window);

    // Nothing in start-up asks the operator anything.
    const auto windows = QApplication::topLevelWidgets();
    // None of the top-level widgets may be a dialog after construction.
    for (QWidget *w : windows)
        QVERIFY2(!qobject_cast<QDialog *>(w), qPrintable(w->objectName()));
}

void TestStartup::closingEndsTheProgram()
{
    ScopedAppDir dir;
    // Only the window's own close handler may end the event loop here.
    const bool quitOnLastWindow = QGuiApplication::quitOnLastWindowClosed();
    // With this off, closing the last window does not quit by itself, so only an explicit exit can
    // end exec; the setting is restored once exec returns.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    auto window = std::make_unique<MainWindow>();
    window->show();
    // The window is the timer's context, so the close is dropped if the window is gone first.
    QTimer::singleShot(50, window.get(), [&window] { window->close(); });
    // If nothing ends the loop within 5 s, exit(1) ends it and the result check below fails, so
    // the test does not hang.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
    const int result = QCoreApplication::exec();
    QGuiApplication::setQuitOnLastWindowClosed(quitOnLastWindow);

    QCOMPARE(result, 0);
    QVERIFY(window->isHidden());
}

// Other code reaches the window's slots by name and by their place in the meta-object.
void TestStartup::slotsInDeclarationOrder()
{
    // Compared in full and in order, so adding, removing, renaming or reordering any slot of
    // MainWindow fails this test.
    const QStringList expected = {
        "checked_vhod1_clicked(int)", "checked_vhod2_clicked(int)", "checked_rs_485_settings(int)",
        "checked_set_vrk_clicked(int)", "reads_test(QString)", "img_pix(QString)", "discon_errors()",
        "crc16_modbus(QByteArray)", "read()", "errorSerail(QSerialPort::SerialPortError)",
        "on_btn_conn_clicked()", "on_btn_disconn_clicked()", "on_btn_read_vrk_clicked()",
        "enabled_disabled_component_forms_btn_connect_comport(bool)",
        "btn_reads_form_components(int)", "set_checked_rdb_vhod_1(int)",
        "set_checked_rdb_vhod_2(int)", "set_checked_rdb_set_vrk(int)",
        "set_checked_rdb_set_vrk_lin(int)", "set_checked_rdb_rele(int)",
        "set_checked_rdb_bouderate(int)", "on_btn_write_vrk_clicked()",
        "on_btn_import_conf_clicked()", "on_btn_save_settings_clicked()",
        "on_slider_vhod1_min_sliderMoved(int)", "on_slider_vhod1_max_sliderMoved(int)",
        "on_slider_vhod2_min_sliderMoved(int)", "on_slider_vhod2_max_sliderMoved(int)",
        "on_spin_vhod2_min_valueChanged(double)", "on_spin_vhod2_max_valueChanged(double)",
        "on_spin_vhod1_min_valueChanged(double)", "on_spin_vhod1_max_valueChanged(double)",
        "on_slider_set_vrk_nar_sliderMoved(int)", "on_spin_set_vrk_nar_valueChanged(double)",
        "on_slider_set_vrk_spad_sliderMoved(int)", "on_spin_set_vrk_spad_valueChanged(double)",
        "on_slider_set_vrk_periody_sliderMoved(int)",
        "on_spin_set_vrk_periody_valueChanged(double)",
        "on_slider_set_vrk_razgon_sliderMoved(int)", "on_spin_set_vrk_razgon_valueChanged(double)",
        "on_slider_set_vrk_perhod_sliderMoved(int)", "on_spin_set_vrk_perehod_valueChanged(double)",
        "on_spin_set_vrk_kommut_valueChanged(double)", "on_slider_set_vrk_kommut_sliderMoved(int)",
        "on_slider_rs_485_sliderMoved(int)", "on_spin_rs_485_valueChanged(double)",
        "on_slider_parametr_out_min_sliderMoved(int)",
        "on_spin_parametr_out_min_valueChanged(double)",
        "on_slider_parametr_out_max_sliderMoved(int)",
        "on_spin_parametr_out_max_valueChanged(double)", "on_slider_set_id_ustr_sliderMoved(int)",
        "on_spin_set_id_ustr_valueChanged(double)", "on_chek_real_time_vrk_clicked()",
        "updateTime()", "updateErrors()", "update_rs_485_real_time()",
        "on_chek_mosh_rs_485_clicked()", "problem_vhod_2_param_1()",
        "on_import_config_triggered()", "on_export_config_triggered()",
        "on_btn_default_set_clicked()", "on_help_triggered()", "on_pushButton_clicked()"};

    const QMetaObject &meta = MainWindow::staticMetaObject;
    QCOMPARE(QString(meta.className()), QString("MainWindow"));
    QStringList declared;
    // Starting at methodOffset skips the methods inherited from QMainWindow. Every method of
    // MainWindow's own must be a private slot, so a new signal or invokable method also fails
    // here.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        QCOMPARE(method.methodType(), QMetaMethod::Slot);
        QCOMPARE(method.access(), QMetaMethod::Private);
        declared << QString::fromLatin1(method.methodSignature());
    }
    QCOMPARE(declared, expected);
}

void TestStartup::crcSlot()
{
    ScopedAppDir dir;
    MainWindow window;
    quint16 crc = 0;
    // Called by name with a direct connection, so the slot runs at once and its return value is
    // written into crc before invokeMethod returns.
    QVERIFY(QMetaObject::invokeMethod(&window, "crc16_modbus", Qt::DirectConnection,
                                      Q_RETURN_ARG(quint16, crc),
                                      Q_ARG(QByteArray, QByteArray::fromHex("010300100001"))));
    QCOMPARE(crc, quint16(0xCF85)); // sent as 85 cf
}

// QTEST_MAIN creates the application object and runs every private slot in order. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
