/*
 * Holds one device for the whole process whose reported proximity is near only while monitoring is
 * on. It posts a change notification only when that reported value flips.
 */
#include "Device.h"

#include "NotificationCenter.h"

namespace platform {

Device& Device::currentDevice()
{
    static Device* device = new Device;
    return *device;
}

void Device::setProximityMonitoringEnabled(bool on)
{
    const bool before = proximityState();
    m_monitoring = on;
    if (proximityState() != before)
        NotificationCenter::defaultCenter().post(ProximityStateDidChangeNotification, this);
}

void Device::setProximityState(bool near)
{
    const bool before = proximityState();
    m_near = near;
    if (proximityState() != before)
        NotificationCenter::defaultCenter().post(ProximityStateDidChangeNotification, this);
}

void Device::resetForTesting()
{
    // Resets both flags without posting anything.
    m_monitoring = false;
    m_near = false;
}

} // namespace platform
