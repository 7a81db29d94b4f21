/*
 * Checks the import side of the config file. configFileLines splits raw bytes into lines, and
 * configFileParts drops header, blank and commented lines and splits the rest on " = ".
 * parseConfigFile turns a whole file into a key-to-value map that matches pairing those parts in
 * order. checkImportValue judges one key and its text value, giving a verdict and, when accepted,
 * the number as both int and double. A last test feeds configFileText output back through the
 * parser to show that export and import agree.
 */
#include "exchange/configfile.h"

#include <QTextCodec>
#include <QtTest>

using ValueMap = QMap<QString, QString>;

class TestConfigImport : public QObject
{
    Q_OBJECT

private slots:
    // The parser on its own.
    void lines_data();
    void lines();
    void windows1251();
    void parts_data();
    void parts();
    void pairing_data();
    void pairing();
    void checkValue_data();
    void checkValue();
    void exportedFileParsesBack();
};

void TestConfigImport::lines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    // A CR is dropped only when it comes right before LF; a lone CR stays in the text of its line.
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("mixed") << QByteArray("a\r\nb\nc") << QStringList{"a", "b", "c"};
    QTest::newRow("no end on the last line") << QByteArray("0010 = 1") << QStringList{"0010 = 1"};
    // Empty lines inside the file stay, but the LF at the very end does not start an extra empty
    // line.
    QTest::newRow("empty lines kept") << QByteArray("\n\na\n") << QStringList{"", "", "a"};
    QTest::newRow("lone CR is not a line end") << QByteArray("a\rb\n") << QStringList{"a\rb"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
}

void TestConfigImport::lines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QCOMPARE(configFileLines(bytes), expected);
}

void TestConfigImport::windows1251()
{
    // "Ключ = 5" in Windows-1251: one byte per Cyrillic letter, not UTF-8.
    const QByteArray bytes = "\xca\xeb\xfe\xf7 = 5\r\n0010 = 2\r\n";
    // Keys are decoded as Windows-1251, so the one-byte letters compare equal to the UTF-8 literal
    // below, and the CR LF endings leave no CR in the values.
    const ValueMap values = parseConfigFile(bytes);
    QCOMPARE(values.value(QString::fromUtf8("Ключ")), QString("5"));
    QCOMPARE(values.value("0010"), QString("2"));
    QCOMPARE(values.size(), 2);
}

void TestConfigImport::parts_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("plain") << QStringList{"0010 = 1", "0030 = 2"}
                           << QStringList{"0010", "1", "0030", "2"};
    QTest::newRow("header and blank lines dropped")
        << QStringList{"", "# addr (hex) = val (dec)", "   ", "\t", "0010 = 1"}
        << QStringList{"0010", "1"};
    // A '#' after the value drops the whole line, value included, not just the comment.
    QTest::newRow("a comment after a value drops the line")
        << QStringList{"0010 = 1 # input", "0030 = 2"} << QStringList{"0030", "2"};
    // Without spaces around '=' the line is not split and stays as one part, which later shifts
    // the pairing.
    QTest::newRow("no separator is one part") << QStringList{"0010=1", "0030 = 2"}
                                              << QStringList{"0010=1", "0030", "2"};
    QTest::newRow("two separators are three parts") << QStringList{"0010 = 1 = 2"}
                                                    << QStringList{"0010", "1", "2"};
    QTest::newRow("empty parts stay") << QStringList{"0010 = "} << QStringList{"0010", ""};
    QTest::newRow("nothing trimmed") << QStringList{" 0010 = 1 "} << QStringList{" 0010", "1 "};
    // Only the exact " = " splits, so extra spaces stay in the parts: "0010  =  1" gives "0010 "
    // and " 1".
    QTest::newRow("separator is exact") << QStringList{"0010  =  1"} << QStringList{"0010 ", " 1"};
}

void TestConfigImport::parts()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    QCOMPARE(configFileParts(lines), expected);
}

