/*
 * Keeps uploaded files under the server's files folder and records them in SQL tables, with paths
 * stored relative to that folder. A whole file goes through store, keyed by its hash and type. A
 * block upload runs beginSession for a token, then putBlock for each block under
 * uploads/blocks/<token>; blockFiles lists the blocks in index order, and endSession removes the
 * session's rows and folder. Lookups by key or hash return the newest record with an absolute
 * path. orderFaults and takeFault keep test-ordered faults as countdowns that the upload handlers
 * use up.
 */
#include "DevUploadStore.h"
#include "DevDatabase.h"
#include "DevServer.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QSaveFile>
#include <QUuid>

namespace dev {

namespace {

void createTables(DevState& s)
{
    for (const char* ddl : {
             // `path` is relative to the server's files folder, so that the folder may move
             // with the database.
             "CREATE TABLE uploaded_files(file_key TEXT PRIMARY KEY, md5 TEXT NOT NULL, file_type TEXT NOT NULL, size INTEGER NOT NULL,"
             " path TEXT NOT NULL, stored_at INTEGER NOT NULL, file_name TEXT NOT NULL DEFAULT '')",
             "CREATE INDEX uploaded_files_md5 ON uploaded_files(md5, stored_at)",
             "CREATE TABLE upload_sessions(token TEXT PRIMARY KEY, size INTEGER NOT NULL, blocks INTEGER NOT NULL, md5 TEXT NOT NULL,"
             " file_type TEXT NOT NULL, started_at INTEGER NOT NULL, file_name TEXT NOT NULL DEFAULT '')",
             "CREATE TABLE upload_blocks(token TEXT NOT NULL REFERENCES upload_sessions(token) ON DELETE CASCADE, block_index INTEGER NOT NULL,"
             " path TEXT NOT NULL, PRIMARY KEY(token, block_index))",
             // A fault a test ordered: `kind` applies to block `block_index` (-1: any) `times` more times.
             "CREATE TABLE upload_faults(kind TEXT PRIMARY KEY, block_index INTEGER NOT NULL, times INTEGER NOT NULL)",
         })
        Sql::run(s, QString::fromLatin1(ddl));
}

// No seed step: the upload tables start empty.
const DevStoreSchema uploadSchema(40, "uploads", createTables, [](DevState&) {});

const QString kFolder = QStringLiteral("uploads");

} // namespace

QString DevUploadStore::store(const QString& hash, const QString& type, const QByteArray& bytes, const QString& name) const
{
    // The key is the hash alone, or the hash plus a dot and the type. Example: hash "ab12" with
    // type "png" gives "ab12.png". The same content under another type is a separate record.
    const QString key = type.isEmpty() ? hash : hash + u'.' + type;
    const QString relative = kFolder + u'/' + key;
    if (!QDir().mkpath(m_s.filesDir + u'/' + kFolder))
        return {};
    QSaveFile f(m_s.filesDir + u'/' + relative);
    // QSaveFile writes to a temporary file and renames it only on commit, so a failed write leaves
    // any earlier file under this key whole. Any failure returns an empty key and records nothing.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return {};
    // Storing the same key again refreshes size, path and time. An empty new name keeps the name
    // already recorded.
    Sql::run(m_s, QStringLiteral("INSERT INTO uploaded_files(file_key, md5, file_type, size, path, stored_at, file_name) VALUES(?, ?, ?, ?, ?, ?, ?)"
                                 " ON CONFLICT(file_key) DO UPDATE SET size = excluded.size, path = excluded.path, stored_at = excluded.stored_at,"
                                 " file_name = CASE WHEN excluded.file_name <> '' THEN excluded.file_name ELSE uploaded_files.file_name END"),
             {key, hash, type, qint64(bytes.size()), relative, m_s.now(), name});
    return key;
}

QString DevUploadStore::uploadName(const QString& partFileName)
{
    // Only the last path part survives, for either slash. Example: "C:\docs\a.pdf" gives "a.pdf".
    QString name = partFileName.section(u'/', -1).section(u'\\', -1);
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; });
    name = name.trimmed().left(kNameLimit);
    static const QRegularExpression number(QStringLiteral("^[0-9]*$"));
    // The pattern also matches an empty text. So an empty name, an all-digit name such as "123",
    // "." and ".." all give an empty result, which callers treat as no name.
    return number.match(name).hasMatch() || name == u"." || name == u".." ? QString() : name;
}

QString DevUploadStore::nameOf(const QString& key, const QString& recordName) const
{
    // With an empty key the table is not queried. The record's own name wins only when it has one;
    // otherwise the caller's recordName is returned.
    const auto stored = key.isEmpty() ? std::nullopt : file(key);
    return stored && !stored->name.isEmpty() ? stored->name : recordName;
}

std::optional<DevStoredFile> DevUploadStore::one(const QString& where, const QString& value) const
{
    // `where` is pasted into the SQL as a column name, and the two callers pass only fixed column
    // names. Newest stored_at wins, and rowid breaks ties.
    Sql q(m_s, QStringLiteral("SELECT file_key, md5, file_type, size, path, file_name FROM uploaded_files WHERE %1 = ?"
                              " ORDER BY stored_at DESC, rowid DESC LIMIT 1")
                   .arg(where));
    q.bind(value);
    if (!q.next())
        return std::nullopt;
    return DevStoredFile{q.text(0), q.text(1), q.text(2), q.integer(3), m_s.filesDir + u'/' + q.text(4), q.text(5)};
}

