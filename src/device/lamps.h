#ifndef DEVICE_LAMPS_H
#define DEVICE_LAMPS_H

#include <QString>
#include <QVector>

namespace Device {

// The seven lamps of the form, one per flag register: which label shows it, which value lights
// it, and the picture for each state. Decoding, the live poll, the RS-485 worker's reports and
// the link reset all show a lamp through this table.
struct LampInfo
{
    int index;    // the register (index in lst_addr_all); its control is the QLabel
    int litValue; // the register value that lights the lamp; any other leaves it unlit
    const char *litPicture;
    const char *unlitPicture;

    QString lampName() const; // objectName of the QLabel, as the register map names it
    bool isLit(int value) const { return value == litValue; }
    QString picture(bool lit) const;
    // The worker's report of a state, as its pix_img signal carries it: "<lamp>_on" or
    // "<lamp>_off".
    QString message(bool lit) const;
};

const QVector<LampInfo> &lampTable();      // in register order
const LampInfo *lampOfRegister(int index); // nullptr for a register without a lamp
// The lamp and state that a worker's message names, or nullptr for an unknown message.
const LampInfo *lampOfMessage(const QString &message, bool *lit);

// What a lamp shows that has not been read: while no device is connected, or when its register
// got no answer.
extern const char *const lampResetPicture;

} // namespace Device

#endif // DEVICE_LAMPS_H
