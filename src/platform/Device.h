#pragma once
#include <QObject>
#include <QString>

namespace platform {

// The device's proximity sensor. The desktop has none: its state changes only when told
// (setProximityState, from tests or a debugging key) and, as on the phone, is reported only
// while monitoring is on, with the notification below posted from this object.
class Device : public QObject {
    Q_OBJECT
public:
    static inline const QString ProximityStateDidChangeNotification = QStringLiteral("UIDeviceProximityStateDidChangeNotification");

    static Device& currentDevice();

    void setProximityMonitoringEnabled(bool on);
    bool isProximityMonitoringEnabled() const { return m_monitoring; }
    // true while something is near the screen (the phone held to the ear).
    bool proximityState() const { return m_monitoring && m_near; }
    void setProximityState(bool near);

    void resetForTesting();

private:
    Device() = default;
    bool m_monitoring = false;
    bool m_near = false;
};

} // namespace platform
