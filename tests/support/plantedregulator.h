#ifndef PLANTEDREGULATOR_H
#define PLANTEDREGULATOR_H

#include "vrkstandin.h"

// The regulator that the tools put in front of the program (vrk_transcript's session and
// vrk_stage's pictures): input 1 on a 0-10 V signal with its levels at 0.5 V .. 9.5 V, input 2
// without a role, burst control, the relay on while there is no error, device id 1 at
// 9600 baud; the control input closed, the relay on, no error pending, the output at 53.7 %.
// The values in which the two tools differ are named here; every other register holds the
// stand-in's own value (DeviceFacts).
struct PlantedValues
{
    quint16 vhod1Acp;  // 0011: input 1's present reading, ADC counts
    quint16 outputMin; // 0062: the output's lower limit, tenths of a per cent
    quint16 outputMax; // 0063: its upper limit
};

// Sets every register that read-all reads (all but the command register) to the plant's value.
void plantRegulator(VrkStandIn &device, const PlantedValues &values);

#endif // PLANTEDREGULATOR_H
