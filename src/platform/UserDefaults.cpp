/*
 * Keeps process-wide settings as a variant map backed by settings.json in the sandbox home. The
 * file is read lazily on first access, under a mutex held by each public method. Writes change
 * only the map until synchronize rewrites the whole file atomically; reload discards the map and
 * rereads the file.
 */
#include "UserDefaults.h"
#include "Sandbox.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace platform {

UserDefaults& UserDefaults::standard()
{
    // Allocated once and never deleted, so the reference stays valid for the rest of the process.
    static UserDefaults* instance = new UserDefaults();
    return *instance;
}

UserDefaults::UserDefaults() = default;

QString UserDefaults::filePath() const { return Sandbox::home() + QStringLiteral("/settings.json"); }

void UserDefaults::load()
{
    if (m_loaded)
        return;
    // Marked loaded before opening, so a missing, unreadable or non-object file counts as loaded
    // and empty until reload.
    m_loaded = true;
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (doc.isObject())
        m_values = doc.object().toVariantMap();
}

void UserDefaults::reload()
{
    QMutexLocker lock(&m_mutex);
    m_values.clear();
    m_loaded = false;
    load();
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    // Const getters still load lazily; the lock is held across load and lookup.
    const_cast<UserDefaults*>(this)->load();
    return m_values.value(key);
}

QString UserDefaults::stringForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    // Values that cannot convert to a string read as an empty string.
    return v.canConvert<QString>() ? v.toString() : QString();
}

bool UserDefaults::boolForKey(const QString& key) const { return objectForKey(key).toBool(); }
QVariantMap UserDefaults::dictionaryForKey(const QString& key) const { return objectForKey(key).toMap(); }

bool UserDefaults::contains(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    const_cast<UserDefaults*>(this)->load();
    return m_values.contains(key);
}

void UserDefaults::setObject(const QVariant& value, const QString& key)
{
    QMutexLocker lock(&m_mutex);
    load();
    // A null variant removes the key instead of storing it.
    if (value.isNull())
        m_values.remove(key);
    else
        m_values.insert(key, value);
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    load();
    m_values.remove(key);
}

bool UserDefaults::synchronize()
{
    QMutexLocker lock(&m_mutex);
    load();
    // QSaveFile writes to a temporary file and replaces settings.json only when commit succeeds;
    // any failure returns false and leaves the old file in place.
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(QJsonObject::fromVariantMap(m_values)).toJson(QJsonDocument::Indented));
    return file.commit();
}

} // namespace platform
