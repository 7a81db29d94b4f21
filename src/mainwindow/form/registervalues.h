#ifndef MAINWINDOW_FORM_REGISTERVALUES_H
#define MAINWINDOW_FORM_REGISTERVALUES_H

// Form helper: a writable register's value as the settings form gives it, and back, the value
// that the form shows for it.

#include <optional>

class QButtonGroup;
class QDoubleSpinBox;
class QWidget;

// The button groups that carry the radio registers, as the main window holds them.
struct RegisterGroups
{
    const QButtonGroup *vhod1 = nullptr;
    const QButtonGroup *vhod2 = nullptr;
    const QButtonGroup *setVrk = nullptr;
    const QButtonGroup *setVrkLin = nullptr;
    const QButtonGroup *rele = nullptr;
    const QButtonGroup *bouderate = nullptr;
};

// The value that the form gives a writable register (index in lst_addr_all), as write-all sends
// it and export writes it: the checked button's id, 1/0 for a check box, a level in ADC counts
// (input 1 against `rangeVhod1`, input 2 against 5 V), tenths, or a whole number. A radio group
// with no checked button gives no value; so does a register that the form cannot set.
// `form` is the window that holds the controls (looked up by their objectNames).
std::optional<int> formRegisterValue(int index, const QWidget &form, const RegisterGroups &groups,
                                     double rangeVhod1);

// The reverse of formRegisterValue: what the form shows for a register value. The button id, 1/0
// for a check box, volts or milliamperes of a level, seconds or percent for tenths, or the
// whole number itself.
double registerControlValue(int index, int value, double rangeVhod1);

// Half the burst period on the form (`periody`), the bound of the ramp.
double halfBurstPeriod(const QDoubleSpinBox &periody);

#endif // MAINWINDOW_FORM_REGISTERVALUES_H
