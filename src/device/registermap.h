#ifndef DEVICE_REGISTERMAP_H
#define DEVICE_REGISTERMAP_H

#include <QMap>
#include <QString>
#include <QVector>
#include <QtGlobal>

namespace Device {

struct InputsInUse;

// The VRK regulator's holding registers, in device order. The enumerator is the register's index
// in lst_addr_all; registerInfo() gives everything else that is known about it. The command
// register stays last: the counts below follow from it.
enum RegisterIndex : int {
    reg_vhod1_type = 0,        // 0010
    reg_vhod1_acp,             // 0011
    reg_vhod1_min,             // 0012
    reg_vhod1_max,             // 0013
    reg_vhod1_invers,          // 0014
    reg_vhod2_type,            // 0020
    reg_vhod2_acp,             // 0021
    reg_vhod2_min,             // 0022
    reg_vhod2_max,             // 0023
    reg_vhod2_invers,          // 0024
    reg_set_vrk,               // 0030
    reg_set_vrk_lin,           // 0040
    reg_set_vrk_nar,           // 0041
    reg_set_vrk_spad,          // 0042
    reg_set_vrk_periody,       // 0050
    reg_set_vrk_razgon,        // 0051
    reg_set_vrk_perehod,       // 0052
    reg_set_vrk_kommut,        // 0053
    reg_rs_485,                // 0060
    reg_parametr_out,          // 0061
    reg_parametr_out_min,      // 0062
    reg_parametr_out_max,      // 0063
    reg_rele,                  // 0070
    reg_id_ustr,               // 0080
    reg_bouderate,             // 0081
    reg_errors_any,            // 0100
    reg_errors_chastot,        // 0101
    reg_errors_otsut_signal,   // 0102
    reg_errors_peregrev,       // 0103
    reg_errors_nizkoe_napryz,  // 0104
    reg_errors_1_vhod_zamknut, // 0110
    reg_errors_1_rele_on,      // 0111
    reg_command,               // 0200
};

constexpr int registerCount = reg_command + 1;

// The save-settings command: these two words, in this order, written to reg_command (0200) make
// the device store its present settings. The second goes out only after the echo of the first.
constexpr quint16 saveCommandFirstWord = 0xA55A;
constexpr quint16 saveCommandSecondWord = 0x5AA5;
// Read-all reads the registers 0 .. readAllCount-1, every one but the command register, which is
// never read.
constexpr int readAllCount = reg_command;

// What a register's value means on the line.
enum class RegisterKind {
    ButtonId,      // id of the checked button of a radio group
    CheckBox,      // 1 checked, 0 not
    LevelVhod1,    // ADC counts, 511 = full scale of input 1 (range_vhod1)
    LevelVhod2,    // ADC counts, 511 = 5 V
    Tenths,        // tenths of a second or of a percent
    Whole,         // plain integer: periods, seconds, degrees, address
    MeasuredAdc,   // present ADC reading (read only)
    MeasuredPower, // present output power in tenths of a percent (read only)
    ErrorLamp,     // 0 no error, anything else error (read only)
    StateLamp,     // 1 on, anything else off (read only)
    Command,       // command words (write only, by the save command)
};

// The radio group a ButtonId register is shown on.
enum class RegisterGroup { None, Vhod1, Vhod2, SetVrk, SetVrkLin, Rele, Bouderate };

struct RegisterInfo
{
    int index;
    const char *address; // 4 hex digits, as requests, logs and configuration files carry it
    RegisterKind kind;
    RegisterGroup group;
    const char *control; // objectName of the control (or button group member) that shows it
    const char *slider;  // objectName of the slider coupled to that box, or ""
    int buttonCount;     // ButtonId: number of buttons (ids 0 .. buttonCount-1)
    bool importChecked;  // import tests the value against importMin..importMax
    int importMin;
    int importMax;

    QString addressText() const { return QString::fromLatin1(address); }
};

const RegisterInfo &registerInfo(int index); // index 0 .. registerCount-1
int registerIndexOf(const QString &address); // -1 for an unknown address

// Every register in device order, index to Register address: lst_addr_all.
QMap<int, QString> addressListAll();
// The two polls, position in the poll to register index (RegisterIndex); each request takes its
// address from the map.
QMap<int, int> registerListRealTime(); // lst_addr_real_time, the live poll
QMap<int, int> registerListRs485();    // lst_addr_rs_485, the RS-485 worker's poll

// Write-all's order of visit and the condition under which it passes a register over.
// Export writes its lines in the same order.
enum class WriteSkip {
    Never,
    Vhod1Unused,        // skip_vhod1 of the inputs in use
    Vhod1OrVhod2Unused, // skip_vhod1 or skip_vhod2
    Vhod2Used,          // vhod2_used (input 2 drives the output limits)
    Rs485Unused,        // skip_rs_485
    BaudRateChanged,    // bouderate_changed (the address must wait)
    AddressChanged,     // id_ustr_changed (the baud rate must wait)
};

struct WriteStep
{
    int index;
    WriteSkip skip;
};

const QVector<WriteStep> &writeOrder(); // the registers that write-all writes

// The conditions that a WriteSkip names besides the inputs in use, as they stand for one pass.
struct PassOverFlags
{
    bool vhod2Used = false;
    bool baudRateChanged = false;
    bool addressChanged = false;
};

// Whether the pass leaves a register of this condition out, by the inputs in use as the pass
// has them so far and by the other flags.
bool passedOver(WriteSkip skip, const InputsInUse &inputs, const PassOverFlags &flags);

// Form value to register value. One-decimal and whole-number readings are those of
// QString::number(x, 'f', n) read back, so that they round exactly as the texts the operator sees.
double oneDecimal(double x);
int wholeNumber(double x);
// L: round1(v) * 511 / fullScale, to a whole number
int encodeLevel(double value, double fullScale);
int encodeTenths(double value); // T: round1(v) * 10, to a whole number
int encodeWhole(double value);  // N: v to a whole number

// Full scale of the ADC levels: 511 counts.
constexpr int adcFullScale = 511;

// Register value to what the operator sees.
double adcScaled(int counts, double fullScale); // an ADC level: counts * fullScale / 511
double outputPowerPercent(int value);           // 0061, in tenths of a per cent
QString outputPowerText(int value);             // 0061 as shown: whole per cent

} // namespace Device

#endif // DEVICE_REGISTERMAP_H
