/*
 * Holds the register map as one constexpr table indexed by RegisterIndex, checked at compile time,
 * and derives from it the full address list, the two poll lists and lookups by index or address.
 * writeOrder and passedOver together steer write-all and the export: each step names a WriteSkip,
 * which passedOver reads against the pass's InputsInUse and PassOverFlags. The encode and scale
 * helpers convert between form values and register values, rounding through the text that
 * QString::number produces.
 */
#include "device/registermap.h"

#include "device/inputsinuse.h"

#include <iterator>

namespace Device {

namespace {

using K = RegisterKind;
using G = RegisterGroup;

// index, address, kind, group, control, slider, buttons, import test, import min, import max
// clang-format off
constexpr RegisterInfo registers[] = {
    {reg_vhod1_type, "0010", K::ButtonId, G::Vhod1, "grp_vhod1", "", 6, true, 0, 5},
    {reg_vhod1_acp, "0011", K::MeasuredAdc, G::None, "line_tek_zn_acp_vhod1", "", 0, false, 0, 0},
    {reg_vhod1_min, "0012", K::LevelVhod1, G::None, "spin_vhod1_min", "slider_vhod1_min", 0, false, 0, 0},
    {reg_vhod1_max, "0013", K::LevelVhod1, G::None, "spin_vhod1_max", "slider_vhod1_max", 0, false, 0, 0},
    {reg_vhod1_invers, "0014", K::CheckBox, G::None, "chk_invers", "", 0, false, 0, 0},
    {reg_vhod2_type, "0020", K::ButtonId, G::Vhod2, "grp_vhod2", "", 3, false, 0, 0},
    {reg_vhod2_acp, "0021", K::MeasuredAdc, G::None, "line_tek_zn_acp_vhod2", "", 0, false, 0, 0},
    {reg_vhod2_min, "0022", K::LevelVhod2, G::None, "spin_vhod2_min", "slider_vhod2_min", 0, false, 0, 0},
    {reg_vhod2_max, "0023", K::LevelVhod2, G::None, "spin_vhod2_max", "slider_vhod2_max", 0, false, 0, 0},
    {reg_vhod2_invers, "0024", K::CheckBox, G::None, "chk_invers_vhod2", "", 0, false, 0, 0},
    {reg_set_vrk, "0030", K::ButtonId, G::SetVrk, "grp_set_vrk", "", 5, true, 0, 4},
    {reg_set_vrk_lin, "0040", K::ButtonId, G::SetVrkLin, "grp_set_vrk_lin", "", 3, true, 0, 2},
    {reg_set_vrk_nar, "0041", K::Tenths, G::None, "spin_set_vrk_nar", "slider_set_vrk_nar", 0, true, 0, 300},
    {reg_set_vrk_spad, "0042", K::Tenths, G::None, "spin_set_vrk_spad", "slider_set_vrk_spad", 0, true, 0, 300},
    {reg_set_vrk_periody, "0050", K::Whole, G::None, "spin_set_vrk_periody", "slider_set_vrk_periody", 0, true, 25, 999},
    // The ramp is judged against half the burst period on the form, not against fixed bounds.
    {reg_set_vrk_razgon, "0051", K::Whole, G::None, "spin_set_vrk_razgon", "slider_set_vrk_razgon", 0, false, 0, 0},
    {reg_set_vrk_perehod, "0052", K::Whole, G::None, "spin_set_vrk_perehod", "slider_set_vrk_perhod", 0, true, 1, 999},
    {reg_set_vrk_kommut, "0053", K::Whole, G::None, "spin_set_vrk_kommut", "slider_set_vrk_kommut", 0, true, 0, 90},
    {reg_rs_485, "0060", K::Tenths, G::None, "spin_rs_485", "slider_rs_485", 0, true, 0, 1000},
    {reg_parametr_out, "0061", K::MeasuredPower, G::None, "lcd_tek_parametr_out", "", 0, false, 0, 0},
    {reg_parametr_out_min, "0062", K::Tenths, G::None, "spin_parametr_out_min", "slider_parametr_out_min", 0, true, 0, 1000},
    {reg_parametr_out_max, "0063", K::Tenths, G::None, "spin_parametr_out_max", "slider_parametr_out_max", 0, true, 0, 1000},
    {reg_rele, "0070", K::ButtonId, G::Rele, "grp_rele", "", 3, true, 0, 2},
    {reg_id_ustr, "0080", K::Whole, G::None, "spin_set_id_ustr", "slider_set_id_ustr", 0, true, 0, 127},
    {reg_bouderate, "0081", K::ButtonId, G::Bouderate, "grp_bouderate", "", 4, true, 0, 3},
    {reg_errors_any, "0100", K::ErrorLamp, G::None, "lbl_errors_any", "", 0, false, 0, 0},
    {reg_errors_chastot, "0101", K::ErrorLamp, G::None, "lbl_errors_chastot", "", 0, false, 0, 0},
    {reg_errors_otsut_signal, "0102", K::ErrorLamp, G::None, "lbl_errors_otsut_signal", "", 0, false, 0, 0},
    {reg_errors_peregrev, "0103", K::ErrorLamp, G::None, "lbl_errors_peregrev", "", 0, false, 0, 0},
    {reg_errors_nizkoe_napryz, "0104", K::ErrorLamp, G::None, "lbl_errors_nizkoe_napryz", "", 0, false, 0, 0},
    {reg_errors_1_vhod_zamknut, "0110", K::StateLamp, G::None, "lbl_errors_1_vhod_zamknut", "", 0, false, 0, 0},
    {reg_errors_1_rele_on, "0111", K::StateLamp, G::None, "lbl_errors_1_rele_on", "", 0, false, 0, 0},
    {reg_command, "0200", K::Command, G::None, "", "", 0, false, 0, 0},
};
// clang-format on

// One row per register, each at its own index: a row left out or out of place would give the
// registers after it another register's facts.
constexpr bool everyRowAtItsIndex()
{
    for (int i = 0; i < registerCount; ++i) {
        if (registers[i].index != i)
            return false;
    }
    return true;
}
// Together the two asserts let registerInfo index the array directly: a missing row fails the
// count, a misplaced row fails the order.
static_assert(std::size(registers) == std::size_t(registerCount), "a row for every register");
static_assert(everyRowAtItsIndex(), "the rows in the order of RegisterIndex");

// The live poll and the RS-485 worker read the measured values and the flags.
// clang-format off
const int realTimeRegisters[] = {reg_vhod1_acp, reg_vhod2_acp, reg_parametr_out,
                                 reg_errors_any, reg_errors_chastot, reg_errors_otsut_signal,
                                 reg_errors_peregrev, reg_errors_nizkoe_napryz,
                                 reg_errors_1_vhod_zamknut, reg_errors_1_rele_on};
// The live poll's list without the two ADC readings, 0011 and 0021.
const int rs485Registers[] = {reg_parametr_out, reg_errors_any, reg_errors_chastot,
                              reg_errors_otsut_signal, reg_errors_peregrev,
                              reg_errors_nizkoe_napryz, reg_errors_1_vhod_zamknut,
                              reg_errors_1_rele_on};
// clang-format on

template <std::size_t N>
QMap<int, int> registerList(const int (&indexes)[N])
{
    // The key is the position in the array and the value the register index, so registerListRs485
    // maps 0 to reg_parametr_out.
    QMap<int, int> list;
    for (std::size_t i = 0; i < N; ++i)
        list.insert(int(i), indexes[i]);
    return list;
}

} // namespace

const RegisterInfo &registerInfo(int index)
{
    // Callers must keep index within 0..registerCount-1; Q_ASSERT checks this only in debug
    // builds.
    Q_ASSERT(index >= 0 && index < registerCount);
    return registers[index];
}

int registerIndexOf(const QString &address)
{
    for (const RegisterInfo &info : registers) {
        // Exact text match on unique addresses: surrounding spaces or dropped leading zeros give
        // no match and the result -1.
        if (address == QLatin1String(info.address))
            return info.index;
    }
    return -1;
}

QMap<int, QString> addressListAll()
{
    QMap<int, QString> list;
    // Includes the command register 0200, so the list has registerCount entries even though
    // read-all stops before the last.
    for (const RegisterInfo &info : registers)
        list.insert(info.index, info.addressText());
    return list;
}

QMap<int, int> registerListRealTime()
{
    return registerList(realTimeRegisters);
}

QMap<int, int> registerListRs485()
{
    return registerList(rs485Registers);
}

// The measured values, the lamps and the command register have no step, so write-all and the
// export never send them; the setpoint 0060 sits after 0062 and 0063, out of index order.
const QVector<WriteStep> &writeOrder()
{
    // The output limits go before the setpoint, which they bound on the device.
    // clang-format off
    static const QVector<WriteStep> order = {
        {reg_vhod1_type, WriteSkip::Never},
        {reg_vhod1_min, WriteSkip::Vhod1Unused},
        {reg_vhod1_max, WriteSkip::Vhod1Unused},
        {reg_vhod1_invers, WriteSkip::Vhod1Unused},
        {reg_vhod2_type, WriteSkip::Vhod1Unused},
        {reg_vhod2_min, WriteSkip::Vhod1OrVhod2Unused},
        {reg_vhod2_max, WriteSkip::Vhod1OrVhod2Unused},
        {reg_vhod2_invers, WriteSkip::Vhod1OrVhod2Unused},
        {reg_set_vrk, WriteSkip::Never},
        {reg_set_vrk_lin, WriteSkip::Never},
        {reg_set_vrk_nar, WriteSkip::Never},
        {reg_set_vrk_spad, WriteSkip::Never},
        {reg_set_vrk_periody, WriteSkip::Never},
        {reg_set_vrk_razgon, WriteSkip::Never},
        {reg_set_vrk_perehod, WriteSkip::Never},
        {reg_set_vrk_kommut, WriteSkip::Never},
        {reg_parametr_out_min, WriteSkip::Vhod2Used},
        {reg_parametr_out_max, WriteSkip::Vhod2Used},
        {reg_rs_485, WriteSkip::Rs485Unused},
        {reg_rele, WriteSkip::Never},
        {reg_id_ustr, WriteSkip::BaudRateChanged},
        {reg_bouderate, WriteSkip::AddressChanged},
    };
    // clang-format on
    return order;
}

// Example: input 1 type 3 and input 2 role 0 give vhod1Out false and vhod2Out true, so 0020 is
// written but 0022, 0023 and 0024 are passed over; input 1 type 0 instead passes over every
// input-1 and input-2 step after 0010.
bool passedOver(WriteSkip skip, const InputsInUse &inputs, const PassOverFlags &flags)
{
    switch (skip) {
    case WriteSkip::Never:
        return false;
    case WriteSkip::Vhod1Unused:
        return inputs.vhod1Out();
    case WriteSkip::Vhod1OrVhod2Unused:
        return inputs.vhod1Out() || inputs.vhod2Out();
    case WriteSkip::Vhod2Used:
        return flags.vhod2Used;
    case WriteSkip::Rs485Unused:
        return inputs.setpointOut();
    case WriteSkip::BaudRateChanged:
        return flags.baudRateChanged;
    case WriteSkip::AddressChanged:
        return flags.addressChanged;
    }
    // Reached only with a WriteSkip value outside the listed enumerators; such a step is then
    // written.
    return false;
}

double oneDecimal(double x)
{
    // Example: 12.34 formats as "12.3" and reads back as 12.3.
    return QString::number(x, 'f', 1).toDouble();
}

int wholeNumber(double x)
{
    // toInt returns 0 when the text is no int, so a value beyond int's range gives 0.
    return QString::number(x, 'f', 0).toInt(nullptr, 10);
}

int encodeLevel(double value, double fullScale)
{
    if (fullScale == 0.0)
        return 0; // the link-down reset leaves no full scale; there is no level to speak of
    // Example: 3.0 on a 10.0 full scale gives 3.0 * 511 / 10.0 = 153.3, then 153; 12.0 on 20.0
    // gives 306.6, then 307.
    return wholeNumber(oneDecimal(value) * adcFullScale / fullScale);
}

int encodeTenths(double value)
{
    // Rounding to tenths first drops the further digits: 12.34 becomes 12.3, then 123.
    return wholeNumber(oneDecimal(value) * 10);
}

int encodeWhole(double value)
{
    // No one-decimal step first: 24.6 becomes 25 directly.
    return wholeNumber(value);
}

double adcScaled(int counts, double fullScale)
{
    // The inverse of encodeLevel without rounding: 153 counts on a 10.0 full scale give about
    // 2.994.
    return counts * fullScale / adcFullScale;
}

double outputPowerPercent(int value)
{
    // Example: 455 gives 45.5.
    return value * 100.0 / 1000.0;
}

QString outputPowerText(int value)
{
    // Example: 457 is 45.7 and shows as "46".
    return QString::number(outputPowerPercent(value), 'f', 0);
}

} // namespace Device
