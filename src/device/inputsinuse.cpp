/*
 * Sets a pass's skip flags from the input-type registers as they arrive.
 */
#include "device/inputsinuse.h"

#include "device/inputtype.h"
#include "device/registermap.h"

namespace Device {

void InputsInUse::noteInputType(int index, int value)
{
    if (index == reg_vhod1_type) {
        if (leavesVhod1Out(value))
            skip_vhod1 = 1;
        // Assigned both ways, while skip_vhod1 is only ever raised until reset().
        skip_rs_485 = isRs485Setpoint(value) ? 0 : 1;
    } else if (index == reg_vhod2_type && isVhod2Off(value)) {
        skip_vhod2 = 1;
    }
}

} // namespace Device
