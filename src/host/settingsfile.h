#ifndef HOST_SETTINGSFILE_H
#define HOST_SETTINGSFILE_H

#include <QString>

// settings.ini beside the executable (appDirPath()): the link settings that the next start
// restores.

// What read-all and a change of the network settings store.
struct StoredLink
{
    QString baudText;      // BAUDRATE/value
    int baudIndex = 0;     // BAUDRATE/id
    QString parityText;    // PARITY/value
    int parityIndex = 0;   // PARITY/id
    QString deviceAddress; // DEVICE_ADDRESS/value, the text the address box shows
    QString timeout;       // TIMEOUT/value, the text the time-out box shows
};

// Rewrites the file: every key is removed, then the six keys of the link are written.
void storeLinkSettings(const StoredLink &link);

// What the start puts on the form; a key that is missing, or not a number, gives 0.
struct RestoredLink
{
    int baudIndex = 0;
    int parityIndex = 0;
    int deviceAddress = 0;
    int timeout = 0;
};

RestoredLink restoredLinkSettings();

#endif // HOST_SETTINGSFILE_H
