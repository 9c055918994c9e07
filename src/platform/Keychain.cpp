/*
 * Keeps every secret in one in-memory map. The map is filled once, from the Secret Service keyring
 * or from a JSON file in the data folder, and written back whole after each change.
 * useSecretService decides the store once and caches the answer; setting ZARVO_KEYCHAIN to file
 * forces the file. Each public method takes the mutex before calling load, so load and save run
 * only under the lock.
 */
#include "Keychain.h"
#include "Sandbox.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QSaveFile>
#include <qt6keychain/keychain.h>

namespace platform {

Keychain& Keychain::shared()
{
    static Keychain* instance = new Keychain();
    return *instance;
}

QString Keychain::filePath() const { return Sandbox::home() + QStringLiteral("/secrets.json"); }

namespace {
// The keyring names entries by service: the application's name, set by the program at start-up.
QString service() { return QCoreApplication::applicationName(); }
// One entry per data folder holds every secret, so one read at first use is enough.
QString entryKey() { return QStringLiteral("secrets:") + Sandbox::home(); }
} // namespace

bool Keychain::useSecretService() const
{
    // -1 means not yet decided. The answer is then cached for the life of the object, except that
    // load's fall-back can lower it to 0.
    if (m_secretService < 0) {
        const QByteArray choice = qgetenv("ZARVO_KEYCHAIN");
        bool available = false;
        if (choice != "file") {
            QDBusConnection bus = QDBusConnection::sessionBus();
            available = bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
        }
        m_secretService = available ? 1 : 0;
    }
    return m_secretService == 1;
}

void Keychain::load() const
{
    if (m_loaded)
        return;
    m_loaded = true;
    if (useSecretService()) {
        QKeychain::ReadPasswordJob job(service());
        // The job lives on the stack, so auto-delete must stay off. A nested event loop that
        // ignores user input waits for the job to finish, making the read synchronous.
        job.setAutoDelete(false);
        job.setKey(entryKey());
        QEventLoop loop;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        job.start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (job.error() == QKeychain::NoError) {
            const QJsonDocument doc = QJsonDocument::fromJson(job.binaryData());
            if (doc.isObject())
                m_values = doc.object().toVariantMap();
            return;
        }
        // A missing entry means no secrets yet, so the map stays empty. Any other error switches
        // this call and all later ones to the file.
        if (job.error() != QKeychain::EntryNotFound) {
            m_secretService = 0;  // the keyring is there but unusable: fall back to the file
        } else {
            return;
        }
    }
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (doc.isObject())
        m_values = doc.object().toVariantMap();
}

bool Keychain::save() const
{
    if (useSecretService()) {
        // The write is started but not awaited, so true means only that it was started; the job
        // deletes itself when done.
        auto* job = new QKeychain::WritePasswordJob(service());
        job->setAutoDelete(true);
        job->setKey(entryKey());
        job->setBinaryData(QJsonDocument(QJsonObject::fromVariantMap(m_values)).toJson(QJsonDocument::Compact));
        job->start();
        return true;
    }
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
    // Removing a key that is not there writes nothing and reports success.
    if (!m_values.remove(key))
        return true;
    return save();
}

void Keychain::reload()
{
    QMutexLocker lock(&m_mutex);
    // Only forgets the map, so the next access reads the store again; the store choice in
    // m_secretService is kept.
    m_values.clear();
    m_loaded = false;
}

} // namespace platform