// Several keys can share one hash (one per type), so this gives whichever was stored last.
std::optional<DevStoredFile> DevUploadStore::fileWithHash(const QString& hash) const { return one(QStringLiteral("md5"), hash); }

std::optional<DevStoredFile> DevUploadStore::file(const QString& key) const { return one(QStringLiteral("file_key"), key); }

QString DevUploadStore::beginSession(qint64 size, qint64 blocks, const QString& hash, const QString& type) const
{
    // An upload begun more than a day ago was given up: its blocks would otherwise stay on disk
    // for good, since only the merge removes them.
    QStringList abandoned;
    // Stale tokens are collected before any are ended, so the SELECT is finished before endSession
    // deletes rows from the same table.
    Sql old(m_s, QStringLiteral("SELECT token FROM upload_sessions WHERE started_at < ?"));
    old.bind(m_s.now() - kAbandonedAfterMs);
    while (old.next())
        abandoned.append(old.text(0));
    for (const QString& stale : abandoned)
        endSession(stale);
    // Id128 gives the UUID's 32 hex digits without braces or dashes, which putBlock relies on when
    // using the token as a folder name.
    const QString token = QUuid::createUuid().toString(QUuid::Id128);
    Sql::run(m_s, QStringLiteral("INSERT INTO upload_sessions(token, size, blocks, md5, file_type, started_at) VALUES(?, ?, ?, ?, ?, ?)"),
             {token, size, blocks, hash, type, m_s.now()});
    return token;
}

std::optional<DevUploadSession> DevUploadStore::session(const QString& token) const
{
    Sql q(m_s, QStringLiteral("SELECT size, blocks, md5, file_type, file_name FROM upload_sessions WHERE token = ?"));
    q.bind(token);
    if (!q.next())
        return std::nullopt;
    // file_name stays empty until a putBlock call passes a name.
    return DevUploadSession{token, q.integer(0), q.integer(1), q.text(2), q.text(3), q.text(4)};
}

bool DevUploadStore::putBlock(const QString& token, qint64 index, const QByteArray& bytes, const QString& name) const
{
    // The token is one the server made (a UUID's hex digits), so it is safe as a folder name.
    const QString relative = kFolder + QStringLiteral("/blocks/") + token + u'/' + QString::number(index);
    if (!QDir().mkpath(m_s.filesDir + u'/' + kFolder + QStringLiteral("/blocks/") + token))
        return false;
    QSaveFile f(m_s.filesDir + u'/' + relative);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return false;
    Sql::run(m_s, QStringLiteral("INSERT INTO upload_blocks(token, block_index, path) VALUES(?, ?, ?)"
                                 " ON CONFLICT(token, block_index) DO UPDATE SET path = excluded.path"),
             {token, index, relative});
    if (!name.isEmpty())
        Sql::run(m_s, QStringLiteral("UPDATE upload_sessions SET file_name = ? WHERE token = ?"), {name, token});
    return true;
}

QStringList DevUploadStore::blockFiles(const QString& token) const
{
    // block_index is an INTEGER, so block 10 sorts after 9, not after 1.
    Sql q(m_s, QStringLiteral("SELECT path FROM upload_blocks WHERE token = ? ORDER BY block_index"));
    q.bind(token);
    QStringList out;
    while (q.next())
        out.append(m_s.filesDir + u'/' + q.text(0));
    return out;
}

void DevUploadStore::endSession(const QString& token) const
{
    // Block rows are deleted explicitly rather than left to ON DELETE CASCADE, which SQLite
    // applies only while foreign-key enforcement is on. The folder goes last, and removing a
    // missing folder changes nothing.
    Sql::run(m_s, QStringLiteral("DELETE FROM upload_blocks WHERE token = ?"), {token});
    Sql::run(m_s, QStringLiteral("DELETE FROM upload_sessions WHERE token = ?"), {token});
    QDir(m_s.filesDir + u'/' + kFolder + QStringLiteral("/blocks/") + token).removeRecursively();
}

void DevUploadStore::orderFaults(const QJsonObject& orders) const
{
    // Each order replaces every earlier fault, so kinds left out of `orders` are cleared.
    Sql::run(m_s, QStringLiteral("DELETE FROM upload_faults"));
    const struct { const char* kind; const char* times; } kinds[] = {
        {"refuseBlock", "refuseTimes"}, {"dropBlock", "dropTimes"}, {"refuseAvatar", nullptr}};
    for (const auto& k : kinds) {
        const QString kind = QString::fromLatin1(k.kind);
        if (!orders.contains(kind))
            continue;
        // "refuseAvatar" counts its own times; the block faults name a block and count apart.
        const qint64 index = k.times ? orders.value(kind).toInteger() : -1;
        const qint64 times = k.times ? orders.value(QLatin1String(k.times)).toInteger() : orders.value(kind).toInteger();
        Sql::run(m_s, QStringLiteral("INSERT INTO upload_faults(kind, block_index, times) VALUES(?, ?, ?)"), {kind, index, times});
    }
}

bool DevUploadStore::takeFault(const QString& kind, qint64 index) const
{
    // The index must equal the stored block_index exactly. A fault stored with -1 is found only
    // when the caller asks with -1.
    Sql q(m_s, QStringLiteral("SELECT times FROM upload_faults WHERE kind = ? AND block_index = ? AND times > 0"));
    q.bind(kind);
    q.bind(index);
    if (!q.next())
        return false;
    // The countdown goes down by one per hit, and at 0 the fault no longer matches the SELECT.
    Sql::run(m_s, QStringLiteral("UPDATE upload_faults SET times = times - 1 WHERE kind = ?"), {kind});
    return true;
}

} // namespace dev
