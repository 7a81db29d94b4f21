// Which registers the input types leave in use: the three flags as one register of a read-all or
// a write-all sets them, a pass's reset, and what the flags say of input 1.
#include "device/inputsinuse.h"
#include "device/registermap.h"

#include <QtTest>

namespace {

// skip_vhod1, skip_vhod2, skip_rs_485 in that order.
using Flags = QVector<int>;

Device::InputsInUse inputsOf(const Flags &flags)
{
    Device::InputsInUse inputs;
    inputs.skip_vhod1 = flags.at(0);
    inputs.skip_vhod2 = flags.at(1);
    inputs.skip_rs_485 = flags.at(2);
    return inputs;
}

Flags flagsOf(const Device::InputsInUse &inputs)
{
    return {inputs.skip_vhod1, inputs.skip_vhod2, inputs.skip_rs_485};
}

} // namespace

class TestInputsInUse : public QObject
{
    Q_OBJECT

private slots:
    void noteInputType_data();
    void noteInputType();
    void passInRegisterOrder_data();
    void passInRegisterOrder();
    void resetPutsEveryRegisterInUse();
    void vhod1GivenToRs485_data();
    void vhod1GivenToRs485();
};

void TestInputsInUse::noteInputType_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("value");
    QTest::addColumn<Flags>("before");
    QTest::addColumn<Flags>("after");

    const Flags none = {0, 0, 0};
    const Flags all = {1, 1, 1};
    const int vhod1 = Device::reg_vhod1_type;
    const int vhod2 = Device::reg_vhod2_type;

    // 0010: off and RS-485 leave input 1 out; only RS-485 puts the setpoint in use.
    QTest::newRow("0010 = 0, off") << vhod1 << 0 << none << Flags{1, 0, 1};
    QTest::newRow("0010 = 5, RS-485") << vhod1 << 5 << none << Flags{1, 0, 0};
    for (int type = 1; type <= 4; ++type)
        QTest::newRow(qPrintable(QStringLiteral("0010 = %1, analogue").arg(type)))
            << vhod1 << type << none << Flags{0, 0, 1};
    QTest::newRow("0010 = 6, outside the types") << vhod1 << 6 << none << Flags{0, 0, 1};
    // The setpoint's flag follows every 0010; input 1's is only ever set, never cleared.
    QTest::newRow("0010 = 5 after all set: setpoint in use again") << vhod1 << 5 << all
                                                                  << Flags{1, 1, 0};
    QTest::newRow("0010 = 2 after RS-485: input 1 stays out") << vhod1 << 2 << Flags{1, 0, 0}
                                                              << Flags{1, 0, 1};
    QTest::newRow("0010 = 0 leaves input 2 alone") << vhod1 << 0 << Flags{0, 1, 0}
                                                   << Flags{1, 1, 1};

    // 0020: only role 0 leaves input 2 out; a role never puts it back.
    QTest::newRow("0020 = 0, off") << vhod2 << 0 << none << Flags{0, 1, 0};
    QTest::newRow("0020 = 1") << vhod2 << 1 << none << none;
    QTest::newRow("0020 = 2") << vhod2 << 2 << none << none;
    QTest::newRow("0020 = 1 after off: input 2 stays out") << vhod2 << 1 << Flags{0, 1, 0}
                                                           << Flags{0, 1, 0};

    // Every other register, even with a value that would mean "off" there.
    QTest::newRow("0011 = 0") << int(Device::reg_vhod1_acp) << 0 << none << none;
    QTest::newRow("0014 = 0") << int(Device::reg_vhod1_invers) << 0 << none << none;
    QTest::newRow("0021 = 0") << int(Device::reg_vhod2_acp) << 0 << none << none;
    QTest::newRow("0060 = 5") << int(Device::reg_rs_485) << 5 << none << none;
    QTest::newRow("0030 = 0 after all set") << int(Device::reg_set_vrk) << 0 << all << all;
}

void TestInputsInUse::noteInputType()
{
    QFETCH(int, index);
    QFETCH(int, value);
    QFETCH(Flags, before);
    QFETCH(Flags, after);

    Device::InputsInUse inputs = inputsOf(before);
    inputs.noteInputType(index, value);
    QCOMPARE(flagsOf(inputs), after);
}

// A pass from its reset through 0010 and 0020, as read-all and write-all go: the flags describe
// the device as read or written so far.
void TestInputsInUse::passInRegisterOrder_data()
{
    QTest::addColumn<int>("vhod1Type");
    QTest::addColumn<int>("vhod2Role");
    QTest::addColumn<Flags>("after");

    QTest::newRow("0-10 V, input 2 off") << 2 << 0 << Flags{0, 1, 1};
    QTest::newRow("0-10 V, input 2 role 1") << 2 << 1 << Flags{0, 0, 1};
    QTest::newRow("4-20 mA, input 2 role 2") << 3 << 2 << Flags{0, 0, 1};
    QTest::newRow("off, input 2 off") << 0 << 0 << Flags{1, 1, 1};
    QTest::newRow("RS-485, input 2 role 1") << 5 << 1 << Flags{1, 0, 0};
}

void TestInputsInUse::passInRegisterOrder()
{
    QFETCH(int, vhod1Type);
    QFETCH(int, vhod2Role);
    QFETCH(Flags, after);

    // Left as an earlier pass of another configuration left them.
    Device::InputsInUse inputs = inputsOf({1, 1, 1});
    inputs.reset();
    for (int index = 0; index < Device::readAllCount; ++index) {
        const int value = index == Device::reg_vhod1_type   ? vhod1Type
                          : index == Device::reg_vhod2_type ? vhod2Role
                                                            : 0;
        inputs.noteInputType(index, value);
    }
    QCOMPARE(flagsOf(inputs), after);
}

void TestInputsInUse::resetPutsEveryRegisterInUse()
{
    Device::InputsInUse inputs = inputsOf({1, 1, 1});
    inputs.reset();
    QCOMPARE(flagsOf(inputs), (Flags{0, 0, 0}));
    QCOMPARE(flagsOf(Device::InputsInUse()), (Flags{0, 0, 0}));
}

void TestInputsInUse::vhod1GivenToRs485_data()
{
    QTest::addColumn<Flags>("flags");
    QTest::addColumn<bool>("given");

    QTest::newRow("as 0010 = 5 leaves them") << Flags{1, 0, 0} << true;
    QTest::newRow("input 2 makes no difference") << Flags{1, 1, 0} << true;
    QTest::newRow("as 0010 = 0 leaves them") << Flags{1, 0, 1} << false;
    QTest::newRow("as an analogue 0010 leaves them") << Flags{0, 0, 1} << false;
    QTest::newRow("before any 0010") << Flags{0, 0, 0} << false;
}

void TestInputsInUse::vhod1GivenToRs485()
{
    QFETCH(Flags, flags);
    QFETCH(bool, given);
    QCOMPARE(inputsOf(flags).vhod1GivenToRs485(), given);
}

QTEST_GUILESS_MAIN(TestInputsInUse)
#include "tst_inputsinuse.moc"
