// The main window on an X server with a window manager that frames it (Xvfb and openbox, started
// by tests/support/under-window-manager.sh at one screen size per run). The operator's mouse and
// task bar are played by xdotool: a double click on the title bar, a drag of it, a minimise and
// an activation as a task bar sends it. Where it opens, where it goes when un-maximised, and that
// the program never takes back a place the operator gave it.
#include "mainwindow/mainwindow.h"
#include "scopedappdir.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QWindow>
#include <QtTest>

namespace {

// Generous: the window manager answers within milliseconds on a quiet machine. Three waits in a
// row stay below the 90 s a test function may take.
constexpr int windowManagerWait = 20000;

QRect frameOf(const QWidget &window)
{
    return window.windowHandle()->frameGeometry();
}

QRect freeArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

bool xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(windowManagerWait)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QStringList at(const QPoint &p)
{
    return {"mousemove", QString::number(p.x()), QString::number(p.y())};
}

// A point on the title bar's label, clear of the icon at its left and the buttons at its right.
QPoint onTitleBar(const QWidget &window)
{
    const QRect frame = frameOf(window);
    const int titleBar = window.geometry().top() - frame.top();
    return QPoint(frame.left() + frame.width() / 3, frame.top() + titleBar / 2);
}

} // namespace

class TestWindowManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensInsideTheFreeArea();
    void unmaximisedStaysOnTheScreen();
    void keepsThePlaceItWasMovedTo();
    void wholeFormOnALargeScreen();

private:
    // Shows the window and waits until the window manager has framed it in its first state.
    void showFramed();
    void unmaximise();

    ScopedAppDir *m_dir = nullptr;
    MainWindow *m_window = nullptr;
    bool m_smallScreen = false;
};

void TestWindowManager::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server with a window manager: tests/support/under-window-manager.sh");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
             "xdotool is missing: scripts/install-deps.sh --test");

    // The screens the runs are made at. The window is 1138 x 843; a title bar does not fit above
    // it on a laptop's 768 lines.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    if (screen == QSize(800, 600) || screen == QSize(1366, 768))
        m_smallScreen = true;
    else if (screen != QSize(1920, 1080))
        QSKIP("a screen of another size");
    qInfo("screen %dx%d, free area %s", screen.width(), screen.height(),
          qPrintable(rectText(freeArea())));
}

void TestWindowManager::init()
{
    m_dir = new ScopedAppDir;
    m_window = new MainWindow;
}

void TestWindowManager::cleanup()
{
    delete m_window;
    m_window = nullptr;
    delete m_dir;
    m_dir = nullptr;
}

void TestWindowManager::showFramed()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window, windowManagerWait));
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->windowHandle()->frameMargins().isNull(), windowManagerWait);
    if (m_smallScreen)
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isMaximized(), windowManagerWait);
}

// As the operator does it: a double click on the title bar.
void TestWindowManager::unmaximise()
{
    const QRect maximised = frameOf(*m_window);
    QVERIFY(xdotool(at(onTitleBar(*m_window)) + QStringList{"click", "--repeat", "2", "--delay", "80", "1"}));
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isMaximized(), windowManagerWait);
    QTRY_VERIFY_WITH_TIMEOUT(frameOf(*m_window) != maximised, windowManagerWait);
}

void TestWindowManager::opensInsideTheFreeArea()
{
    showFramed();
    if (QTest::currentTestFailed())
        return;
    const QRect frame = frameOf(*m_window);
    qInfo("frame %s, inside %s", qPrintable(rectText(frame)), qPrintable(rectText(m_window->geometry())));
    QVERIFY2(freeArea().contains(frame), qPrintable(rectText(frame)));
    if (m_smallScreen) {
        QVERIFY(m_window->isMaximized());
        QCOMPARE(frame, freeArea());
    } else {
        QVERIFY(!m_window->isMaximized());
        QCOMPARE(m_window->size(), QSize(1138, 843));
    }
}

// The normal geometry was fitted to the free area before the window was shown: un-maximised, the
// frame with its title bar stays in that area.
void TestWindowManager::unmaximisedStaysOnTheScreen()
{
    if (!m_smallScreen)
        QSKIP("the window opens at its own size on this screen");
    showFramed();
    if (!QTest::currentTestFailed())
        unmaximise();
    if (QTest::currentTestFailed())
        return;
    // The window manager may answer in steps: what must hold is where the frame comes to rest.
    QTest::qWait(500);
    const QRect frame = frameOf(*m_window);
    qInfo("un-maximised: frame %s, inside %s", qPrintable(rectText(frame)),
          qPrintable(rectText(m_window->geometry())));
    QVERIFY2(freeArea().contains(frame), qPrintable(rectText(frame)));
    QVERIFY(m_window->geometry().top() > frame.top()); // the title bar is above the window, on the screen
}

// A move by the title bar, then a minimise and a restore from the task bar: the window comes back
// where the operator put it, at the size it had.
void TestWindowManager::keepsThePlaceItWasMovedTo()
{
    showFramed();
    if (m_smallScreen && !QTest::currentTestFailed())
        unmaximise();
    if (QTest::currentTestFailed())
        return;
    QTest::qWait(500);
    const QRect before = frameOf(*m_window);

    const QPoint grip = onTitleBar(*m_window);
    QStringList drag = at(grip) + QStringList{"mousedown", "1"};
    for (int step = 1; step <= 8; ++step)
        drag += at(grip + QPoint(10, 6) * step) + QStringList{"sleep", "0.05"};
    drag += QStringList{"mouseup", "1"};
    QVERIFY(xdotool(drag));
    QTRY_VERIFY_WITH_TIMEOUT(frameOf(*m_window).topLeft() != before.topLeft(), windowManagerWait);
    QTest::qWait(500);
    const QRect moved = frameOf(*m_window);
    qInfo("moved from %s to %s", qPrintable(rectText(before)), qPrintable(rectText(moved)));
    QCOMPARE(moved.size(), before.size());

    const QString id = QString::number(m_window->winId());
    QVERIFY(xdotool({"windowminimize", id}));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isMinimized(), windowManagerWait);
    QVERIFY(xdotool({"windowactivate", id}));
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isMinimized() && m_window->windowHandle()->isExposed(),
                             windowManagerWait);
    // Time for a program that would put the window back on a show of its own to do so.
    QTest::qWait(1000);
    QCOMPARE(frameOf(*m_window), moved);
    QVERIFY(!m_window->isMaximized());
}

// On a screen that holds the window, the form shows whole at its own size, with no scroll bar.
void TestWindowManager::wholeFormOnALargeScreen()
{
    if (m_smallScreen)
        QSKIP("the form scrolls on this screen");
    showFramed();
    if (QTest::currentTestFailed())
        return;
    QTest::qWait(500);
    QCOMPARE(m_window->size(), QSize(1138, 843));
    auto *area = qobject_cast<QScrollArea *>(m_window->centralWidget());
    QVERIFY(area);
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    QVERIFY(!area->verticalScrollBar()->isVisible());
    QWidget *form = area->widget();
    QCOMPARE(form->size(), area->viewport()->size());
    QVERIFY2(form->width() >= form->minimumWidth() && form->height() >= form->minimumHeight(),
             "the form is smaller than its own size");
}

QTEST_MAIN(TestWindowManager)
#include "tst_windowmanager.moc"
