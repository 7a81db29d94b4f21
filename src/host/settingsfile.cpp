/*
 * Keeps the link settings in an INI file beside the executable through QSettings. A store clears
 * the whole file and then writes all six keys. A restore reads back only the four numeric keys and
 * leaves the baud and parity texts unread.
 */
#include "host/settingsfile.h"

#include "host/appdir.h"

#include <QSettings>

namespace {

const char baudValueKey[] = "BAUDRATE/value";
const char baudIndexKey[] = "BAUDRATE/id";
const char parityValueKey[] = "PARITY/value";
const char parityIndexKey[] = "PARITY/id";
const char deviceAddressKey[] = "DEVICE_ADDRESS/value";
const char timeoutKey[] = "TIMEOUT/value";

QString settingsFilePath()
{
    return appDirPath() + QStringLiteral("/settings.ini");
}

} // namespace

void storeLinkSettings(const StoredLink &link)
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    // Removing the empty key clears every group, so keys that the store no longer writes do not
    // survive it.
    settings.remove(QString());
    settings.setValue(QLatin1String(baudValueKey), link.baudText);
    settings.setValue(QLatin1String(baudIndexKey), link.baudIndex);
    settings.setValue(QLatin1String(parityValueKey), link.parityText);
    settings.setValue(QLatin1String(parityIndexKey), link.parityIndex);
    settings.setValue(QLatin1String(deviceAddressKey), link.deviceAddress);
    settings.setValue(QLatin1String(timeoutKey), link.timeout);
    settings.sync();
}

RestoredLink restoredLinkSettings()
{
    const QSettings settings(settingsFilePath(), QSettings::IniFormat);
    RestoredLink link;
    // Only the indexes are read back; the stored baud and parity texts are written but never used
    // here.
    link.baudIndex = settings.value(QLatin1String(baudIndexKey), 0).toInt();
    link.parityIndex = settings.value(QLatin1String(parityIndexKey), 0).toInt();
    link.deviceAddress = settings.value(QLatin1String(deviceAddressKey), 0).toInt();
    link.timeout = settings.value(QLatin1String(timeoutKey), 0).toInt();
    return link;
}
