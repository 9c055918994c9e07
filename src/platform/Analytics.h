#pragma once
#include <QString>
#include <QVariantMap>

namespace platform {

// Stand-in for the usage-analytics service client: it records what the app tells it in a
// local file instead of sending it anywhere.
class Analytics {
public:
    static Analytics& shared();

    void start(const QString& appKey, int reportPolicy, const QString& channel);
    void setAppVersion(const QString& version);
    void setEncryptEnabled(bool on);
    void event(const QString& name, const QVariantMap& attributes = {});

    bool isStarted() const { return m_started; }
    int startCount() const { return m_startCount; }
    QString appKey() const { return m_appKey; }
    int reportPolicy() const { return m_policy; }
    QString channel() const { return m_channel; }
    QString appVersion() const { return m_version; }
    bool encryptEnabled() const { return m_encrypt; }
    QString logPath() const;

private:
    Analytics() = default;
    void append(const QVariantMap& record);
    bool m_started = false;
    int m_startCount = 0;
    QString m_appKey, m_channel, m_version;
    int m_policy = 0;
    bool m_encrypt = false;
};

} // namespace platform
