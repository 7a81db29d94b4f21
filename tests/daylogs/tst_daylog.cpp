// What both day logs share: the day's folder and file, the header of a run, the clock that dates
// them, how text goes into the file and the time-out line.
#include "daylogs/daylog.h"
#include "daylogs/readlog.h"
#include "daylogs/writelog.h"
#include "scopedappdir.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

namespace {

// A file that cannot be opened, such as one never created, yields an empty array, so a missing log
// compares like an empty one.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The rows pair the read log's hash count with 41 and the write log's with 35, so these
// expectations pin both constants; the time text is the whole seconds only.
QByteArray header(int hashes, const char *time)
{
    const QByteArray line(hashes, '#');
    return "\n\n" + line + "\n" + QByteArray("Время =>") + time + "\n" + line + "\n\n";
}

} // namespace

class TestDayLog : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and puts the real clock back, so a fixed clock set by one
    // test cannot date another test's logs; an empty function selects the real clock, as clockSeam
    // shows.
    void cleanup();

    void dayFolderName_data();
    void dayFolderName();
    void dayFileBesideTheProgram_data();
    void dayFileBesideTheProgram();
    void runHeader_data();
    void runHeader();
    void runsAppendToTheDaysFile();
    void oneMomentDatesTheRun();
    void noLogsFolderNoLog();
    void textGoesInAsUtf8();
    void closedOrNoFileTakesNothing();
    void timeoutLine_data();
    void timeoutLine();
    void clockSeam();
};

void TestDayLog::cleanup()
{
    setLogClock({});
}

// Folder names run day, month, year with dots, day and month padded to two digits and a four-digit
// year; the rows cover padding, both ends of a year and a leap day.
void TestDayLog::dayFolderName_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name");

    QTest::newRow("day and month with leading zeros") << QDate(2021, 3, 5) << "05.03.2021";
    QTest::newRow("last day of a year") << QDate(1999, 12, 31) << "31.12.1999";
    QTest::newRow("leap day") << QDate(2024, 2, 29) << "29.02.2024";
    QTest::newRow("first day of a year") << QDate(2000, 1, 1) << "01.01.2000";
}

void TestDayLog::dayFolderName()
{
    QFETCH(QDate, date);
    QFETCH(QString, name);
    QCOMPARE(::dayFolderName(date), name);
}

void TestDayLog::dayFileBesideTheProgram_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("file"); // under the program's folder

    QTest::newRow("read log") << QString::fromLatin1(readLogSuffix)
                              << "LOGS/05.03.2021/05.03.2021-READ.txt";
    QTest::newRow("write log") << QString::fromLatin1(writeLogSuffix)
                               << "LOGS/05.03.2021/05.03.2021-WRITE.txt";
}

void TestDayLog::dayFileBesideTheProgram()
{
    QFETCH(QString, suffix);
    QFETCH(QString, file);

    ScopedAppDir dir;
    const QDate day(2021, 3, 5);
    // The dated folder sits under LOGS in the ScopedAppDir directory, and the file inside repeats
    // the folder name before the suffix text and .txt.
    QCOMPARE(dayLogFolder(day), dir.filePath(QStringLiteral("LOGS/05.03.2021")));
    QCOMPARE(dayLogFilePath(day, suffix), dir.filePath(file));
}

void TestDayLog::runHeader_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("hashes");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");

    // The 999 milliseconds are dropped, not rounded: the header shows 09:07:03.
    const QDateTime morning(QDate(2021, 3, 5), QTime(9, 7, 3, 999));
    QTest::newRow("read log") << QString::fromLatin1(readLogSuffix) << readLogHashes << morning
                              << "LOGS/05.03.2021/05.03.2021-READ.txt" << header(41, "09:07:03");
    QTest::newRow("write log") << QString::fromLatin1(writeLogSuffix) << writeLogHashes << morning
                               << "LOGS/05.03.2021/05.03.2021-WRITE.txt" << header(35, "09:07:03");
    // A late minute checks that the folder and file take their day from the same clock moment as
    // the header's time.
    QTest::newRow("read log, a minute before midnight")
        << QString::fromLatin1(readLogSuffix) << readLogHashes
        << QDateTime(QDate(2024, 12, 14), QTime(23, 59, 0)) << "LOGS/14.12.2024/14.12.2024-READ.txt"
        << header(41, "23:59:00");
}

// The day's folder is made when missing and the header written at the clock's moment.
void TestDayLog::runHeader()
{
    QFETCH(QString, suffix);
    QFETCH(int, hashes);
    QFETCH(QDateTime, now);
    QFETCH(QString, file);
    QFETCH(QByteArray, text);

    ScopedAppDir dir;
    // Only LOGS is made here, so openDayLog itself must create the dated folder beneath it.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("LOGS")));
    setLogClock([now] { return now; });

    // The caller owns the returned QFile, hence the unique_ptr.
    std::unique_ptr<QFile> log(openDayLog(suffix, hashes));
    QVERIFY(log);
    QVERIFY(log->isOpen());
    QCOMPARE(log->fileName(), dir.filePath(file));
    // Closing flushes the header before reading back; matching the exact header shows nothing else
    // is written when the log opens.
    log->close();
    QCOMPARE(fileBytes(dir.filePath(file)), text);
}

