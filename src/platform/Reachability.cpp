/*
 * Reports the network as ViaWiFi or NotReachable, taken from Qt's network information unless an
 * override is set. After startMonitoring, a block is called each time the reported status differs
 * from the last one reported.
 */
#include "Reachability.h"
#include "Dispatch.h"

#include <QNetworkInformation>

namespace platform {

Reachability& Reachability::shared()
{
    static Reachability* instance = new Reachability();
    return *instance;
}

Reachability::Reachability() = default;

int Reachability::systemStatus() const
{
    QNetworkInformation* info = QNetworkInformation::instance();
    if (!info)
        return ViaWiFi;  // no backend on this desktop: assume the wired network is there
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Unknown:
        return ViaWiFi;
    case QNetworkInformation::Reachability::Disconnected:
        return NotReachable;
    default:
        return ViaWiFi;
    }
}

int Reachability::status() const
{
    return m_override ? *m_override : systemStatus();
}

void Reachability::setStatusChangeBlock(std::function<void(int)> block)
{
    m_block = std::move(block);
}

void Reachability::startMonitoring()
{
    if (!m_monitoring) {
        m_monitoring = true;
        // If no backend loads, only startMonitoring and setOverride produce notifications.
        if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
            connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this, [this] { notify(); });
        }
    }
    dispatch::main([this] {
        // Resetting the last status makes each start report the current status, unless that status
        // equals Unknown.
        m_lastStatus = Unknown;
        notify();
    });
}

void Reachability::notify()
{
    const int s = status();
    if (s == m_lastStatus)
        return;
    m_lastStatus = s;
    if (m_block)
        m_block(s);
}

void Reachability::setOverride(std::optional<int> status)
{
    m_override = status;
    // Before monitoring starts, an override changes status() but calls no block.
    if (m_monitoring)
        notify();
}

} // namespace platform
