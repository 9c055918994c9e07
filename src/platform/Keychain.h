#pragma once
#include <QMutex>
#include <QString>
#include <QVariantMap>

namespace platform {

// Secrets (the sign-in token, the stored password). Where a Secret Service keyring runs on the
// session bus they are kept there; otherwise in a file of the data folder that only the user
// may read. Never in the settings file, never logged.
class Keychain {
public:
    static Keychain& shared();

    QString secretForKey(const QString& key) const;
    bool setSecret(const QString& value, const QString& key);
    bool removeSecret(const QString& key);
    QString filePath() const;
    // Reads the file again, as a new process would.
    void reload();

private:
    Keychain() = default;
    void load() const;
    bool save() const;
    bool useSecretService() const;
    mutable int m_secretService = -1;  // -1 not yet known
    mutable QMutex m_mutex;
    mutable QVariantMap m_values;
    mutable bool m_loaded = false;
};

} // namespace platform
