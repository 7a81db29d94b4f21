// The link settings as the form shows them, in the shape settings.ini keeps.

#include "mainwindow/form/linkonform.h"

#include "ui_mainwindow.h"

StoredLink storedLinkOnForm(const Ui_MainWindow &ui)
{
    StoredLink link;
    link.baudText = ui.cmb_baud->currentText();
    link.baudIndex = ui.cmb_baud->currentIndex();
    link.parityText = ui.cmb_parity->currentText();
    link.parityIndex = ui.cmb_parity->currentIndex();
    link.deviceAddress = ui.spin_address_device->text();
    link.timeout = ui.spin_tm->text();
    return link;
}
