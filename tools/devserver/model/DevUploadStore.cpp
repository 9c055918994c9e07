#include "DevUploadStore.h"
#include "DevDatabase.h"
#include "DevServer.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace dev {

namespace {

void createTables(DevState& s)
{
    for (const char* ddl : {
             // `path` is relative to the server's files folder, so that the folder may move
             // with the database.
             "CREATE TABLE uploaded_files(file_key TEXT PRIMARY KEY, md5 TEXT NOT NULL, file_type TEXT NOT NULL, size INTEGER NOT NULL,"
             " path TEXT NOT NULL, stored_at INTEGER NOT NULL)",
             "CREATE INDEX uploaded_files_md5 ON uploaded_files(md5, stored_at)",
         })
        Sql::run(s, QString::fromLatin1(ddl));
}

const DevStoreSchema uploadSchema(40, "uploads", createTables, [](DevState&) {});

const QString kFolder = QStringLiteral("uploads");

} // namespace

QString DevUploadStore::store(const QString& hash, const QString& type, const QByteArray& bytes) const
{
    const QString key = type.isEmpty() ? hash : hash + u'.' + type;
    const QString relative = kFolder + u'/' + key;
    if (!QDir().mkpath(m_s.filesDir + u'/' + kFolder))
        return {};
    QSaveFile f(m_s.filesDir + u'/' + relative);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return {};
    Sql::run(m_s, QStringLiteral("INSERT INTO uploaded_files(file_key, md5, file_type, size, path, stored_at) VALUES(?, ?, ?, ?, ?, ?)"
                                 " ON CONFLICT(file_key) DO UPDATE SET size = excluded.size, path = excluded.path, stored_at = excluded.stored_at"),
             {key, hash, type, qint64(bytes.size()), relative, m_s.now()});
    return key;
}

std::optional<DevStoredFile> DevUploadStore::one(const QString& where, const QString& value) const
{
    Sql q(m_s, QStringLiteral("SELECT file_key, md5, file_type, size, path FROM uploaded_files WHERE %1 = ? ORDER BY stored_at DESC, rowid DESC LIMIT 1")
                   .arg(where));
    q.bind(value);
    if (!q.next())
        return std::nullopt;
    return DevStoredFile{q.text(0), q.text(1), q.text(2), q.integer(3), m_s.filesDir + u'/' + q.text(4)};
}

std::optional<DevStoredFile> DevUploadStore::fileWithHash(const QString& hash) const { return one(QStringLiteral("md5"), hash); }

std::optional<DevStoredFile> DevUploadStore::file(const QString& key) const { return one(QStringLiteral("file_key"), key); }

} // namespace dev
