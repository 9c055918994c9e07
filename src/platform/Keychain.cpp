#include "Keychain.h"
#include "Sandbox.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace platform {

Keychain& Keychain::shared()
{
    static Keychain* instance = new Keychain();
    return *instance;
}

QString Keychain::filePath() const { return Sandbox::home() + QStringLiteral("/secrets.json"); }

void Keychain::load() const
{
    if (m_loaded)
        return;
    m_loaded = true;
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (doc.isObject())
        m_values = doc.object().toVariantMap();
}

bool Keychain::save() const
{
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Restrict before the secret is written, so it is never readable by others, even briefly.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(QJsonObject::fromVariantMap(m_values)).toJson(QJsonDocument::Compact));
    if (!file.commit())
        return false;
    QFile::setPermissions(filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

QString Keychain::secretForKey(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    load();
    return m_values.value(key).toString();
}

bool Keychain::setSecret(const QString& value, const QString& key)
{
    QMutexLocker lock(&m_mutex);
    load();
    m_values.insert(key, value);
    return save();
}

bool Keychain::removeSecret(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    load();
    if (!m_values.remove(key))
        return true;
    return save();
}

void Keychain::reload()
{
    QMutexLocker lock(&m_mutex);
    m_values.clear();
    m_loaded = false;
}

} // namespace platform
