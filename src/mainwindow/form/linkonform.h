#ifndef MAINWINDOW_FORM_LINKONFORM_H
#define MAINWINDOW_FORM_LINKONFORM_H

#include "host/settingsfile.h"

class Ui_MainWindow;

// The link settings on the form as settings.ini stores them: text and index of cmb_baud and of
// cmb_parity, and the displayed texts of spin_address_device and spin_tm.
StoredLink storedLinkOnForm(const Ui_MainWindow &ui);

#endif // MAINWINDOW_FORM_LINKONFORM_H
