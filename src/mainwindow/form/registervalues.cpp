// Form helper: the register values of the settings form, both ways (registervalues.h).

#include "mainwindow/form/registervalues.h"

#include "exchange/inputtype.h"
#include "exchange/registermap.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>

namespace {

const QButtonGroup *groupOf(RegisterGroup group, const RegisterGroups &groups)
{
    switch (group) {
    case RegisterGroup::Vhod1:
        return groups.vhod1;
    case RegisterGroup::Vhod2:
        return groups.vhod2;
    case RegisterGroup::SetVrk:
        return groups.setVrk;
    case RegisterGroup::SetVrkLin:
        return groups.setVrkLin;
    case RegisterGroup::Rele:
        return groups.rele;
    case RegisterGroup::Bouderate:
        return groups.bouderate;
    case RegisterGroup::None:
        break;
    }
    return nullptr;
}

} // namespace

std::optional<int> formRegisterValue(int index, const QWidget &form, const RegisterGroups &groups,
                                     double rangeVhod1)
{
    const RegisterInfo &info = registerInfo(index);
    const QString control = QString::fromLatin1(info.control);

    switch (info.kind) {
    case RegisterKind::ButtonId: {
        const QButtonGroup *group = groupOf(info.group, groups);
        if (!group)
            return std::nullopt;
        // The ids in ascending order; the groups are exclusive, so one at most is checked.
        for (int id = 0; id < info.buttonCount; ++id) {
            const QAbstractButton *button = group->button(id);
            if (button && button->isChecked())
                return id;
        }
        return std::nullopt;
    }
    case RegisterKind::CheckBox: {
        const auto *box = form.findChild<const QCheckBox *>(control);
        if (!box)
            return std::nullopt;
        return box->isChecked() ? 1 : 0;
    }
    case RegisterKind::LevelVhod1:
    case RegisterKind::LevelVhod2:
    case RegisterKind::Tenths:
    case RegisterKind::Whole: {
        const auto *box = form.findChild<const QDoubleSpinBox *>(control);
        if (!box)
            return std::nullopt;
        const double v = box->value();
        switch (info.kind) {
        case RegisterKind::LevelVhod1:
            return encodeLevel(v, rangeVhod1);
        case RegisterKind::LevelVhod2:
            return encodeLevel(v, vhod2FullScale);
        case RegisterKind::Tenths:
            return encodeTenths(v);
        default:
            return encodeWhole(v);
        }
    }
    default:
        return std::nullopt;
    }
}

double registerControlValue(int index, int value, double rangeVhod1)
{
    const RegisterInfo &info = registerInfo(index);
    switch (info.kind) {
    case RegisterKind::CheckBox:
        return value == 1 ? 1.0 : 0.0;
    case RegisterKind::LevelVhod1:
        return adcScaled(value, rangeVhod1);
    case RegisterKind::LevelVhod2:
        return adcScaled(value, vhod2FullScale);
    case RegisterKind::Tenths:
        return value / 10.0;
    default:
        return value;
    }
}

double halfBurstPeriod(const QDoubleSpinBox &periody)
{
    return oneDecimal(periody.value()) * 0.5;
}
