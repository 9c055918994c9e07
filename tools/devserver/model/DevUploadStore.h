#pragma once
// The files that reached the upload server whole: each kept in the server's files folder (beside
// the database) under its key, the MD5 of its bytes and its type, so that the existence check
// and the file address answer after a restart. The name a file was uploaded under is kept with
// it as data, never as a path. Uploads in progress are kept too (their blocks in
// files beside the finished ones), so a block upload goes on after a restart as it would against
// the real server, and so are the faults a test ordered for the next uploads.
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace dev {

struct DevState;

struct DevStoredFile {
    QString key;
    QString hash;
    QString type;
    qint64 size = 0;
    QString path;  // the file on disk
    QString name;  // the name it was uploaded under, or empty
};

struct DevUploadSession {
    QString token;
    qint64 size = 0;
    qint64 blocks = 0;
    QString hash;
    QString type;
    QString name;  // the name the blocks came under, or empty
};

class DevUploadStore {
public:
    explicit DevUploadStore(const DevState& s) : m_s(s) {}

    // Keeps the bytes under the key "<md5>.<type>" (the MD5 alone for no type), replacing a
    // file of the same key, and the name they were uploaded under (an empty one keeps the name
    // the key has); the key, or an empty text when the file could not be written.
    QString store(const QString& hash, const QString& type, const QByteArray& bytes, const QString& name = {}) const;
    // The latest stored file of this MD5, or none.
    std::optional<DevStoredFile> fileWithHash(const QString& hash) const;
    std::optional<DevStoredFile> file(const QString& key) const;

    // An upload begun this long before the server's clock and not merged is given up.
    static constexpr qint64 kAbandonedAfterMs = 24 * 3600 * 1000;

    // A block upload begun: its save token. Sessions given up go, blocks and all.
    QString beginSession(qint64 size, qint64 blocks, const QString& hash, const QString& type) const;
    std::optional<DevUploadSession> session(const QString& token) const;
    // Keeps one block of the session (a block sent again replaces the first), and the name it
    // came under when it has one; false when it could not be written.
    bool putBlock(const QString& token, qint64 index, const QByteArray& bytes, const QString& name = {}) const;
    // The files of the blocks received so far, in block order.
    QStringList blockFiles(const QString& token) const;
    // Forgets the session and its blocks.
    void endSession(const QString& token) const;

    // A test's order for the next uploads, replacing the last (keys as the upload handlers read
    // them), and taking one turn of it: true when the fault `kind` ("refuseBlock", "dropBlock",
    // "refuseAvatar") applies now to this block (-1 for an avatar).
    void orderFaults(const QJsonObject& orders) const;
    bool takeFault(const QString& kind, qint64 index) const;

    // The name an upload's file part gives, as the store keeps it: its last path component,
    // without control characters, at most kNameLimit characters. A bare number is no name but
    // the time stamp a client sends in place of one, so it gives none.
    static constexpr qsizetype kNameLimit = 255;
    static QString uploadName(const QString& partFileName);
    // The name a record of the file with this key answers: the name the file was uploaded
    // under, or, when it came with none (or the key is no stored file), the record's own.
    QString nameOf(const QString& key, const QString& recordName) const;

private:
    std::optional<DevStoredFile> one(const QString& where, const QString& value) const;
    const DevState& m_s;
};

} // namespace dev
