#ifndef DEVICE_INPUTTYPE_H
#define DEVICE_INPUTTYPE_H

// The input types of the regulator: what the type of input 1 (0010) and the role of input 2
// (0020) mean, with their units, full scales and level margins. Every question that the form,
// the logs and the configuration file ask of a type is answered here. A value outside the
// types the device knows (a radio group with none checked gives -1) is neither off, nor
// analogue, nor the RS-485 setpoint; each question says what it answers for it.

#include <QString>

namespace Device {

namespace units {
constexpr char volt[] = "В";
constexpr char milliampere[] = "мА";
} // namespace units

// Input 1's type, the id of its radio.
enum Vhod1Type : int {
    vhod1Off = 0,
    vhod1Volt5,        // 0-5 V
    vhod1Volt10,       // 0-10 V
    vhod1Current4to20, // 4-20 mA
    vhod1Current0to20, // 0-20 mA
    vhod1Rs485,        // input 1 gives way to the setpoint over RS-485
};

// Unit and full scale of an analogue input-1 type.
struct AnalogueType
{
    const char *unit;
    double fullScale;
};

// The unit and full scale of types 1 to 4; nullptr for 0, 5 and anything outside 1..4.
const AnalogueType *analogueType(int type);
// The first analogue type whose full scale is exactly `fullScale`; nullptr when none has it.
const AnalogueType *analogueTypeOfFullScale(double fullScale);
bool isAnalogue(int type);      // 1..4
bool isVhod1Off(int type);      // 0
bool isRs485Setpoint(int type); // 5
// 0 or 5: input 1 has no levels and input 2 no use, and nothing can be shown live. Anything
// outside 0..5 counts as an input in use.
bool leavesVhod1Out(int type);

// Input 2's role, the id of its radio: 0 leaves it off; 1 and 2 give it a role, with levels.
constexpr int lastVhod2Role = 2;
bool isVhod2Off(int role);   // 0
bool vhod2HasRole(int role); // 1 or 2

// The least gap between an input's minimum and maximum level; `steps` is the same gap on the
// level sliders, which count tenths.
struct LevelMargin
{
    double value;
    int steps;
};

// The gap that the coupled level boxes keep while the operator moves them: 2.0 for a current
// input ("мА"), 0.5 for any other unit.
LevelMargin vhod1LevelMargin(const QString &unit);
// The gap that a read from the device gives the level boxes: 0.5 for a voltage input ("В") and
// 2.0 for any other unit, also while no analogue type has set one yet.
LevelMargin decodedVhod1LevelMargin(const QString &unit);

// Input 2 always takes volts, 0-5 V.
constexpr LevelMargin vhod2LevelMargin = {0.5, 5};
constexpr double vhod2FullScale = 5.0;

} // namespace Device

#endif // DEVICE_INPUTTYPE_H
