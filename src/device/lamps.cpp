/*
 * Builds each lamp's label name, picture and worker message from one static table, and looks lamps
 * up by register or by message. A lamp's name is the control field of its register in the register
 * map, and a message is that name plus a suffix; lampOfMessage undoes message() by trying both
 * states of every lamp in table order.
 */
#include "device/lamps.h"

#include "device/registermap.h"

namespace Device {

namespace {

const char onPicture[] = ":/images/on.png";
const char errorPicture[] = ":/images/errors.png";
const char offPicture[] = ":/images/off.png";
const char readyPicture[] = ":/images/ready.png";

const char litSuffix[] = "_on";
const char unlitSuffix[] = "_off";

} // namespace

// A lamp with no reading shows the same picture as an unlit state lamp.
const char *const lampResetPicture = offPicture;

QString LampInfo::lampName() const
{
    return QString::fromLatin1(registerInfo(index).control);
}

QString LampInfo::picture(bool lit) const
{
    return QString::fromLatin1(lit ? litPicture : unlitPicture);
}

QString LampInfo::message(bool lit) const
{
    // For reg_errors_any this gives "lbl_errors_any_on" or "lbl_errors_any_off".
    return lampName() + QLatin1String(lit ? litSuffix : unlitSuffix);
}

const QVector<LampInfo> &lampTable()
{
    // The error lamps are lit (green) while their flag is 0; the state lamps while theirs is 1.
    // clang-format off
    static const QVector<LampInfo> lamps = {
        {reg_errors_any, 0, onPicture, errorPicture},
        {reg_errors_chastot, 0, onPicture, errorPicture},
        {reg_errors_otsut_signal, 0, onPicture, errorPicture},
        {reg_errors_peregrev, 0, onPicture, errorPicture},
        {reg_errors_nizkoe_napryz, 0, onPicture, errorPicture},
        {reg_errors_1_vhod_zamknut, 1, onPicture, offPicture},
        {reg_errors_1_rele_on, 1, readyPicture, offPicture},
    };
    // clang-format on
    return lamps;
}

const LampInfo *lampOfRegister(int index)
{
    for (const LampInfo &lamp : lampTable()) {
        if (lamp.index == index)
            return &lamp;
    }
    return nullptr;
}

const LampInfo *lampOfMessage(const QString &message, bool *lit)
{
    for (const LampInfo &lamp : lampTable()) {
        for (const bool state : {true, false}) {
            if (message == lamp.message(state)) {
                *lit = state;
                return &lamp;
            }
        }
    }
    return nullptr;
}

} // namespace Device
