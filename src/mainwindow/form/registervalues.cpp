// Form helper: the register values of the settings form, both ways (registervalues.h).

#include "mainwindow/form/registervalues.h"

#include "device/inputtype.h"
#include "device/registermap.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>

namespace {

// Maps a register's radio group to the button group the window passed in. A register with no
// group, or a group left null in RegisterGroups, gives null, which formRegisterValue turns into no
// value.
const QButtonGroup *groupOf(Device::RegisterGroup group, const RegisterGroups &groups)
{
    switch (group) {
    case Device::RegisterGroup::Vhod1:
        return groups.vhod1;
    case Device::RegisterGroup::Vhod2:
        return groups.vhod2;
    case Device::RegisterGroup::SetVrk:
        return groups.setVrk;
    case Device::RegisterGroup::SetVrkLin:
        return groups.setVrkLin;
    case Device::RegisterGroup::Rele:
        return groups.rele;
    case Device::RegisterGroup::Bouderate:
        return groups.bouderate;
    case Device::RegisterGroup::None:
        break;
    }
    return nullptr;
}

} // namespace

// Looks up the control named by info.control under form and encodes its value as the device
// register holds it. A missing control gives no value rather than a default, so a caller cannot
// mistake it for a real zero.
std::optional<int> formRegisterValue(int index, const QWidget &form, const RegisterGroups &groups,
                                     double rangeVhod1)
{
    const Device::RegisterInfo &info = Device::registerInfo(index);
    const QString control = QString::fromLatin1(info.control);

    switch (info.kind) {
    case Device::RegisterKind::ButtonId: {
        const QButtonGroup *group = groupOf(info.group, groups);
        if (!group)
            return std::nullopt;
        // The ids in ascending order; the groups are exclusive, so one at most is checked.
        for (int id = 0; id < info.buttonCount; ++id) {
            // button() gives null for an id the group lacks, so a gap among ids 0 to buttonCount-1
            // is passed over rather than dereferenced.
            const QAbstractButton *button = group->button(id);
            if (button && button->isChecked())
                return id;
        }
        return std::nullopt;
    }
    case Device::RegisterKind::CheckBox: {
        const auto *box = form.findChild<const QCheckBox *>(control);
        if (!box)
            return std::nullopt;
        return box->isChecked() ? 1 : 0;
    }
    case Device::RegisterKind::LevelVhod1:
    case Device::RegisterKind::LevelVhod2:
    case Device::RegisterKind::Tenths:
    case Device::RegisterKind::Whole: {
        const auto *box = form.findChild<const QDoubleSpinBox *>(control);
        if (!box)
            return std::nullopt;
        // Levels are encoded against a full scale: input 1 against rangeVhod1, which the caller
        // supplies from the chosen input type, and input 2 against Device::vhod2FullScale.
        const double v = box->value();
        switch (info.kind) {
        case Device::RegisterKind::LevelVhod1:
            return Device::encodeLevel(v, rangeVhod1);
        case Device::RegisterKind::LevelVhod2:
            return Device::encodeLevel(v, Device::vhod2FullScale);
        case Device::RegisterKind::Tenths:
            return Device::encodeTenths(v);
        default:
            return Device::encodeWhole(v);
        }
    }
    default:
        return std::nullopt;
    }
}

// Undoes formRegisterValue's encoding. ButtonId and Whole registers come back as the raw number,
// and Tenths divide by ten, so 125 shows as 12.5.
double registerControlValue(int index, int value, double rangeVhod1)
{
    const Device::RegisterInfo &info = Device::registerInfo(index);
    switch (info.kind) {
    case Device::RegisterKind::CheckBox:
        // Any value other than 1 shows as unchecked; 2 shows as 0.
        return value == 1 ? 1.0 : 0.0;
    case Device::RegisterKind::LevelVhod1:
        return Device::adcScaled(value, rangeVhod1);
    case Device::RegisterKind::LevelVhod2:
        return Device::adcScaled(value, Device::vhod2FullScale);
    case Device::RegisterKind::Tenths:
        return value / 10.0;
    default:
        return value;
    }
}

double halfBurstPeriod(const QDoubleSpinBox &periody)
{
    // The period goes through Device::oneDecimal before it is halved, so the bound follows the
    // period the form would send rather than the spin box's raw value.
    return Device::oneDecimal(periody.value()) * 0.5;
}
