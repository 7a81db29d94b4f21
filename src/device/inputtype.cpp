/*
 * Answers each input-type question by comparing against the Vhod1Type enumerators or the role ids;
 * only analogueType reads data, from a static four-row table.
 */
#include "device/inputtype.h"

namespace Device {

const AnalogueType *analogueType(int type)
{
    // clang-format off
    static const AnalogueType types[] = {
        {units::volt, 5.0},         // 1
        {units::volt, 10.0},        // 2
        {units::milliampere, 20.0}, // 3
        {units::milliampere, 20.0}, // 4
    };
    // clang-format on
    if (!isAnalogue(type))
        return nullptr;
    // Type 1 is row 0, so type 3 reads row 2, a 20 mA current input.
    return &types[type - vhod1Volt5];
}

const AnalogueType *analogueTypeOfFullScale(double fullScale)
{
    // Types 3 and 4 share 20.0, so that full scale yields type 3's row, which equals type 4's; the
    // match is exact.
    for (int type = vhod1Volt5; type <= vhod1Current0to20; ++type) {
        if (analogueType(type)->fullScale == fullScale)
            return analogueType(type);
    }
    return nullptr;
}

bool isAnalogue(int type)
{
    return type >= vhod1Volt5 && type <= vhod1Current0to20;
}

bool isVhod1Off(int type)
{
    return type == vhod1Off;
}

bool isRs485Setpoint(int type)
{
    return type == vhod1Rs485;
}

bool leavesVhod1Out(int type)
{
    return isVhod1Off(type) || isRs485Setpoint(type);
}

bool isVhod2Off(int role)
{
    return role == 0;
}

bool vhod2HasRole(int role)
{
    return role == 1 || role == 2;
}

LevelMargin vhod1LevelMargin(const QString &unit)
{
    if (unit == QString::fromUtf8(units::milliampere))
        return {2.0, 20};
    return {0.5, 5};
}

// A unit matching neither constant gets 2.0 here but 0.5 from vhod1LevelMargin.
LevelMargin decodedVhod1LevelMargin(const QString &unit)
{
    if (unit == QString::fromUtf8(units::volt))
        return {0.5, 5};
    return {2.0, 20};
}

} // namespace Device