void TestDayLog::runsAppendToTheDaysFile()
{
    ScopedAppDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("LOGS/05.03.2021")));
    const QString path = dir.filePath(QStringLiteral("LOGS/05.03.2021/05.03.2021-READ.txt"));
    {
        // The day's file already holds an earlier run's text; opening must append after it rather
        // than truncate it.
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier run\n");
    }

    QDateTime now(QDate(2021, 3, 5), QTime(10, 0, 0));
    // Captured by reference, so moving now on by 65 seconds after each run moves the clock: the
    // second header reads 10:01:05.
    setLogClock([&now] { return now; });
    for (int run = 0; run < 2; ++run) {
        // Each pass opens, writes to and deletes its own QFile, as two separate runs of the
        // program would.
        std::unique_ptr<QFile> log(openDayLog(QString::fromLatin1(readLogSuffix), readLogHashes));
        writeLog(log.get(), QStringLiteral("run %1\n").arg(run));
        now = now.addSecs(65);
    }
    QCOMPARE(fileBytes(path), "earlier run\n" + header(41, "10:00:00") + "run 0\n"
                                  + header(41, "10:01:05") + "run 1\n");
}

// A run started on the stroke of midnight keeps to one day: the folder, the file name and the
// header come from one reading of the clock.
void TestDayLog::oneMomentDatesTheRun()
{
    ScopedAppDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("LOGS")));
    int readings = 0;
    // The first reading gives the last millisecond of one day and every later reading the first
    // moment of the next, so any second reading inside openDayLog would put the path or header on
    // the next day.
    setLogClock([&readings] {
        return readings++ == 0 ? QDateTime(QDate(2021, 3, 5), QTime(23, 59, 59, 999))
                               : QDateTime(QDate(2021, 3, 6), QTime(0, 0, 0));
    });

    std::unique_ptr<QFile> log(openDayLog(QString::fromLatin1(writeLogSuffix), writeLogHashes));
    log->close();
    // One reading of the clock dates the folder, the file name and the header.
    QCOMPARE(readings, 1);
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("LOGS/05.03.2021/05.03.2021-WRITE.txt"))),
             header(35, "23:59:59"));
    QVERIFY(!QDir(dir.filePath(QStringLiteral("LOGS/06.03.2021"))).exists());
}

// The day's folder is made one level only: without LOGS/ there is no log, and nothing says so.
void TestDayLog::noLogsFolderNoLog()
{
    ScopedAppDir dir;
    setLogClock([] { return QDateTime(QDate(2021, 3, 5), QTime(10, 0, 0)); });

    // Without LOGS the open fails, yet a QFile is still returned, closed; writing to it is ignored
    // without error, and the directory stays empty because neither LOGS nor the dated folder is
    // made.
    std::unique_ptr<QFile> log(openDayLog(QString::fromLatin1(readLogSuffix), readLogHashes));
    QVERIFY(log);
    QVERIFY(!log->isOpen());
    writeLog(log.get(), QStringLiteral("lost\n"));
    QVERIFY(!QDir(dir.filePath(QStringLiteral("LOGS"))).exists());
    QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void TestDayLog::textGoesInAsUtf8()
{
    ScopedAppDir dir;
    QFile file(dir.filePath(QStringLiteral("log.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
    // Cyrillic text mixed with ASCII makes any encoding other than UTF-8 give different bytes.
    const QString text = QStringLiteral("<<<<  Timeout по адресу 010302\n\n");
    writeLog(&file, text);
    writeLog(&file, QStringLiteral("\r\n"));
    file.close();
    // The CR LF passes through unchanged, so writeLog does no line-ending conversion.
    QCOMPARE(fileBytes(file.fileName()), text.toUtf8() + "\r\n");
}

void TestDayLog::closedOrNoFileTakesNothing()
{
    ScopedAppDir dir;
    // writeLog must accept a null pointer and a QFile never opened; the unopened file is not
    // created on disk by the write.
    writeLog(nullptr, QStringLiteral("nothing\n"));
    QFile file(dir.filePath(QStringLiteral("closed.txt")));
    writeLog(&file, QStringLiteral("nothing\n"));
    QVERIFY(!file.exists());
}

void TestDayLog::timeoutLine_data()
{
    QTest::addColumn<QString>("reply"); // the bytes that came, as collected
    QTest::addColumn<QString>("line");

    // The reply goes after the label in upper case and the line ends in a blank line; an empty
    // reply still gives the line, with nothing after the label.
    QTest::newRow("part of a read reply") << "010302" << "<<<<  Timeout по адресу 010302\n\n";
    QTest::newRow("lower case becomes upper case")
        << "0106001200ff" << "<<<<  Timeout по адресу 0106001200FF\n\n";
    QTest::newRow("an exception reply") << "018302C0F1" << "<<<<  Timeout по адресу 018302C0F1\n\n";
    QTest::newRow("bytes of a busy line") << "5555555555" << "<<<<  Timeout по адресу 5555555555\n\n";
    QTest::newRow("nothing") << "" << "<<<<  Timeout по адресу \n\n";
}

void TestDayLog::timeoutLine()
{
    QFETCH(QString, reply);
    QFETCH(QString, line);
    QCOMPARE(dayLogTimeoutLine(reply), line);
}

void TestDayLog::clockSeam()
{
    const QDateTime fixed(QDate(2021, 3, 5), QTime(14, 3, 9));
    setLogClock([fixed] { return fixed; });
    // With a function set, logClockNow returns its value; with an empty one, the result lies
    // between two readings of QDateTime::currentDateTime taken around the call.
    QCOMPARE(logClockNow(), fixed);

    setLogClock({});
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = logClockNow();
    QVERIFY(before <= now && now <= QDateTime::currentDateTime());
}

QTEST_GUILESS_MAIN(TestDayLog)
#include "tst_daylog.moc"
