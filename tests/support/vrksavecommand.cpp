#include "vrksavecommand.h"

#include "device/registermap.h"

namespace {
constexpr quint16 commandRegister = 0x0200;
}

VrkSaveCommand::VrkSaveCommand(VrkStandIn &device)
    : m_device(device)
{
    m_device.setWriteHook([this](quint16 address, quint16 value) { written(address, value); });
}

VrkSaveCommand::~VrkSaveCommand()
{
    m_device.setWriteHook({});
}

int VrkSaveCommand::storeCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_storeCount;
}

QMap<quint16, quint16> VrkSaveCommand::storedSettings() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stored;
}

void VrkSaveCommand::written(quint16 address, quint16 value)
{
    // Runs on the stand-in's thread, outside its lock.
    const bool first = address == commandRegister && value == Device::saveCommandFirstWord;
    const bool second = address == commandRegister && value == Device::saveCommandSecondWord;
    bool store = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Every write resets the flag unless it is the first word, so first-other-second and
        // second-first both store nothing.
        store = second && m_firstWordSeen;
        m_firstWordSeen = first;
    }
    if (!store)
        return;
    QMap<quint16, quint16> bank;
    for (quint16 reg : VrkStandIn::registerAddresses())
        bank.insert(reg, m_device.registerValue(reg));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stored = bank;
    ++m_storeCount;
}
