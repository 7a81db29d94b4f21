#ifndef FORMVALUES_H
#define FORMVALUES_H

#include <optional>

class QButtonGroup;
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

#endif // FORMVALUES_H
