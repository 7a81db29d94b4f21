#ifndef MAINWINDOW_FORM_FORMSTATES_H
#define MAINWINDOW_FORM_FORMSTATES_H

// The form's enabled states: for each state that the link and the two modes put the form in,
// the controls and actions it enables or disables, in the order in which it does so. A new
// settings box is added here, to each state that locks or frees the settings.

#include <vector>

class QObject;

enum class FormState {
    LinkSettingsFree,  // the link is closed: the port, baud rate and parity can be chosen
    LinkSettingsFixed, // the link is open: they cannot change
    LinkOpen,          // the link-open switch; the control-mode boxes follow it in code
    LinkClosed,        // the link-closed reset
    LiveDisplayOn,     // the live display's switch-on
    LiveDisplayOff,    // its switch-off
    Rs485ModeOn,       // the RS-485 power-control mode's switch-on
    Rs485ModeOff,      // its switch-off
};

// A step taken only when its condition holds at the moment the state is applied.
enum class FormCondition {
    Always,
    Vhod1Analogue,    // input 1 has an analogue type
    Vhod1Rs485,       // input 1 gives way to the setpoint over RS-485
    RealTimeUnlocked, // the live display may be switched on
    Vhod2Levels,      // input 2 has a role: its levels and inversion are in use
    OutputLimitsFree, // input 2 does not hold the output limits
};

struct FormConditions
{
    bool vhod1Analogue = false;
    bool vhod1Rs485 = false;
    bool realTimeUnlocked = false;
    bool vhod2Levels = false;
    bool outputLimitsFree = false;
};

struct EnabledStep
{
    const char *objectName; // a widget or an action of the form
    bool enabled;
    FormCondition only;
};

// The steps of a state, in their order.
const std::vector<EnabledStep> &formStateSteps(FormState state);

// Takes the steps of `state` on the form of `window` whose conditions hold.
void applyFormState(QObject &window, FormState state, const FormConditions &holds = {});

#endif // MAINWINDOW_FORM_FORMSTATES_H
