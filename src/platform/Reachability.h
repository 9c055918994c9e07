#pragma once
#include <QObject>
#include <functional>
#include <optional>

namespace platform {

// Network availability as the phone reports it: -1 not yet determined, 0 not reachable,
// 1 mobile network, 2 Wi-Fi. Tests set the status directly.
class Reachability : public QObject {
    Q_OBJECT
public:
    enum Status { Unknown = -1, NotReachable = 0, ViaWWAN = 1, ViaWiFi = 2 };
    static Reachability& shared();

    int status() const;
    // One listener only: a new block replaces the last one; it hears every later change.
    void setStatusChangeBlock(std::function<void(int)> block);
    // Starts monitoring; the block hears the current status soon after, on the main thread.
    void startMonitoring();

    void setOverride(std::optional<int> status);

private:
    Reachability();
    int systemStatus() const;
    void notify();
    std::function<void(int)> m_block;
    std::optional<int> m_override;
    bool m_monitoring = false;
    int m_lastStatus = Unknown;
};

} // namespace platform
