// settings.ini: the six keys that read-all writes, in the file as the settings class lays it
// out, and the four that the start reads back.
#include "host/settingsfile.h"
#include "scopedappdir.h"

#include <QFile>
#include <QtTest>

// Lets StoredLink serve as a column type in QTest data tables.
Q_DECLARE_METATYPE(StoredLink)

namespace {

// A missing or unreadable file reads back as empty bytes.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// settings.ini in the test's folder, holding `bytes` beforehand unless they are null.
QString settingsFile(const ScopedAppDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    QFile file(path);
    // A null array opens nothing, so no file exists; an empty but non-null one opens the file for
    // writing and leaves an empty file, which the "empty file" row relies on.
    if (!bytes.isNull() && (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Fields in the order baud text, baud index, parity text, parity index, address text, timeout
// text, as file9600 shows them stored.
const StoredLink link9600{QStringLiteral("9600"), 3, QStringLiteral("no"), 1, QStringLiteral("5"),
                          QStringLiteral("3000")};
// Six keys in four groups, the groups in alphabetical order with a blank line between them.
const QByteArray file9600("[BAUDRATE]\nid=3\nvalue=9600\n\n[DEVICE_ADDRESS]\nvalue=5\n\n"
                          "[PARITY]\nid=1\nvalue=no\n\n[TIMEOUT]\nvalue=3000\n");

} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void storedByteForByte_data();
    void storedByteForByte();
    void restored_data();
    void restored();
    void readBack_data();
    void readBack();
};

void TestSettingsFile::storedByteForByte_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file
    QTest::addColumn<StoredLink>("link");
    QTest::addColumn<QByteArray>("after");

    // A null before means no settings.ini existed when the link was stored.
    QTest::newRow("first file") << QByteArray() << link9600 << file9600;
    QTest::newRow("last items of the lists")
        << QByteArray() << StoredLink{"115200", 6, "odd", 2, "99", "10000"}
        << QByteArray("[BAUDRATE]\nid=6\nvalue=115200\n\n[DEVICE_ADDRESS]\nvalue=99\n\n"
                      "[PARITY]\nid=2\nvalue=odd\n\n[TIMEOUT]\nvalue=10000\n");
    QTest::newRow("texts as the boxes show them")
        << QByteArray() << StoredLink{"1200", 0, "even", 0, "1", "1000"}
        << QByteArray("[BAUDRATE]\nid=0\nvalue=1200\n\n[DEVICE_ADDRESS]\nvalue=1\n\n"
                      "[PARITY]\nid=0\nvalue=even\n\n[TIMEOUT]\nvalue=1000\n");
    // Every key goes, the program's and any other, before the six are written.
    QTest::newRow("stale keys of its own") << QByteArray("[BAUDRATE]\nid=6\nvalue=115200\nold=1\n\n"
                                                         "[TIMEOUT]\nvalue=9000\n")
                                           << link9600 << file9600;
    QTest::newRow("stale keys of others") << QByteArray("[General]\nlanguage=en\n\n[OTHER]\nkey=7\n")
                                          << link9600 << file9600;
    // Content that does not parse as INI is replaced just the same, ending with the same bytes as
    // a first file.
    QTest::newRow("a file that is no INI") << QByteArray("\x01\x02 not settings\n") << link9600
                                           << file9600;
}

void TestSettingsFile::storedByteForByte()
{
    QFETCH(QByteArray, before);
    QFETCH(StoredLink, link);
    QFETCH(QByteArray, after);

    ScopedAppDir dir;
    const QString path = settingsFile(dir, before);
    // The scoped folder makes settings.ini inside it the file this call is expected to write.
    storeLinkSettings(link);
    QCOMPARE(fileBytes(path), after);
}

void TestSettingsFile::restored_data()
{
    QTest::addColumn<QByteArray>("ini"); // null: no file
    QTest::addColumn<int>("baudIndex");
    QTest::addColumn<int>("parityIndex");
    QTest::addColumn<int>("deviceAddress");
    QTest::addColumn<int>("timeout");

    QTest::newRow("no file") << QByteArray() << 0 << 0 << 0 << 0;
    // No file and an empty file both give 0 in all four fields.
    QTest::newRow("empty file") << QByteArray("") << 0 << 0 << 0 << 0;
    QTest::newRow("as read-all writes it") << file9600 << 3 << 1 << 5 << 3000;
    // The start takes the indexes, not the texts.
    QTest::newRow("texts without indexes") << QByteArray("[BAUDRATE]\nvalue=9600\n[PARITY]\nvalue=no\n")
                                           << 0 << 0 << 0 << 0;
    // Each missing key reads as 0 on its own; here only the timeout is present.
    QTest::newRow("one key only") << QByteArray("[TIMEOUT]\nvalue=4000\n") << 0 << 0 << 0 << 4000;
    // A quoted "7" still reads as the number 7.
    QTest::newRow("the address as a quoted text") << QByteArray("[DEVICE_ADDRESS]\nvalue=\"7\"\n")
                                                  << 0 << 0 << 7 << 0;
    // A word, a fraction and an empty value each read as 0 instead of failing.
    QTest::newRow("not whole numbers")
        << QByteArray("[BAUDRATE]\nid=fast\n[PARITY]\nid=1.5\n[DEVICE_ADDRESS]\nvalue=x\n[TIMEOUT]\nvalue=\n")
        << 0 << 0 << 0 << 0;
    // Held to the boxes' ranges by the form, not here.
    QTest::newRow("outside the form's ranges")
        << QByteArray("[BAUDRATE]\nid=7\n[PARITY]\nid=-1\n[DEVICE_ADDRESS]\nvalue=150\n[TIMEOUT]\nvalue=20000\n")
        << 7 << -1 << 150 << 20000;
    // Keys named id and value in other groups are ignored: [General] id=9 does not become the baud
    // index.
    QTest::newRow("among stale keys")
        << QByteArray("[General]\nid=9\n[OTHER]\nvalue=8\n[BAUDRATE]\nid=2\n[TIMEOUT]\nvalue=2000\n")
        << 2 << 0 << 0 << 2000;
}

void TestSettingsFile::restored()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, baudIndex);
    QFETCH(int, parityIndex);
    QFETCH(int, deviceAddress);
    QFETCH(int, timeout);

    ScopedAppDir dir;
    const QString path = settingsFile(dir, ini);
    const RestoredLink link = restoredLinkSettings();
    // Only four of the six stored keys come back: the two indexes, the address and the timeout.
    QCOMPARE(link.baudIndex, baudIndex);
    QCOMPARE(link.parityIndex, parityIndex);
    QCOMPARE(link.deviceAddress, deviceAddress);
    QCOMPARE(link.timeout, timeout);
    // Reading leaves the file as it was, and makes none.
    QCOMPARE(QFile::exists(path), !ini.isNull());
    if (!ini.isNull())
        QCOMPARE(fileBytes(path), ini);
}

void TestSettingsFile::readBack_data()
{
    QTest::addColumn<StoredLink>("link");
    QTest::addColumn<int>("deviceAddress");
    QTest::addColumn<int>("timeout");

    QTest::newRow("9600") << link9600 << 5 << 3000;
    // Indexes pass through unchanged, while address and timeout texts that are not whole numbers
    // come back as 0.
    QTest::newRow("texts that are no numbers") << StoredLink{"", 1, "", 2, "one", "1 s"} << 0 << 0;
}

// What one read-all stores, the next start restores.
void TestSettingsFile::readBack()
{
    QFETCH(StoredLink, link);
    QFETCH(int, deviceAddress);
    QFETCH(int, timeout);

    ScopedAppDir dir;
    storeLinkSettings(link);
    const RestoredLink restored = restoredLinkSettings();
    // Indexes are compared with those stored, but address and timeout with the columns, since
    // those two are parsed from text on the way back.
    QCOMPARE(restored.baudIndex, link.baudIndex);
    QCOMPARE(restored.parityIndex, link.parityIndex);
    QCOMPARE(restored.deviceAddress, deviceAddress);
    QCOMPARE(restored.timeout, timeout);
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
