#ifndef DEVICE_INPUTSINUSE_H
#define DEVICE_INPUTSINUSE_H

// Which of the device's registers are in use, as the input types read from the device or written
// to it decide them. Each flag set to 1 leaves registers out: skip_vhod1 the levels and inversion
// of input 1 and everything of input 2, skip_vhod2 the levels and inversion of input 2, and
// skip_rs_485 the RS-485 setpoint (0060). A read-all or a write-all starts with all three at 0
// and sets them register by register, so that within one pass they describe the device as read
// or written so far. The flags stay as the last pass left them until the next one starts.

namespace Device {

struct InputsInUse
{
    int skip_vhod1 = 0;
    int skip_vhod2 = 0;
    int skip_rs_485 = 0;

    // A pass starts: every register in use until the input types say otherwise.
    void reset() { *this = InputsInUse(); }

    // Takes the flags from one register of a pass: input 1 off (0) or given to the RS-485
    // setpoint (5) leaves input 1 out, every other input-1 type leaves the setpoint out, and
    // input 2 off (0) leaves input 2 out. Any other register changes nothing.
    void noteInputType(int index, int value);

    bool vhod1Out() const { return skip_vhod1 == 1; }     // input 1 and input 2 are left out
    bool vhod2Out() const { return skip_vhod2 == 1; }     // input 2 is left out
    bool setpointOut() const { return skip_rs_485 == 1; } // the RS-485 setpoint is left out

    // Input 1 was found given to the RS-485 setpoint (type 5) by the last pass: input 1 is out
    // and the setpoint in use.
    bool vhod1GivenToRs485() const { return vhod1Out() && !setpointOut(); }
};

} // namespace Device

#endif // DEVICE_INPUTSINUSE_H
