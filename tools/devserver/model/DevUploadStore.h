#pragma once
// The files that reached the upload server whole: each kept in the server's files folder (beside
// the database) under its key, the MD5 of its bytes and its type, so that the existence check
// and the file address answer after a restart. Uploads still in progress are not kept here.
#include <QByteArray>
#include <QString>

#include <optional>

namespace dev {

struct DevState;

struct DevStoredFile {
    QString key;
    QString hash;
    QString type;
    qint64 size = 0;
    QString path;  // the file on disk
};

class DevUploadStore {
public:
    explicit DevUploadStore(const DevState& s) : m_s(s) {}

    // Keeps the bytes under the key "<md5>.<type>" (the MD5 alone for no type), replacing a
    // file of the same key; the key, or an empty text when the file could not be written.
    QString store(const QString& hash, const QString& type, const QByteArray& bytes) const;
    // The latest stored file of this MD5, or none.
    std::optional<DevStoredFile> fileWithHash(const QString& hash) const;
    std::optional<DevStoredFile> file(const QString& key) const;

private:
    std::optional<DevStoredFile> one(const QString& where, const QString& value) const;
    const DevState& m_s;
};

} // namespace dev
