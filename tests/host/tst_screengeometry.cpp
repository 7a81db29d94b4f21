// Where the main window places itself: the centre of the primary screen, fitted to and moved into
// the part of it that panels leave free. The window itself is tested in tests/mainwindow/
// (tst_startup); these are the rules alone, at the edges a window rarely meets.
#include "host/screengeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

class TestScreenGeometry : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void centred_data();
    void centred();
    void fitted_data();
    void fitted();
    void movedInside_data();
    void movedInside();
    void sourceStandsInForTheScreen();
};

void TestScreenGeometry::cleanup()
{
    // An empty function sends primaryScreenGeometry back to the real primary screen, as the last
    // test checks.
    setScreenGeometrySource({});
}

void TestScreenGeometry::centred_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("position");

    // Half the screen minus half the frame: 960 - 569 = 391 across and 540 - 422 = 118 down.
    QTest::newRow("even sizes") << QRect(0, 0, 1920, 1080) << QSize(1138, 844) << QPoint(391, 118);
    // Each half is an integer division: 683 - 569 and 384 - 421.
    QTest::newRow("odd frame, halves truncated") << QRect(0, 0, 1366, 768) << QSize(1139, 843)
                                                 << QPoint(114, -37);
    // 682 - 569 = 113 across and 383 - 421 = -38 down; a negative position is returned as it is,
    // not clamped.
    QTest::newRow("odd screen") << QRect(0, 0, 1365, 767) << QSize(1138, 843) << QPoint(113, -38);
    // 400 - 569 = -169 and 300 - 421 = -121: a frame larger than the screen starts beyond its left
    // and top edges.
    QTest::newRow("frame larger than the screen") << QRect(0, 0, 800, 600) << QSize(1138, 843)
                                                  << QPoint(-169, -121);
    // By the screen's size alone, wherever the screen lies on the desktop.
    QTest::newRow("screen not at the origin") << QRect(1920, 200, 1280, 1024) << QSize(1138, 843)
                                              << QPoint(71, 91);
    // An empty QRect has size 0, so the position is minus half the frame: -569, -421.
    QTest::newRow("no screen") << QRect() << QSize(1138, 843) << QPoint(-569, -421);
}

void TestScreenGeometry::centred()
{
    QFETCH(QRect, screen);
    QFETCH(QSize, frame);
    QFETCH(QPoint, position);
    // The same rectangle is passed as screen and free area, since centring reads only the screen's
    // size.
    QCOMPARE(centredPosition(ScreenGeometry{screen, screen}, frame), position);
}

void TestScreenGeometry::fitted_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("fitted");

    QTest::newRow("room enough") << QRect(0, 0, 1920, 1040) << QSize(1138, 843) << QSize(1138, 843);
    QTest::newRow("exactly the area") << QRect(0, 0, 1138, 843) << QSize(1138, 843) << QSize(1138, 843);
    // Each side is cut down to the free area's when larger and kept otherwise: 843 high in a 728
    // area gives 728, while the width 1138 fits in 1366 and stays.
    QTest::newRow("too tall") << QRect(0, 0, 1366, 728) << QSize(1138, 843) << QSize(1138, 728);
    QTest::newRow("too wide and too tall") << QRect(48, 0, 752, 600) << QSize(1138, 843)
                                           << QSize(752, 600);
    // An empty free area leaves the frame's size unchanged instead of shrinking it to nothing.
    QTest::newRow("no free area") << QRect() << QSize(1138, 843) << QSize(1138, 843);
}

void TestScreenGeometry::fitted()
{
    QFETCH(QRect, available);
    QFETCH(QSize, frame);
    QFETCH(QSize, fitted);
    // The whole screen is fixed at 1920 by 1080, so only the free area can change the result.
    QCOMPARE(fittedToAvailableArea(ScreenGeometry{QRect(0, 0, 1920, 1080), available}, frame), fitted);
}

void TestScreenGeometry::movedInside_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("position");

    QTest::newRow("inside stays") << QRect(0, 0, 1920, 1040) << QRect(391, 118, 1138, 844)
                                  << QPoint(391, 118);
    // 782 + 1138 = 1920 and 196 + 844 = 1040, so a frame ending exactly on the far edges counts as
    // inside and stays put.
    QTest::newRow("touching the far corner stays") << QRect(0, 0, 1920, 1040)
                                                   << QRect(782, 196, 1138, 844) << QPoint(782, 196);
    QTest::newRow("past the bottom") << QRect(0, 0, 1366, 728) << QRect(114, 20, 1138, 728)
                                     << QPoint(114, 0);
    // The right edge is pulled back to the area's: 1366 - 1138 = 228.
    QTest::newRow("past the right") << QRect(0, 0, 1366, 728) << QRect(300, 0, 1138, 728)
                                    << QPoint(228, 0);
    QTest::newRow("above and left of it") << QRect(48, 27, 1318, 741) << QRect(-10, -5, 800, 600)
                                          << QPoint(48, 27);
    // A frame larger than the area takes the area's top-left corner, so its top and left stay
    // reachable.
    QTest::newRow("larger: its corner at the area's") << QRect(48, 27, 752, 573)
                                                      << QRect(-169, -121, 1138, 843) << QPoint(48, 27);
    // With no free area the frame keeps its position.
    QTest::newRow("no free area") << QRect() << QRect(-169, -121, 1138, 843) << QPoint(-169, -121);
}

void TestScreenGeometry::movedInside()
{
    QFETCH(QRect, available);
    QFETCH(QRect, frame);
    QFETCH(QPoint, position);
    QCOMPARE(insideAvailableArea(ScreenGeometry{QRect(0, 0, 1920, 1080), available}, frame), position);
}

void TestScreenGeometry::sourceStandsInForTheScreen()
{
    const ScreenGeometry laptop{QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 728)};
    // The lambda holds its own copy of laptop, taken by value.
    setScreenGeometrySource([laptop] { return laptop; });
    QCOMPARE(primaryScreenGeometry().geometry, laptop.geometry);
    QCOMPARE(primaryScreenGeometry().available, laptop.available);

    // With the source cleared, both rectangles come from QGuiApplication's primary screen, which
    // must exist.
    setScreenGeometrySource({});
    const QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    QCOMPARE(primaryScreenGeometry().geometry, screen->geometry());
    QCOMPARE(primaryScreenGeometry().available, screen->availableGeometry());
}

QTEST_MAIN(TestScreenGeometry)
#include "tst_screengeometry.moc"
