#pragma once
#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace platform {

// The app's settings: a JSON file in the data folder. Values are JSON-like (texts, numbers,
// booleans, lists and maps). Writes stay in memory until synchronize().
class UserDefaults {
public:
    static UserDefaults& standard();

    QVariant objectForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    QVariantMap dictionaryForKey(const QString& key) const;
    bool contains(const QString& key) const;

    void setObject(const QVariant& value, const QString& key);
    void removeObjectForKey(const QString& key);
    bool synchronize();

    QString filePath() const;
    // Drops what is held in memory and reads the file again (a new process, in tests).
    void reload();

private:
    UserDefaults();
    void load();
    mutable QMutex m_mutex;
    QVariantMap m_values;
    bool m_loaded = false;
};

} // namespace platform
