#ifndef MAINWINDOW_FORM_FORMSTATES_H
#define MAINWINDOW_FORM_FORMSTATES_H

// The form's enabled states: for each state that the link, the exchanges, the input-1 type and
// the two modes put the form in, the controls and actions it enables or disables, in the order in
// which it does so. A new settings box is added here, to each state that locks or frees the
// settings.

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
    // Read-all or write-all has started: the settings area is locked. One that gets no reply
    // leaves it locked, since the form then holds the device's values only in part.
    ExchangeRunning,
    ExchangeDone,        // a read-all completed, or the save command's first word got no echo
    LinkButtonsOpen,     // a connect that opened the port: only DISCONNECT can be pressed
    LinkButtonsClosed,   // the operator's disconnect: only CONNECT
    LinkButtonsPortGone, // the port check found no port: CONNECT, and DISCONNECT once read
    // The mode switches as input 1's type frees or locks them.
    Vhod1ChosenWithoutLevels, // the operator chose input 1 off or under RS-485 control
    Vhod1ChosenRs485,         // ... under RS-485 control, after the step above
    Vhod1ChosenAnalogue,      // ... an analogue type
    Vhod1TypeRead,            // read-all decoded 0010 (with the RS-485 box)
    Vhod1TypeWritten,         // write-all sent 0010
    OutputLimitsMoved,        // input 1 under RS-485 control, no exchange running: the limits moved
};

// A step taken only when its condition holds at the moment the state is applied.
enum class FormCondition {
    Always,
    Vhod1Analogue,    // input 1 has an analogue type
    Vhod1Rs485,       // input 1 gives way to the setpoint over RS-485
    RealTimeUnlocked, // the live display may be switched on
    Vhod2Levels,      // input 2 has a role: its levels and inversion are in use
    OutputLimitsFree, // input 2 does not hold the output limits
    ReadAllStarted,   // a read-all has started since the program began
    Vhod1Off,         // input 1's type is 0
    Vhod1InUse,       // input 1's type is neither 0 nor 5: it has levels, and live values
    Vhod1LeftOut,     // it is 0 or 5
    Vhod1NotRs485,    // it is not 5
    // The device's input 1 was read under RS-485 control, and neither write-all nor a link reset
    // has come since (mosh_rs_485_ready).
    Rs485Ready,
    Rs485NotReady,
    OutputLimitsAsDevice, // the output limits on the form are those last taken from the device
    OutputLimitsNotAsDevice,
};

struct FormConditions
{
    bool vhod1Analogue = false;
    bool vhod1Rs485 = false;
    bool realTimeUnlocked = false;
    bool vhod2Levels = false;
    bool outputLimitsFree = false;
    bool readAllStarted = false;
    bool vhod1Off = false;
    bool vhod1InUse = false;
    bool rs485Ready = false;
    bool outputLimitsAsDevice = false;
};

// What input 1's type `type` (a register value or a radio id) holds of the conditions: its
// four (vhod1Analogue, vhod1Rs485, vhod1Off, vhod1InUse); the others stay false.
FormConditions vhod1TypeConditions(int type);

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
