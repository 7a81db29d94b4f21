#ifndef DEVICEFACTS_H
#define DEVICEFACTS_H

// The VRK regulator's holding registers as the device documents them: names, addresses, the
// order of the registers and of the two polls. Written here on the tests' side, apart from the
// program's register map (src/device/registermap), so that a test that compares the two still
// catches a wrong address or a register out of place in the program. The stand-in's register
// bank, the tools' plants and the tests' address lists all take them from here: a new register
// is one row of `registers`.

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <iterator>
#include <string_view>

namespace DeviceFacts {

struct Register
{
    const char *name;     // as the program names it: reg_...
    quint16 address;      // the Register address (0x0010 travels as "0010")
    quint16 standInValue; // the stand-in's value at start and after resetRegisters()
};

// Every register in device order: a row's place is the register's index in lst_addr_all. The
// stand-in's values are a regulator on input 1 at 0-10 V, input 2 without a role, phase-angle
// control, the relay on while there is no error, id 1 at 9600 baud, no error pending.
// clang-format off
inline constexpr Register registers[] = {
    {"reg_vhod1_type",            0x0010, 2},
    {"reg_vhod1_acp",             0x0011, 256},
    {"reg_vhod1_min",             0x0012, 0},
    {"reg_vhod1_max",             0x0013, 511},
    {"reg_vhod1_invers",          0x0014, 0},
    {"reg_vhod2_type",            0x0020, 0},
    {"reg_vhod2_acp",             0x0021, 0},
    {"reg_vhod2_min",             0x0022, 0},
    {"reg_vhod2_max",             0x0023, 511},
    {"reg_vhod2_invers",          0x0024, 0},
    {"reg_set_vrk",               0x0030, 0},
    {"reg_set_vrk_lin",           0x0040, 0},
    {"reg_set_vrk_nar",           0x0041, 50},
    {"reg_set_vrk_spad",          0x0042, 50},
    {"reg_set_vrk_periody",       0x0050, 100},
    {"reg_set_vrk_razgon",        0x0051, 10},
    {"reg_set_vrk_perehod",       0x0052, 10},
    {"reg_set_vrk_kommut",        0x0053, 20},
    {"reg_rs_485",                0x0060, 0},
    {"reg_parametr_out",          0x0061, 0},
    {"reg_parametr_out_min",      0x0062, 0},
    {"reg_parametr_out_max",      0x0063, 1000},
    {"reg_rele",                  0x0070, 2},
    {"reg_id_ustr",               0x0080, 1},
    {"reg_bouderate",             0x0081, 3},
    {"reg_errors_any",            0x0100, 0},
    {"reg_errors_chastot",        0x0101, 0},
    {"reg_errors_otsut_signal",   0x0102, 0},
    {"reg_errors_peregrev",       0x0103, 0},
    {"reg_errors_nizkoe_napryz",  0x0104, 0},
    {"reg_errors_1_vhod_zamknut", 0x0110, 1},
    {"reg_errors_1_rele_on",      0x0111, 0},
    {"reg_command",               0x0200, 0},
};
// clang-format on
inline constexpr int registerCount = int(std::size(registers));

// The place of a register in device order (its index in lst_addr_all), by name; -1 for a name
// that is no register's. Usable where a constant is needed.
constexpr int indexOf(std::string_view name)
{
    for (int i = 0; i < registerCount; ++i) {
        if (name == registers[i].name)
            return i;
    }
    return -1;
}

// The register that only the save command writes; it is never read.
inline constexpr int commandIndex = indexOf("reg_command");
static_assert(commandIndex == registerCount - 1, "the command register stays last");

// The live poll (lst_addr_real_time) and the RS-485 worker's poll (lst_addr_rs_485), in the order
// of their requests. The worker writes its setpoint register first (setpointAddress).
inline constexpr quint16 livePoll[] = {0x0011, 0x0021, 0x0061, 0x0100, 0x0101,
                                       0x0102, 0x0103, 0x0104, 0x0110, 0x0111};
inline constexpr quint16 rs485Poll[] = {0x0061, 0x0100, 0x0101, 0x0102,
                                        0x0103, 0x0104, 0x0110, 0x0111};
inline constexpr quint16 setpointAddress = registers[indexOf("reg_rs_485")].address;

// A Register address as requests, logs and configuration files carry it: "0010".
QString addressText(quint16 address);

QVector<quint16> addresses();    // every register, in device order
QStringList addressTexts();      // the same as texts: lst_addr_all
QStringList readAllAddresses();  // what read-all reads, in its order: all but the command register
QStringList livePollAddresses(); // livePoll as texts
QStringList rs485PollAddresses(); // rs485Poll as texts

} // namespace DeviceFacts

#endif // DEVICEFACTS_H
