/*
 * Records each envelope's answer, keyed by an identity blob and kept until a good-until time.
 * answered returns a stored answer only while it has not expired. remember first deletes every
 * expired row, then inserts or replaces the answer for its identity. The table is registered at
 * order 90 with an empty seed, so it is created after the lower-order stores and starts with no
 * rows.
 */
#include "DevEnvelopeStore.h"
#include "DevDatabase.h"
#include "DevServer.h"

namespace dev {

namespace {

void createTables(DevState& s)
{
    // The index on good_until serves the expiry delete that remember runs each time.
    for (const char* ddl : {
             "CREATE TABLE answered_envelopes(identity BLOB PRIMARY KEY, good_until INTEGER NOT NULL, status INTEGER NOT NULL,"
             " content_type TEXT NOT NULL, body BLOB NOT NULL)",
             "CREATE INDEX answered_envelopes_age ON answered_envelopes(good_until)",
         })
        Sql::run(s, QString::fromLatin1(ddl));
}

const DevStoreSchema envelopeSchema(90, "envelopes", createTables, [](DevState&) {});

} // namespace

std::optional<DevResponse> DevEnvelopeStore::answered(const QByteArray& identity, qint64 now) const
{
    // Using >= keeps an envelope good through its exact goodUntil millisecond. This matches
    // remember's delete of only rows with good_until < now.
    Sql q(m_s,
          QStringLiteral("SELECT status, content_type, body FROM answered_envelopes WHERE identity = ? AND good_until >= ?"));
    q.bind(identity).bind(now);
    if (!q.next())
        return std::nullopt;
    DevResponse r;
    r.status = int(q.integer(0));
    r.contentType = q.text(1).toUtf8();
    // The body is read back as raw bytes, the form remember stored it in.
    r.body = q.value(2).toByteArray();
    return r;
}

void DevEnvelopeStore::remember(const QByteArray& identity, qint64 goodUntil, const DevResponse& answer, qint64 now) const
{
    // Expired rows are deleted only here, so count() can still include rows that expired after the
    // last remember.
    Sql::run(m_s, QStringLiteral("DELETE FROM answered_envelopes WHERE good_until < ?"), {now});
    // Storing an identity again replaces its earlier answer and good-until time. A null body is
    // stored as empty bytes because the column is NOT NULL.
    Sql::run(
        m_s,
        QStringLiteral("INSERT INTO answered_envelopes(identity, good_until, status, content_type, body) VALUES(?, ?, ?, ?, ?)"
                       " ON CONFLICT(identity) DO UPDATE SET good_until = excluded.good_until, status = excluded.status,"
                       " content_type = excluded.content_type, body = excluded.body"),
        {identity, goodUntil, answer.status, QString::fromUtf8(answer.contentType),
         answer.body.isNull() ? QByteArray("") : answer.body});
}

qint64 DevEnvelopeStore::count() const
{
    return Sql::scalar(m_s, QStringLiteral("SELECT COUNT(*) FROM answered_envelopes")).toLongLong();
}

} // namespace dev
