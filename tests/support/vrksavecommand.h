#ifndef VRKSAVECOMMAND_H
#define VRKSAVECOMMAND_H

#include "vrkstandin.h"

#include <QMap>

#include <mutex>

// Teaches a stand-in the save-settings command: saveCommandFirstWord and then
// saveCommandSecondWord (device/registermap.h) written to 0200, with no other write between
// them, make it store its present settings. Any other word, or the pair the other way round,
// stores nothing. Takes the stand-in's write hook for as long as it lives.
class VrkSaveCommand
{
public:
    explicit VrkSaveCommand(VrkStandIn &device);
    ~VrkSaveCommand();
    VrkSaveCommand(const VrkSaveCommand &) = delete;
    VrkSaveCommand &operator=(const VrkSaveCommand &) = delete;

    int storeCount() const;
    // The registers as they stood at the last store (address to value); empty before one.
    QMap<quint16, quint16> storedSettings() const;

private:
    void written(quint16 address, quint16 value);

    VrkStandIn &m_device;
    mutable std::mutex m_mutex;
    bool m_firstWordSeen = false;
    int m_storeCount = 0;
    QMap<quint16, quint16> m_stored;
};

#endif // VRKSAVECOMMAND_H
