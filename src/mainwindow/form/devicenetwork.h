#ifndef MAINWINDOW_FORM_DEVICENETWORK_H
#define MAINWINDOW_FORM_DEVICENETWORK_H

// The device's own RS-485 address (0080) and baud-rate code (0081), as the last read-all or
// read-back decoded them. They are the measure of a change of the device's network: a value on
// the form is a change only where it differs from the device's own, whatever put it there
// (decoding, the operator, a click on the radio already checked, an import of the device's own
// file), and while the device's own value is not known nothing is a change. It is part of the
// link's state (LinkState), forgotten when the link opens or closes, and a change is judged
// against the link as it stands (LinkState::judge).

#include <optional>

class DeviceNetwork
{
public:
    void setAddress(int value) { m_address = value; }
    void setBaudRate(int code) { m_baudRate = code; }
    void clear() { *this = DeviceNetwork(); }

    // `address` is the form's 0080 as write-all sends it.
    bool addressChanged(int address) const { return m_address && address != *m_address; }
    // `code` is the id of the checked baud-rate radio.
    bool baudRateChanged(int code) const { return m_baudRate && code != *m_baudRate; }

private:
    std::optional<int> m_address;  // unknown until read on this link
    std::optional<int> m_baudRate; // likewise; any code the device holds, 4 and up included
};

#endif // MAINWINDOW_FORM_DEVICENETWORK_H
