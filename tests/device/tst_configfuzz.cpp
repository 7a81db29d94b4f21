// A bounded random run of the configuration-file fuzz check, so that the ordinary suite covers
// it too; the libFuzzer target of the same check is built with -DVRK_BUILD_FUZZ=ON.

#include "../fuzz/fuzz_configimport.cpp"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Pieces that configuration files are made of, and some that they should not hold.
const char *const tokens[] = {
    "0010", "0030", "0041", "0050", "0051", "0052", "0060", "0062", "0080", "0081", "0012",
    " = ",  "=",    " =",   "= ",   "#",    "\n",   "\r\n", "\r",   " ",    "\t",   "-",
    "+",    ".",    "0",    "1",    "5",    "25",   "999",  "1000", "12.3", "abc", "1e3",
    "0x1f", "4294967296", "\xca\xeb\xfe\xf7", "\xd0\x9a", "\xff", "\x98", "",
};

// Gives 0 to maxLength bytes inclusive, each drawn over all 256 values.
QByteArray randomBytes(QRandomGenerator &random, int maxLength)
{
    QByteArray bytes(int(random.bounded(maxLength + 1)), '\0');
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// Joins 0 to maxTokens pieces, each from the token table except about one in twenty, which is a
// single random byte, so most input resembles configuration lines with stray bytes.
QByteArray randomLines(QRandomGenerator &random, int maxTokens)
{
    QByteArray bytes;
    const int count = int(random.bounded(maxTokens + 1));
    // Derived from the table's size, so adding a token needs no other change.
    const int tokenCount = int(sizeof(tokens) / sizeof(tokens[0]));
    for (int i = 0; i < count; ++i) {
        if (random.bounded(20) == 0)
            bytes += char(random.bounded(256));
        else
            bytes += tokens[random.bounded(tokenCount)];
    }
    return bytes;
}

} // namespace

class TestConfigFuzz : public QObject
{
    Q_OBJECT

private slots:
    void randomInputIsHandledSoundly();
    void writtenFilesReadBack();
};

void TestConfigFuzz::randomInputIsHandledSoundly()
{
    // A fixed seed makes every run draw the same inputs, so a failure reproduces; the message
    // reports the seed, round and input in hex.
    const quint32 seed = 20240611;
    QRandomGenerator random(seed);
    for (int round = 0; round < 20000; ++round) {
        // Every third round uses raw bytes, the others token text.
        QByteArray input = round % 3 == 0 ? randomBytes(random, 200) : randomLines(random, 60);
        // The extra first byte is split off again below: (25 + b) * 0.5 turns it into a second
        // argument from 12.5 for 0 to 140 for 255, in steps of 0.5.
        input.prepend(char(random.bounded(256)));
        // An empty result means the input passed every check problem makes; anything else
        // describes what failed.
        const QString found = configfuzz::problem(input.mid(1), (25 + quint8(input.at(0))) * 0.5);
        QVERIFY2(found.isEmpty(),
                 qPrintable(QString("seed %1 round %2: %3; input %4")
                                .arg(seed)
                                .arg(round)
                                .arg(found, QString::fromLatin1(input.toHex()))));
    }
}

void TestConfigFuzz::writtenFilesReadBack()
{
    const QStringList addresses = {"0010", "0012", "0013", "0014", "0020", "0022", "0023", "0024",
                                   "0030", "0040", "0041", "0042", "0050", "0051", "0052", "0053",
                                   "0062", "0063", "0060", "0070", "0080", "0081"};
    QRandomGenerator random(7);
    for (int round = 0; round < 2000; ++round) {
        QVector<Device::ConfigLine> lines;
        QMap<QString, QString> expected;
        for (const QString &address : addresses) {
            // About a quarter of the addresses are left out of each file, so partial files are
            // tried too.
            if (random.bounded(4) == 0)
                continue;
            // Values span the whole 16-bit range, 0 to 65535.
            const int value = int(random.bounded(65536));
            lines.append({address, value});
            expected.insert(address, QString::number(value));
        }
        // Writing the lines and parsing the text back must give each written address with its
        // value as decimal text, and no other address.
        QCOMPARE(Device::parseConfigFile(Device::configFileText(lines)), expected);
    }
}

QTEST_GUILESS_MAIN(TestConfigFuzz)
#include "tst_configfuzz.moc"
