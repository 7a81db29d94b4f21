#include "plantedregulator.h"

#include "devicefacts.h"

#include <QMap>

void plantRegulator(VrkStandIn &device, const PlantedValues &values)
{
    // Where the plant differs from the stand-in's own values.
    const QMap<quint16, quint16> plant = {
        {0x0011, values.vhod1Acp},
        {0x0012, 26},  // input 1's minimum level: 0.5 V
        {0x0013, 486}, // and its maximum: 9.5 V
        {0x0030, 2},   // burst control
        {0x0051, 20},  // ramp-up on each burst: 20 periods
        {0x0061, 537}, // output power 53.7 %
        {0x0062, values.outputMin},
        {0x0063, values.outputMax},
        {0x0111, 1}, // relay on
    };
    for (int i = 0; i < DeviceFacts::registerCount; ++i) {
        if (i == DeviceFacts::commandIndex)
            continue;
        const DeviceFacts::Register &r = DeviceFacts::registers[i];
        device.setRegister(r.address, plant.value(r.address, r.standInValue));
    }
}