void TestConfigImport::pairing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<ValueMap>("expected");
    QTest::newRow("pairs") << QByteArray("\n# addr (hex) = val (dec)\n0010 = 1\n0030 = 2\n")
                           << ValueMap{{"0010", "1"}, {"0030", "2"}};
    // Parts are paired in order across lines, not per line. Here "0010=1", "0030" and "2" give the
    // pair 0010=1 → 0030, and "2" is left unpaired and dropped.
    QTest::newRow("a malformed line shifts the pairing")
        << QByteArray("0010=1\n0030 = 2\n") << ValueMap{{"0010=1", "0030"}};
    // With one more line, "2" pairs with "0040" and the final "1" is left over, so the shift never
    // recovers.
    QTest::newRow("the shift goes on to the end")
        << QByteArray("0010=1\n0030 = 2\n0040 = 1\n") << ValueMap{{"0010=1", "0030"}, {"2", "0040"}};
    // A repeated key keeps its last value, so 0050 ends as 40.
    QTest::newRow("a key given twice keeps the last")
        << QByteArray("0050 = 100\n0041 = 3\n0050 = 40\n") << ValueMap{{"0041", "3"}, {"0050", "40"}};
    QTest::newRow("unpaired last part ignored") << QByteArray("0010 = 1\n0030\n")
                                                << ValueMap{{"0010", "1"}};
}

void TestConfigImport::pairing()
{
    QFETCH(QByteArray, file);
    QFETCH(ValueMap, expected);
    QCOMPARE(parseConfigFile(file), expected);
}

