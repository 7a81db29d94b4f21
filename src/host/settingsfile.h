#ifndef LINKSETTINGSSTORE_H
#define LINKSETTINGSSTORE_H

class Ui_MainWindow;

// Rewrites settings.ini beside the executable with the link settings on the form: every key is
// removed, then BAUDRATE/value and /id (text and index of cmb_baud), PARITY/value and /id,
// DEVICE_ADDRESS/value (the displayed text of spin_address_device) and TIMEOUT/value (that of
// spin_tm). The next start restores the link from it.
void storeLinkSettings(const Ui_MainWindow &ui);

#endif // LINKSETTINGSSTORE_H
