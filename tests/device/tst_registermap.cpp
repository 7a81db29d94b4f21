/*
 * Checks the register table against the list in DeviceFacts: indexes, address texts, lookups and
 * the poll lists must agree, the write order must visit exactly the writable registers, the level,
 * tenths and whole encoders must round as the rows show, and each lamp register must have a lamp
 * row whose pictures load and whose messages parse back to it. initTestCase registers the
 * compiled-in resources before the lamp test loads any picture.
 */
#include "device/lamps.h"
#include "device/registermap.h"
#include "devicefacts.h"

#include <QPixmap>
#include <QtTest>

namespace {

// Both tables must hold the same number of registers, checked at compile time.
static_assert(DeviceFacts::registerCount == Device::registerCount);

// The registers that the device only reports.
bool isReadOnly(Device::RegisterKind kind)
{
    // The measured and lamp kinds count as report only; every other kind counts as writable here,
    // and callers exclude Command separately.
    switch (kind) {
    case Device::RegisterKind::MeasuredAdc:
    case Device::RegisterKind::MeasuredPower:
    case Device::RegisterKind::ErrorLamp:
    case Device::RegisterKind::StateLamp:
        return true;
    default:
        return false;
    }
}

} // namespace

class TestRegisterMap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void addressListsHoldTheDeviceOrder();
    void everyRegisterKnowsItsPlace();
    void writeOrderVisitsTheWritableRegisters();
    void encodings_data();
    void encodings();
    void everyLampHasItsTableRow();
};

void TestRegisterMap::initTestCase()
{
    // Without registering the compiled-in resources, the QPixmap loads in the lamp test would give
    // null pixmaps.
    Q_INIT_RESOURCE(resources); // the lamp pictures
}

void TestRegisterMap::addressListsHoldTheDeviceOrder()
{
    const QStringList all = DeviceFacts::addressTexts();
    const QStringList realTime = DeviceFacts::livePollAddresses();
    const QStringList rs485 = DeviceFacts::rs485PollAddresses();

    // The keys must run 0, 1, 2 and on without gaps, so each map is in effect an ordered list, and
    // its values must equal the expected texts in that order.
    const auto check = [](const QMap<int, QString> &list, const QStringList &expected) {
        QCOMPARE(list.keys(), [&] {
            QList<int> keys;
            for (int i = 0; i < expected.size(); ++i)
                keys << i;
            return keys;
        }());
        QCOMPARE(QStringList(list.values()), expected);
    };
    // The polls hold register indexes; their requests carry the addresses of those registers.
    const auto addressesOf = [](const QMap<int, int> &list) {
        QMap<int, QString> addresses;
        // Each index value becomes its register's address text under the same key.
        for (auto it = list.cbegin(); it != list.cend(); ++it)
            addresses.insert(it.key(), Device::registerInfo(it.value()).addressText());
        return addresses;
    };
    check(Device::addressListAll(), all);
    check(addressesOf(Device::registerListRealTime()), realTime);
    check(addressesOf(Device::registerListRs485()), rs485);
}

void TestRegisterMap::everyRegisterKnowsItsPlace()
{
    const QMap<int, QString> all = Device::addressListAll();
    // For each position: the stored index matches it, the address text matches DeviceFacts and
    // looks back up to the same index, and the DeviceFacts name begins with reg_.
    for (int i = 0; i < Device::registerCount; ++i) {
        const Device::RegisterInfo &info = Device::registerInfo(i);
        QCOMPARE(info.index, i);
        QCOMPARE(info.addressText(), DeviceFacts::addressText(DeviceFacts::registers[i].address));
        QCOMPARE(Device::registerIndexOf(info.addressText()), i);
        QVERIFY(QByteArray(DeviceFacts::registers[i].name).startsWith("reg_"));
        // ButtonId registers, and no others, have buttons and a group other than None.
        QCOMPARE(info.kind == Device::RegisterKind::ButtonId, info.buttonCount > 0);
        QCOMPARE(info.kind == Device::RegisterKind::ButtonId,
                 info.group != Device::RegisterGroup::None);
        // A register checked on import must have a minimum not above its maximum.
        if (info.importChecked)
            QVERIFY(info.importMin <= info.importMax);
    }
    // Unknown or unpadded addresses give -1: 0015 is not in the table, and 10 lacks the four-digit
    // form.
    QCOMPARE(Device::registerIndexOf("0015"), -1);
    QCOMPARE(Device::registerIndexOf("10"), -1);
    QCOMPARE(QByteArray(DeviceFacts::registers[Device::reg_command].name), QByteArray("reg_command"));
    QCOMPARE(Device::registerInfo(Device::reg_command).addressText(), QString("0200"));
    // The command register's index equals readAllCount, so it follows directly after the registers
    // a read-all covers.
    QCOMPARE(all.value(Device::readAllCount), QString("0200"));
    QCOMPARE(all.value(Device::reg_rs_485), QString("0060"));
}