void TestConfigImport::checkValue_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("half");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<int>("v");

    const int passOver = ImportCheck::PassOver;
    const int accepted = ImportCheck::Accepted;
    const int refused = ImportCheck::Refused;

    // Rows sit on the limits: 0010 takes 5 but not 6, 0050 takes 25 and 999 but not 24 or 1000,
    // 0080 takes 127 but not 128, and 0081 takes 3 but not 4.
    QTest::newRow("0010 = 0") << "0010" << "0" << 50.0 << accepted << 0;
    QTest::newRow("0010 = 5") << "0010" << "5" << 50.0 << accepted << 5;
    QTest::newRow("0010 = 6") << "0010" << "6" << 50.0 << refused << 0;
    QTest::newRow("0010 = abc") << "0010" << "abc" << 50.0 << refused << 0;
    QTest::newRow("0030 = 5") << "0030" << "5" << 50.0 << refused << 0;
    QTest::newRow("0040 = 2") << "0040" << "2" << 50.0 << accepted << 2;
    QTest::newRow("0041 = 300") << "0041" << "300" << 50.0 << accepted << 300;
    QTest::newRow("0041 = 301") << "0041" << "301" << 50.0 << refused << 0;
    // Text that is not a whole decimal number, such as 12.3 here or 1.5 under 0051, is refused
    // even when it lies in range.
    QTest::newRow("0041 = 12.3") << "0041" << "12.3" << 50.0 << refused << 0;
    QTest::newRow("0042 = -1") << "0042" << "-1" << 50.0 << refused << 0;
    QTest::newRow("0050 = 24") << "0050" << "24" << 50.0 << refused << 0;
    QTest::newRow("0050 = 25") << "0050" << "25" << 50.0 << accepted << 25;
    QTest::newRow("0050 = 999") << "0050" << "999" << 50.0 << accepted << 999;
    QTest::newRow("0050 = 1000") << "0050" << "1000" << 50.0 << refused << 0;
    // The limit for 0051 is the half argument. At 50 the value 50 passes and 51 fails, and at 12.5
    // the value 13 fails because 13 > 12.5.
    QTest::newRow("0051 = 50 at half 50") << "0051" << "50" << 50.0 << accepted << 50;
    QTest::newRow("0051 = 51 at half 50") << "0051" << "51" << 50.0 << refused << 0;
    QTest::newRow("0051 = 13 at half 12.5") << "0051" << "13" << 12.5 << refused << 0;
    QTest::newRow("0051 = 0") << "0051" << "0" << 12.5 << accepted << 0;
    QTest::newRow("0051 = -1") << "0051" << "-1" << 12.5 << refused << 0;
    QTest::newRow("0051 = 1.5") << "0051" << "1.5" << 12.5 << refused << 0;
    QTest::newRow("0052 = 0") << "0052" << "0" << 50.0 << refused << 0;
    QTest::newRow("0052 = 1") << "0052" << "1" << 50.0 << accepted << 1;
    QTest::newRow("0053 = 90") << "0053" << "90" << 50.0 << accepted << 90;
    QTest::newRow("0053 = 91") << "0053" << "91" << 50.0 << refused << 0;
    QTest::newRow("0060 = 1000") << "0060" << "1000" << 50.0 << accepted << 1000;
    QTest::newRow("0060 = 1001") << "0060" << "1001" << 50.0 << refused << 0;
    QTest::newRow("0062 = -5") << "0062" << "-5" << 50.0 << refused << 0;
    QTest::newRow("0063 = 1000") << "0063" << "1000" << 50.0 << accepted << 1000;
    QTest::newRow("0070 = 3") << "0070" << "3" << 50.0 << refused << 0;
    QTest::newRow("0080 = 0") << "0080" << "0" << 50.0 << accepted << 0;
    QTest::newRow("0080 = 127") << "0080" << "127" << 50.0 << accepted << 127;
    QTest::newRow("0080 = 128") << "0080" << "128" << 50.0 << refused << 0;
    QTest::newRow("0081 = 3") << "0081" << "3" << 50.0 << accepted << 3;
    QTest::newRow("0081 = 4") << "0081" << "4" << 50.0 << refused << 0;
    // Under a key that does check values, empty text, a number too big for int and hex notation
    // are all refused.
    QTest::newRow("empty value") << "0030" << "" << 50.0 << refused << 0;
    QTest::newRow("beyond int") << "0030" << "4294967296" << 50.0 << refused << 0;
    QTest::newRow("hex text") << "0030" << "0x1" << 50.0 << refused << 0;
    // Keys without a check give PassOver whatever the value, even text like abc or a negative
    // number.
    QTest::newRow("level key, no test") << "0012" << "abc" << 50.0 << passOver << 0;
    QTest::newRow("role key, no test") << "0020" << "-7" << 50.0 << passOver << 0;
    QTest::newRow("measured value key") << "0011" << "1" << 50.0 << passOver << 0;
    // The key must match exactly: the trailing space makes it unknown, so it passes over instead
    // of being checked.
    QTest::newRow("unknown key") << "0010 " << "1" << 50.0 << passOver << 0;
}

void TestConfigImport::checkValue()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(double, half);
    QFETCH(int, verdict);
    QFETCH(int, v);

    const ImportCheck check = checkImportValue(key, value, half);
    QCOMPARE(int(check.verdict), verdict);
    // v and d are compared only on Accepted, so the 0 given in other rows is never checked, and d
    // must equal v as a double.
    if (verdict == ImportCheck::Accepted) {
        QCOMPARE(check.v, v);
        QCOMPARE(check.d, double(v));
    }
}

void TestConfigImport::exportedFileParsesBack()
{
    const QVector<ConfigLine> lines = {{"0010", 2}, {"0012", 26}, {"0050", 999}, {"0081", 0}};
    const ValueMap values = parseConfigFile(configFileText(lines));
    // Values come back as the decimal text configFileText wrote, including 0 for 0081, keyed by
    // the same address strings.
    QCOMPARE(values, (ValueMap{{"0010", "2"}, {"0012", "26"}, {"0050", "999"}, {"0081", "0"}}));
}

QTEST_GUILESS_MAIN(TestConfigImport)
#include "tst_configimport.moc"
