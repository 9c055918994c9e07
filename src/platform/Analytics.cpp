/*
 * Keeps the settings the app starts analytics with. Each event is appended, stamped with the
 * current time in milliseconds, as one compact JSON line in analytics.log under the sandbox home.
 * Every call to start counts up and logs a launch event.
 */
#include "Analytics.h"
#include "Sandbox.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform {

Analytics& Analytics::shared()
{
    static Analytics* instance = new Analytics();
    return *instance;
}

QString Analytics::logPath() const { return Sandbox::home() + QStringLiteral("/analytics.log"); }

void Analytics::start(const QString& appKey, int reportPolicy, const QString& channel)
{
    m_started = true;
    ++m_startCount;
    m_appKey = appKey;
    m_policy = reportPolicy;
    m_channel = channel;
    append({{QStringLiteral("event"), QStringLiteral("launch")}, {QStringLiteral("channel"), channel}});
}

void Analytics::setAppVersion(const QString& version) { m_version = version; }
void Analytics::setEncryptEnabled(bool on) { m_encrypt = on; }

void Analytics::event(const QString& name, const QVariantMap& attributes)
{
    QVariantMap record = attributes;
    record.insert(QStringLiteral("event"), name);
    append(record);
}

void Analytics::append(const QVariantMap& record)
{
    QVariantMap line = record;
    // A "time" attribute passed by the caller is overwritten. The file is reopened for each
    // record, and when opening fails the record is dropped without notice.
    line.insert(QStringLiteral("time"), QDateTime::currentMSecsSinceEpoch());
    QFile file(logPath());
    if (file.open(QIODevice::Append))
        file.write(QJsonDocument(QJsonObject::fromVariantMap(line)).toJson(QJsonDocument::Compact) + '\n');
}

} // namespace platform
