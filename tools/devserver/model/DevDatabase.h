#pragma once
// The school's one database: a SQLite file (WAL) that every store reads and writes through the
// calling thread's own connection. Each request runs in one transaction; a statement that fails
// throws DevDbError, so the request's work is rolled back as a whole.
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <optional>
#include <vector>
#include <mutex>
#include <stdexcept>

namespace dev {

struct DevState;

struct DevDbError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class DevDatabase {
public:
    // Opens (or creates) the file. A new file, one of another schema version, or `reset` gets
    // the schema and the seed from `dataDir`, with the seed's relative times counted from `nowMs`.
    DevDatabase(const QString& file, DevState& state, bool reset);
    ~DevDatabase();
    DevDatabase(const DevDatabase&) = delete;
    DevDatabase& operator=(const DevDatabase&) = delete;

    QString file() const { return m_file; }
    // The calling thread's connection, opened on first use.
    QSqlDatabase connection() const;

    void begin();
    void commit();
    void rollback();
    // Whether the calling thread's connection is inside begin().
    bool inTransaction() const;

    // How many rows the calling thread's connection has inserted, changed or deleted since it
    // opened: two readings around a request tell whether it wrote anything.
    qint64 changes() const;

    // A counter kept in the database (ids of new records): the next value, starting at `first`.
    qint64 nextId(const QString& counter, qint64 first);

private:
    void createAndSeed(DevState& state);

    QString m_file;
    QString m_prefix;
    mutable std::mutex m_mutex;
    mutable std::vector<QString> m_connections;  // every thread's, to close with the database
};

// One statement on the calling thread's connection: bind the '?' values in order, run it, read
// the rows. Any failure throws DevDbError.
class Sql {
public:
    Sql(const DevState& s, const QString& statement);
    Sql& bind(const QVariant& value);
    // Binds a JSON array or object as its compact text.
    Sql& bindJson(const QJsonValue& value);
    Sql& exec();
    bool next();
    QVariant value(int column) const { return m_query.value(column); }
    QString text(int column) const;
    qint64 integer(int column) const { return m_query.value(column).toLongLong(); }
    QJsonObject object(int column) const;
    QJsonArray array(int column) const;
    qint64 insertId() const { return m_query.lastInsertId().toLongLong(); }
    int affected() const { return m_query.numRowsAffected(); }

    // The first column of the first row, or `fallback` when there is no row.
    static QVariant scalar(const DevState& s, const QString& statement, const QVariantList& values = {}, const QVariant& fallback = {});
    static int run(const DevState& s, const QString& statement, const QVariantList& values = {});

private:
    QSqlQuery m_query;
    QString m_statement;
    bool m_ran = false;
};

QString jsonText(const QJsonValue& value);
// A text value of a JSON record, or a number as its decimal text (numberText); empty when absent.
QString jsonField(const QJsonObject& o, const char* key);
QJsonObject jsonObject(const QString& text);
// A JSON number as a whole qint64: none for a non-number, a fraction, or a value that does not
// fit (1e300 would make the cast undefined). A whole number the JSON text spelt without a point
// or an exponent is its exact value, past 2^53 too.
std::optional<qint64> jsonInteger(const QJsonValue& value);
// A JSON number as a text: its digits, with a point only for a fraction and never an exponent
// ("5001", "0.5", "1.5", "10000000000000000000"); a fraction the shortest that reads back as the
// same double. Empty for anything but a number.
QString numberText(const QJsonValue& value);
// The exact value a JSON number's spelling stands for, in the form numberText gives
// ("1.50e2" -> "150", "-0.0" -> "0", "5E-3" -> "0.005"); none for a spelling that is no JSON
// number, or one whose digits would run past any double (more than 400 zeros to write out).
std::optional<QString> decimalText(QByteArrayView spelling);
// The first time from `wanted` on, a millisecond at a time by `step`, that `statement` (taking
// `values` and then the time) finds no row at: lists page by time, so records must not share one.
qint64 unusedTime(const DevState& s, const QString& statement, QVariantList values, qint64 wanted, int step = 1);
QJsonArray jsonArray(const QString& text);

// Each store registers its tables and its seed at static-initialisation time; lower `order`
// first, so that the school's people and classes exist before what refers to them.
struct DevStoreSchema {
    DevStoreSchema(int order, const char* name, std::function<void(DevState&)> create, std::function<void(DevState&)> seed);
};

} // namespace dev
