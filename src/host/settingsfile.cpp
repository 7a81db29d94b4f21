#include "mainwindow/linksettingsstore.h"

#include "mainwindow/appdir.h"
#include "ui_mainwindow.h"

#include <QSettings>

void storeLinkSettings(const Ui_MainWindow &ui)
{
    QSettings settings(appDirPath() + QStringLiteral("/settings.ini"), QSettings::IniFormat);
    settings.remove(QString());
    settings.beginGroup(QStringLiteral("BAUDRATE"));
    settings.setValue(QStringLiteral("value"), ui.cmb_baud->currentText());
    settings.setValue(QStringLiteral("id"), ui.cmb_baud->currentIndex());
    settings.endGroup();
    settings.beginGroup(QStringLiteral("PARITY"));
    settings.setValue(QStringLiteral("value"), ui.cmb_parity->currentText());
    settings.setValue(QStringLiteral("id"), ui.cmb_parity->currentIndex());
    settings.endGroup();
    settings.setValue(QStringLiteral("DEVICE_ADDRESS/value"), ui.spin_address_device->text());
    settings.setValue(QStringLiteral("TIMEOUT/value"), ui.spin_tm->text());
    settings.sync();
}
