#pragma once
#include <QMutex>
#include <QString>
#include <QVariantMap>

namespace platform {

// Secrets (the sign-in token, the stored password). Kept in a file of the data folder that
// only the user may read, never in the settings file, and never logged.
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
    mutable QMutex m_mutex;
    mutable QVariantMap m_values;
    mutable bool m_loaded = false;
};

} // namespace platform
