#ifndef MAINWINDOW_FORM_LINKSTATE_H
#define MAINWINDOW_FORM_LINKSTATE_H

// What the main window knows of its link and of the device on it: the port's exchange state, the
// device's own address and baud rate as read, the address the last read-all completed on, and
// the judgement of the device's network settings on the form against the link. An attempt to
// open the link and its close end what was pending on the line and what was read of the device
// (reset). The address of the last read-all goes its own way: it is forgotten when a read-all
// starts, when an open succeeds and when the form is reset for a closed link, so that a failed
// reopen leaves it as it was. The judgement is not reset with the rest: it is the outcome of the
// last judge, which the window runs again wherever a value it looks at may have changed.

#include "device/registermap.h"
#include "exchange/linestate.h"
#include "mainwindow/form/devicenetwork.h"

#include <QString>

// The values that judge() looks at, as the form and the link hold them now.
struct NetworkOnForm
{
    double address = 0.0;     // spin_set_id_ustr: the address that write-all would send
    double linkAddress = 0.0; // the link's device address as the requests carry it
    int baudId = -1;          // the checked baud-rate radio; -1 while none is
    QString baudText;         // the link rate that baudId stands for, empty for none
    QString linkBaudText;     // the link's rate (cmb_baud)
};

struct LinkState
{
    Exchange::LineState serialLine; // the exchanges on the window's port
    DeviceNetwork deviceNetwork;    // 0080 and 0081 as read on this link
    // The device address that the last read-all completed on the link that is open now asked;
    // empty while there is none. Until then the form holds placeholders, not the device's
    // settings, and write-all is refused. The link's port, baud rate and parity are fixed while it
    // is open, but its device address is not: write-all is also refused while it differs.
    QString linkReadAddress;
    int id_ustr_changed = 0;   // 1 while the form's 0080 is a change that the link must follow
    int bouderate_changed = 0; // 1 while the form's 0081 is one

    void reset()
    {
        serialLine.clear();
        deviceNetwork.clear();
    }

    // The one rule for the device's own address and baud rate on the form: each is changed when
    // it differs from the device's own (nothing is a change before a read on this link) and from
    // the link's, which must then follow the device. The two may only be changed one at a time:
    // while one is changed, the window disables the other's group.
    void judge(const NetworkOnForm &form)
    {
        // At its value 0 the link's address box shows "1", the address it uses.
        const bool addressChanged = deviceNetwork.addressChanged(Device::encodeWhole(form.address))
                                    && form.address != form.linkAddress;
        // A device rate is chosen by the radios of ids 0 to 3 (the first four link rates); with
        // none checked there is none to write.
        const bool baudChanged = form.baudId >= 0 && form.baudId <= 3
                                 && deviceNetwork.baudRateChanged(form.baudId)
                                 && form.baudText != form.linkBaudText;
        id_ustr_changed = addressChanged ? 1 : 0;
        bouderate_changed = baudChanged ? 1 : 0;
    }
};

#endif // MAINWINDOW_FORM_LINKSTATE_H
