// The program's folder and the two folders in it, and the seam that gives a test its own.
#include "host/appdir.h"
#include "scopedappdir.h"

#include <QCoreApplication>
#include <QtTest>

class TestAppDir : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void folders_data();
    void folders();
    void scopedFolderEndsWithItsScope();
};

// Clears the override after every row and test so one test's folder never carries over into the
// next.
void TestAppDir::cleanup()
{
    setAppDirPathOverride(QString());
}

void TestAppDir::folders_data()
{
    QTest::addColumn<QString>("override"); // empty: none
    QTest::addColumn<QString>("appDir");   // empty: the executable's folder

    QTest::newRow("the executable's folder") << QString() << QString();
    QTest::newRow("a folder of its own") << "/srv/vrk" << "/srv/vrk";
    QTest::newRow("blanks and Cyrillic") << "/tmp/папка с пробелом" << "/tmp/папка с пробелом";
}

void TestAppDir::folders()
{
    QFETCH(QString, override);
    QFETCH(QString, appDir);
    // An empty appDir column means the executable's folder, resolved here because the data
    // function cannot write it in advance.
    if (appDir.isEmpty())
        appDir = QCoreApplication::applicationDirPath();

    setAppDirPathOverride(override);
    QCOMPARE(appDirPath(), appDir);
    // Both subfolders are the application folder plus a fixed name and a trailing slash, e.g.
    // /srv/vrk gives /srv/vrk/LOGS/ and /srv/vrk/CONFIG/.
    QCOMPARE(logsFolderPath(), appDir + "/LOGS/");
    QCOMPARE(configFolderPath(), appDir + "/CONFIG/");
}

void TestAppDir::scopedFolderEndsWithItsScope()
{
    QString path;
    {
        // While it lives the scoped folder is the application folder; leaving the block deletes
        // the folder and brings back the executable's.
        ScopedAppDir dir;
        path = dir.path();
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(appDirPath(), path);
        QCOMPARE(logsFolderPath(), path + "/LOGS/");
    }
    QCOMPARE(appDirPath(), QCoreApplication::applicationDirPath());
    QVERIFY(!QFileInfo::exists(path));
}

QTEST_GUILESS_MAIN(TestAppDir)
#include "tst_appdir.moc"
