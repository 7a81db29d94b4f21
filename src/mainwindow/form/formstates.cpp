// The table of the form's enabled states and the walk that applies one.

#include "mainwindow/form/formstates.h"

#include "device/inputtype.h"

#include <QAction>
#include <QWidget>
#include <QtGlobal>

#include <initializer_list>
#include <map>

namespace {

using Steps = std::vector<EnabledStep>;

// The controls of `names`, each set to `enabled` in that order, where `only` holds.
Steps each(std::initializer_list<const char *> names, bool enabled,
           FormCondition only = FormCondition::Always)
{
    Steps steps;
    for (const char *name : names)
        steps.push_back({name, enabled, only});
    return steps;
}

// The control `name` enabled where `when` holds and disabled where `otherwise`, its complement,
// holds: a control whose availability follows a rule of the window's values.
Steps exactlyWhen(const char *name, FormCondition when, FormCondition otherwise)
{
    return {{name, true, when}, {name, false, otherwise}};
}

Steps join(std::initializer_list<Steps> parts)
{
    Steps steps;
    for (const Steps &part : parts)
        steps.insert(steps.end(), part.begin(), part.end());
    return steps;
}

// clang-format off
// The input-1 radio buttons, type 0 to 5, and the input-2 ones, role 0 to 2.
const std::initializer_list<const char *> vhod1Radios = {"rd_vhod_0", "rd_vhod_1", "rd_vhod_2",
                                                         "rd_vhod_3", "rd_vhod_4", "rd_vhod_5"};
const std::initializer_list<const char *> vhod2Radios = {"rd_vhod2_1", "rd_vhod2_2", "rd_vhod2_3"};
// The control-mode settings and the output group, which the link opens and closes.
const std::initializer_list<const char *> setVrkBoxes = {
        "group_set_vrk",         "gr_box_set_vrk_nar",     "gr_box_set_vrk_spad",
        "gr_box_set_vrk_periody", "gr_box_set_vrk_razgon", "gr_box_set_vrk_perehod",
        "gr_box_set_vrk_kommut", "group_set_out"};
const std::initializer_list<const char *> linkSettings = {"cmb_com", "cmb_baud", "cmb_parity"};
// The level boxes and the inversions, which the live display locks.
const std::initializer_list<const char *> inputLevels = {"gr_box_vhod1_min", "gr_box_vhod1_max",
                                                         "gr_box_vhod2_min", "gr_box_vhod2_max",
                                                         "chk_invers",       "chk_invers_vhod2"};
const std::initializer_list<const char *> outputLimitBoxes = {"gr_box_parametr_out_min",
                                                              "gr_box_parametr_out_max"};
// The settings groups that either mode locks while it runs, and the link's and the transfer's
// groups beside the settings area.
const std::initializer_list<const char *> modeLockedGroups = {"group_set_rele", "group_set_rs_485",
                                                              "group_set_vrk"};
const std::initializer_list<const char *> linkAndTransferGroups = {"group_set_com_ports",
                                                                   "group_set_read_write"};
// The live switch as input 1's type leaves it: enabled exactly for an input with levels.
const Steps liveSwitchByVhod1Type =
        exactlyWhen("chek_real_time_vrk", FormCondition::Vhod1InUse, FormCondition::Vhod1LeftOut);

const std::map<FormState, Steps> &table()
{
    static const std::map<FormState, Steps> states = {
        {FormState::LinkSettingsFree, each(linkSettings, true)},
        {FormState::LinkSettingsFixed, each(linkSettings, false)},
        {FormState::LinkOpen,
         join({each({"export_config", "import_config", "btn_read_vrk", "btn_write_vrk",
                     "spin_address_device", "btn_save_settings", "spin_tm"},
                    true),
               each(setVrkBoxes, true),
               each(outputLimitBoxes, true),
               each({"slider_parametr_out_min", "slider_parametr_out_max", "spin_parametr_out_min",
                     "spin_parametr_out_max", "group_box_bauderate", "group_set_rele", "group_set_rs_485",
                     "slider_set_id_ustr", "spin_set_id_ustr", "gr_set_id_rs_485"},
                    true),
               each({"group_set_vrk_lin", "gr_box_set_vrk_kommut"}, false),
               each({"group_vhod_1"}, true),
               {{"group_vhod_2", true, FormCondition::Vhod1Analogue},
                {"gr_box_485", false, FormCondition::Vhod1Analogue},
                {"gr_box_485", true, FormCondition::Vhod1Rs485}}})},
        {FormState::LinkClosed,
         join({each({"export_config", "import_config", "chek_real_time_vrk", "btn_read_vrk",
                     "btn_write_vrk", "spin_address_device", "spin_tm", "group_vhod_1",
                     "group_vhod_2", "btn_save_settings", "gr_box_485"},
                    false),
               each(setVrkBoxes, false),
               each({"group_set_rele", "group_set_rs_485", "chek_mosh_rs_485"}, false)})},
        // An import puts input 1 onto the form anew, and could disable the switch that ends a
        // mode: import_config is locked with the rest.
        {FormState::LiveDisplayOn,
         join({each(vhod1Radios, false), each(vhod2Radios, false), each(inputLevels, false),
               each(outputLimitBoxes, false), each(modeLockedGroups, false),
               each(linkAndTransferGroups, false),
               each({"btn_default_set", "import_config"}, false)})},
        // The input levels, the inversions and the output limits come back as the input types
        // set them: those of an input without a use stay disabled.
        {FormState::LiveDisplayOff,
         join({each({"group_vhod_1", "btn_default_set"}, true), each(vhod1Radios, true),
               each(vhod2Radios, true), {{"gr_box_485", true, FormCondition::Vhod1Rs485}},
               each({"gr_box_vhod1_min", "gr_box_vhod1_max"}, true, FormCondition::Vhod1Analogue),
               each({"gr_box_vhod2_min", "gr_box_vhod2_max"}, true, FormCondition::Vhod2Levels),
               each({"chk_invers"}, true, FormCondition::Vhod1Analogue),
               each({"chk_invers_vhod2"}, true, FormCondition::Vhod2Levels),
               each(outputLimitBoxes, true, FormCondition::OutputLimitsFree),
               each(modeLockedGroups, true), each(linkAndTransferGroups, true),
               each({"import_config"}, true)})},
        {FormState::Rs485ModeOn,
         join({each(vhod1Radios, false), each({"chek_real_time_vrk", "group_vhod_2"}, false),
               each(modeLockedGroups, false), each(outputLimitBoxes, false),
               each(linkAndTransferGroups, false),
               each({"btn_default_set", "import_config"}, false)})},
        {FormState::Rs485ModeOff,
         join({each({"group_vhod_1", "btn_default_set"}, true), each(vhod1Radios, true),
               each(outputLimitBoxes, true), each(modeLockedGroups, true),
               {{"chek_real_time_vrk", true, FormCondition::RealTimeUnlocked}},
               each(linkAndTransferGroups, true), each({"import_config"}, true)})},
        // group_glav holds the whole settings area.
        {FormState::ExchangeRunning, each({"group_glav"}, false)},
        {FormState::ExchangeDone, each({"group_glav"}, true)},
        {FormState::LinkButtonsOpen, {{"btn_disconn", true, FormCondition::Always},
                                      {"btn_conn", false, FormCondition::Always}}},
        {FormState::LinkButtonsClosed, {{"btn_disconn", false, FormCondition::Always},
                                        {"btn_conn", true, FormCondition::Always}}},
        // Before any read-all DISCONNECT keeps what it had.
        {FormState::LinkButtonsPortGone, {{"btn_conn", true, FormCondition::Always},
                                          {"btn_disconn", false, FormCondition::ReadAllStarted}}},
        {FormState::Vhod1ChosenWithoutLevels, each({"chek_real_time_vrk"}, false)},
        // The RS-485 switch is freed only once the device's input 1 was read under RS-485 control.
        {FormState::Vhod1ChosenRs485,
         exactlyWhen("chek_mosh_rs_485", FormCondition::Rs485Ready, FormCondition::Rs485NotReady)},
        // The live switch stays locked when the device's input 1 was read without levels.
        {FormState::Vhod1ChosenAnalogue,
         {{"chek_real_time_vrk", true, FormCondition::RealTimeUnlocked}}},
        // An input 1 with levels leaves the RS-485 switch as it was.
        {FormState::Vhod1TypeRead,
         join({liveSwitchByVhod1Type,
               {{"gr_box_485", false, FormCondition::Vhod1Off},
                {"chek_mosh_rs_485", false, FormCondition::Vhod1Off},
                {"gr_box_485", true, FormCondition::Vhod1Rs485},
                {"chek_mosh_rs_485", true, FormCondition::Vhod1Rs485},
                {"gr_box_485", false, FormCondition::Vhod1InUse}}})},
        {FormState::Vhod1TypeWritten,
         join({exactlyWhen("chek_mosh_rs_485", FormCondition::Vhod1Rs485,
                           FormCondition::Vhod1NotRs485),
               liveSwitchByVhod1Type})},
        // The condition is updateMoshRs485Enabled's rule of the output limits.
        {FormState::OutputLimitsMoved,
         exactlyWhen("chek_mosh_rs_485", FormCondition::OutputLimitsAsDevice,
                     FormCondition::OutputLimitsNotAsDevice)},
    };
    return states;
}
// clang-format on

bool holds(FormCondition condition, const FormConditions &conditions)
{
    switch (condition) {
    case FormCondition::Always:
        return true;
    case FormCondition::Vhod1Analogue:
        return conditions.vhod1Analogue;
    case FormCondition::Vhod1Rs485:
        return conditions.vhod1Rs485;
    case FormCondition::RealTimeUnlocked:
        return conditions.realTimeUnlocked;
    case FormCondition::Vhod2Levels:
        return conditions.vhod2Levels;
    case FormCondition::OutputLimitsFree:
        return conditions.outputLimitsFree;
    case FormCondition::ReadAllStarted:
        return conditions.readAllStarted;
    case FormCondition::Vhod1Off:
        return conditions.vhod1Off;
    case FormCondition::Vhod1InUse:
        return conditions.vhod1InUse;
    case FormCondition::Vhod1LeftOut:
        return !conditions.vhod1InUse;
    case FormCondition::Vhod1NotRs485:
        return !conditions.vhod1Rs485;
    case FormCondition::Rs485Ready:
        return conditions.rs485Ready;
    case FormCondition::Rs485NotReady:
        return !conditions.rs485Ready;
    case FormCondition::OutputLimitsAsDevice:
        return conditions.outputLimitsAsDevice;
    case FormCondition::OutputLimitsNotAsDevice:
        return !conditions.outputLimitsAsDevice;
    }
    return false;
}

} // namespace

FormConditions vhod1TypeConditions(int type)
{
    FormConditions conditions;
    conditions.vhod1Analogue = Device::isAnalogue(type);
    conditions.vhod1Rs485 = Device::isRs485Setpoint(type);
    conditions.vhod1Off = Device::isVhod1Off(type);
    conditions.vhod1InUse = !Device::leavesVhod1Out(type);
    return conditions;
}

const std::vector<EnabledStep> &formStateSteps(FormState state)
{
    return table().at(state);
}

void applyFormState(QObject &window, FormState state, const FormConditions &conditions)
{
    for (const EnabledStep &step : formStateSteps(state)) {
        if (!holds(step.only, conditions))
            continue;
        QObject *object = window.findChild<QObject *>(QString::fromLatin1(step.objectName));
        if (auto *widget = qobject_cast<QWidget *>(object))
            widget->setEnabled(step.enabled);
        else if (auto *action = qobject_cast<QAction *>(object))
            action->setEnabled(step.enabled);
        else
            qWarning("the form has no control named %s", step.objectName);
    }
}
