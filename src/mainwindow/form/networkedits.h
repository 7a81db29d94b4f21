#ifndef MAINWINDOW_FORM_NETWORKEDITS_H
#define MAINWINDOW_FORM_NETWORKEDITS_H

// Which of the device's own RS-485 address and baud rate on the form the operator (the address
// box or slider, a baud-rate radio) or an import has put there since the link opened or read-all
// last took it from the device. Only such a value can change the device's network settings: one
// that read-all or the defaults left on the form is the device's own, whatever the link runs at.
struct NetworkEdits
{
    bool address = false;
    bool baudRate = false;

    void clear() { *this = NetworkEdits(); }
};

#endif // MAINWINDOW_FORM_NETWORKEDITS_H