void TestRegisterMap::writeOrderVisitsTheWritableRegisters()
{
    QStringList visited;
    // No step may point at a report-only register or the command register.
    for (const Device::WriteStep &step : Device::writeOrder()) {
        const Device::RegisterInfo &info = Device::registerInfo(step.index);
        QVERIFY2(!isReadOnly(info.kind), info.address);
        QVERIFY(info.kind != Device::RegisterKind::Command);
        visited << info.addressText();
    }
    // The expected order writes 0062 and 0063 before 0060.
    QCOMPARE(visited, QStringList({"0010", "0012", "0013", "0014", "0020", "0022", "0023", "0024",
                                   "0030", "0040", "0041", "0042", "0050", "0051", "0052", "0053",
                                   "0062", "0063", "0060", "0070", "0080", "0081"}));
    // Every register that is neither read only nor the command register is written.
    int writable = 0;
    for (int i = 0; i < Device::registerCount; ++i) {
        const Device::RegisterKind kind = Device::registerInfo(i).kind;
        writable += !isReadOnly(kind) && kind != Device::RegisterKind::Command;
    }
    // The list above has no repeats, so an equal count shows that no writable register is left out
    // of the order.
    QCOMPARE(writable, Device::writeOrder().size());
}

void TestRegisterMap::encodings_data()
{
    QTest::addColumn<char>("coding");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("fullScale");
    QTest::addColumn<int>("expected");

    // Level codes scale value over full scale onto 0 to 511 and round: 2.5 of 5.0 is 255.5, giving
    // 256; 4.9 of 10.0 is 250.39, giving 250. The 2.4951 row expects 256 as for 2.5, and a zero
    // full scale gives 0.
    QTest::newRow("2.5 V at 5.0") << 'L' << 2.5 << 5.0 << 256;
    QTest::newRow("10.0 V at 10.0") << 'L' << 10.0 << 10.0 << 511;
    QTest::newRow("4.0 mA at 20.0") << 'L' << 4.0 << 20.0 << 102;
    QTest::newRow("4.9 V at 10.0") << 'L' << 4.9 << 10.0 << 250;
    QTest::newRow("2.495 V read as 2.5") << 'L' << 2.4951 << 5.0 << 256;
    QTest::newRow("0 V") << 'L' << 0.0 << 5.0 << 0;
    QTest::newRow("no full scale") << 'L' << 1.0 << 0.0 << 0;
    // Tenths multiply by ten and round, so 2.5 gives 25 and 37.5 gives 375; whole values round to
    // the nearest integer, so 12.6 gives 13.
    QTest::newRow("0.1 s") << 'T' << 0.1 << 0.0 << 1;
    QTest::newRow("2.5 s") << 'T' << 2.5 << 0.0 << 25;
    QTest::newRow("30.0 s") << 'T' << 30.0 << 0.0 << 300;
    QTest::newRow("37.5 %") << 'T' << 37.5 << 0.0 << 375;
    QTest::newRow("100.0 %") << 'T' << 100.0 << 0.0 << 1000;
    QTest::newRow("999 periods") << 'N' << 999.0 << 0.0 << 999;
    QTest::newRow("25 periods") << 'N' << 25.0 << 0.0 << 25;
    QTest::newRow("12.6 to 13") << 'N' << 12.6 << 0.0 << 13;
}

void TestRegisterMap::encodings()
{
    QFETCH(char, coding);
    QFETCH(double, value);
    QFETCH(double, fullScale);
    QFETCH(int, expected);

    switch (coding) {
    case 'L':
        QCOMPARE(Device::encodeLevel(value, fullScale), expected);
        break;
    case 'T':
        QCOMPARE(Device::encodeTenths(value), expected);
        break;
    // Taken by the 'N' rows.
    default:
        QCOMPARE(Device::encodeWhole(value), expected);
        break;
    }
}

void TestRegisterMap::everyLampHasItsTableRow()
{
    int lamps = 0;
    for (int i = 0; i < Device::registerCount; ++i) {
        const Device::RegisterKind kind = Device::registerInfo(i).kind;
        const bool isLamp =
            kind == Device::RegisterKind::ErrorLamp || kind == Device::RegisterKind::StateLamp;
        // A lamp row exists exactly for the two lamp kinds; any other register gives null.
        const Device::LampInfo *lamp = Device::lampOfRegister(i);
        QCOMPARE(lamp != nullptr, isLamp);
        if (!lamp)
            continue;
        ++lamps;
        QCOMPARE(lamp->index, i);
        QCOMPARE(lamp->lampName(), QString::fromLatin1(Device::registerInfo(i).control));
        // The error lamps light on 0 (no error), the state lamps on 1.
        QCOMPARE(lamp->litValue, kind == Device::RegisterKind::ErrorLamp ? 0 : 1);
        // For both states the picture must load and the message must parse back to this lamp and
        // state; parsedLit starts opposite, so a flag left unset fails.
        for (const bool lit : {true, false}) {
            QVERIFY(!QPixmap(lamp->picture(lit)).isNull());
            bool parsedLit = !lit;
            QCOMPARE(Device::lampOfMessage(lamp->message(lit), &parsedLit), lamp);
            QCOMPARE(parsedLit, lit);
        }
        QVERIFY(lamp->picture(true) != lamp->picture(false));
    }
    // One row per lamp register and no more.
    QCOMPARE(lamps, Device::lampTable().size());
    QVERIFY(!QPixmap(QString::fromLatin1(Device::lampResetPicture)).isNull());
    bool lit = false;
    // An unknown name and a near miss with a trailing space are both rejected with null.
    QCOMPARE(Device::lampOfMessage(QStringLiteral("lbl_errors_any"), &lit), nullptr);
    QCOMPARE(Device::lampOfMessage(QStringLiteral("lbl_errors_any_on "), &lit), nullptr);
}

QTEST_MAIN(TestRegisterMap)
#include "tst_registermap.moc"
