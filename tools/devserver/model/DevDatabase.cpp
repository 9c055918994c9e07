#include "DevDatabase.h"
#include "DevServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <vector>

namespace dev {

namespace {

// Raised whenever a table changes shape, or the seed hands out addresses an older database does
// not hold (a file the build no longer makes), or what the seed stores would no longer agree with
// what the code makes of it (a question bank's size): a database of another version is made anew from
// the seed (the demo school holds nothing that a newer layout could not seed again).
constexpr int kSchemaVersion = 9;

struct SchemaEntry {
    int order;
    const char* name;
    std::function<void(DevState&)> create;
    std::function<void(DevState&)> seed;
};

std::vector<SchemaEntry>& schemas()
{
    static std::vector<SchemaEntry> list;
    return list;
}

// The version a database of this build carries: the schema version with a fingerprint of the
// stores registered, so that a file made by a build with other stores (other tables) is made
// anew rather than read with tables missing.
int layoutVersion()
{
    QStringList names;
    for (const SchemaEntry& e : schemas())
        names.append(QString::fromLatin1(e.name));
    names.sort();
    return kSchemaVersion * 100000 + int(qChecksum(names.join(u',').toUtf8()) % 100000);
}

QString describe(const QSqlError& e) { return e.text().isEmpty() ? QStringLiteral("unknown error") : e.text(); }

} // namespace

DevStoreSchema::DevStoreSchema(int order, const char* name, std::function<void(DevState&)> create, std::function<void(DevState&)> seed)
{
    schemas().push_back({order, name, std::move(create), std::move(seed)});
}

QString jsonText(const QJsonValue& value)
{
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    return QString();
}

std::optional<qint64> jsonInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // A number the text spelt as a whole one within qint64 is held exactly; any other as a
    // double, which converts only when it is whole and in range. Zero is the answer for both
    // "no" and 0.
    const qint64 n = value.toInteger();
    if (n == 0 && value.toDouble() != 0)
        return std::nullopt;
    return n;
}

QString numberText(const QJsonValue& value)
{
    if (!value.isDouble())
        return QString();
    if (const std::optional<qint64> n = jsonInteger(value))
        return QString::number(*n);
    const double d = value.toDouble();
    if (!std::isfinite(d))
        return QString();
    return decimalText(QByteArray::number(d, 'g', QLocale::FloatingPointShortest)).value_or(QString());
}

std::optional<QString> decimalText(QByteArrayView spelling)
{
    constexpr qint64 kMostZeros = 400;
    const auto digitAt = [&](qsizetype i) { return i < spelling.size() && spelling[i] >= '0' && spelling[i] <= '9'; };
    qsizetype i = 0;
    const bool negative = i < spelling.size() && spelling[i] == '-';
    if (negative)
        ++i;
    // The value is `digits` times ten to the power `exponent`.
    QByteArray digits;
    qint64 exponent = 0;
    const qsizetype wholeStart = i;
    while (digitAt(i))
        digits += spelling[i++];
    if (i == wholeStart)
        return std::nullopt;
    if (i < spelling.size() && spelling[i] == '.') {
        const qsizetype fractionStart = ++i;
        while (digitAt(i)) {
            digits += spelling[i++];
            --exponent;
        }
        if (i == fractionStart)
            return std::nullopt;
    }
    if (i < spelling.size() && (spelling[i] == 'e' || spelling[i] == 'E')) {
        ++i;
        bool below = false;
        if (i < spelling.size() && (spelling[i] == '+' || spelling[i] == '-'))
            below = spelling[i++] == '-';
        const qsizetype exponentStart = i;
        qint64 e = 0;
        // Held short of overflowing: any exponent this large is past every double anyway.
        while (digitAt(i))
            e = std::min<qint64>(e * 10 + (spelling[i++] - '0'), 1'000'000'000);
        if (i == exponentStart)
            return std::nullopt;
        exponent += below ? -e : e;
    }
    if (i != spelling.size())
        return std::nullopt;
    qsizetype lead = 0;
    while (lead < digits.size() && digits[lead] == '0')
        ++lead;
    digits.remove(0, lead);
    if (digits.isEmpty())
        return QStringLiteral("0");
    while (digits.endsWith('0')) {
        digits.chop(1);
        ++exponent;
    }
    QByteArray out = negative ? QByteArray("-") : QByteArray();
    if (exponent >= 0) {
        if (exponent > kMostZeros)
            return std::nullopt;
        out += digits + QByteArray(exponent, '0');
    } else if (-exponent < digits.size()) {
        out += digits.left(digits.size() + exponent) + '.' + digits.right(-exponent);
    } else {
        const qint64 zeros = -exponent - digits.size();
        if (zeros > kMostZeros)
            return std::nullopt;
        out += "0." + QByteArray(zeros, '0') + digits;
    }
    return QString::fromLatin1(out);
}

QString jsonField(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? numberText(v) : v.toString();
}

qint64 unusedTime(const DevState& s, const QString& statement, QVariantList values, qint64 wanted, int step)
{
    values.append(wanted);
    while (Sql::scalar(s, statement, values).isValid())
        values.last() = (wanted += step);
    return wanted;
}

QJsonObject jsonObject(const QString& text) { return text.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(text.toUtf8()).object(); }

QJsonArray jsonArray(const QString& text) { return text.isEmpty() ? QJsonArray() : QJsonDocument::fromJson(text.toUtf8()).array(); }

DevDatabase::DevDatabase(const QString& file, DevState& state, bool reset)
    : m_file(file)
{
    static std::atomic<int> serial{0};
    m_prefix = QStringLiteral("zvdev-%1-").arg(++serial);
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (reset) {
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(file + suffix);
    }
    state.db = this;
    const int version = Sql::scalar(state, QStringLiteral("PRAGMA user_version")).toInt();
    if (version != layoutVersion()) {
        if (version != 0)
            qWarning("zarvo-devserver: %s has another layout (version %d); it is made anew from the demo data", qUtf8Printable(file), version);
        createAndSeed(state);
    }
}

DevDatabase::~DevDatabase()
{
    std::lock_guard lock(m_mutex);
    // Each connection belongs to the thread that opened it; removing it (which closes it) is the
    // one thing another thread may do with it.
    for (const QString& name : m_connections)
        QSqlDatabase::removeDatabase(name);
}

QSqlDatabase DevDatabase::connection() const
{
    // A thread's connections, by database. Kept with the thread rather than by its id: a thread
    // that ended may hand its id to a new one, which must not reach the old one's connection.
    thread_local std::map<QString, QString> mine;
    if (auto it = mine.find(m_prefix); it != mine.end())
        return QSqlDatabase::database(it->second, false);
    static std::atomic<int> serial{0};
    const QString name = m_prefix + QString::number(++serial);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(m_file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        throw DevDbError("cannot open " + m_file.toStdString() + ": " + describe(db.lastError()).toStdString());
    QSqlQuery pragmas(db);
    // WAL lets a reader on one thread go on while another writes; NORMAL still survives a crash
    // of the server (only a power cut may lose the last transactions).
    for (const char* p : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON"})
        pragmas.exec(QLatin1String(p));
    mine[m_prefix] = name;
    std::lock_guard lock(m_mutex);
    m_connections.push_back(name);
    return db;
}

namespace {

// The databases whose connection on this thread is inside a transaction, by connection prefix:
// each thread has its own connection, so one thread's open transaction says nothing of another's.
std::set<QString>& openTransactions()
{
    thread_local std::set<QString> open;
    return open;
}

} // namespace

bool DevDatabase::inTransaction() const { return openTransactions().count(m_prefix) > 0; }

qint64 DevDatabase::changes() const
{
    QSqlQuery q(connection());
    if (!q.exec(QStringLiteral("SELECT total_changes()")) || !q.next())
        throw DevDbError("cannot count the changes: " + describe(q.lastError()).toStdString());
    return q.value(0).toLongLong();
}

void DevDatabase::begin()
{
    if (!connection().transaction())
        throw DevDbError("cannot begin a transaction: " + describe(connection().lastError()).toStdString());
    openTransactions().insert(m_prefix);
}

void DevDatabase::commit()
{
    openTransactions().erase(m_prefix);
    QSqlDatabase db = connection();
    if (!db.commit()) {
        const std::string why = describe(db.lastError()).toStdString();
        db.rollback();
        throw DevDbError("cannot commit: " + why);
    }
}

void DevDatabase::rollback()
{
    openTransactions().erase(m_prefix);
    connection().rollback();
}

qint64 DevDatabase::nextId(const QString& counter, qint64 first)
{
    QSqlQuery q(connection());
    q.prepare(QStringLiteral("INSERT INTO counters(name, value) VALUES(?, ?) ON CONFLICT(name) DO UPDATE SET value = value + 1 RETURNING value"));
    q.addBindValue(counter);
    q.addBindValue(first);
    if (!q.exec() || !q.next())
        throw DevDbError("counter " + counter.toStdString() + ": " + describe(q.lastError()).toStdString());
    return q.value(0).toLongLong();
}

void DevDatabase::createAndSeed(DevState& state)
{
    auto& list = schemas();
    std::stable_sort(list.begin(), list.end(), [](const SchemaEntry& a, const SchemaEntry& b) { return a.order < b.order; });
    QSqlDatabase db = connection();
    // Every table goes, so that a layout of another version leaves nothing behind.
    QStringList tables = db.tables();
    Sql::run(state, QStringLiteral("PRAGMA foreign_keys=OFF"));
    for (const QString& t : tables)
        if (!t.startsWith(QLatin1String("sqlite_")))  // SQLite's own go with the tables they serve
            Sql::run(state, QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(QString(t).replace(u'"', QStringLiteral("\"\""))));
    Sql::run(state, QStringLiteral("PRAGMA foreign_keys=ON"));
    begin();
    try {
        Sql::run(state, QStringLiteral("CREATE TABLE counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL)"));
        for (const SchemaEntry& e : list)
            e.create(state);
        for (const SchemaEntry& e : list)
            e.seed(state);
        Sql::run(state, QStringLiteral("PRAGMA user_version=%1").arg(layoutVersion()));
        commit();
    } catch (...) {
        rollback();
        throw;
    }
}

Sql::Sql(const DevState& s, const QString& statement)
    : m_query(s.db->connection())
    , m_statement(statement)
{
    if (!m_query.prepare(statement))
        throw DevDbError("cannot prepare \"" + statement.toStdString() + "\": " + describe(m_query.lastError()).toStdString());
}

Sql& Sql::bind(const QVariant& value)
{
    // A null text would be stored as NULL; the tables keep texts, empty or not.
    m_query.addBindValue(value.typeId() == QMetaType::QString && value.toString().isNull() ? QVariant(QStringLiteral("")) : value);
    return *this;
}

Sql& Sql::bindJson(const QJsonValue& value) { return bind(jsonText(value)); }

Sql& Sql::exec()
{
    if (!m_query.exec())
        throw DevDbError("\"" + m_statement.toStdString() + "\": " + describe(m_query.lastError()).toStdString());
    m_ran = true;
    return *this;
}

bool Sql::next()
{
    if (!m_ran)
        exec();
    return m_query.next();
}

QString Sql::text(int column) const
{
    const QVariant v = m_query.value(column);
    return v.isNull() ? QStringLiteral("") : v.toString();
}

QJsonObject Sql::object(int column) const { return jsonObject(text(column)); }

QJsonArray Sql::array(int column) const { return jsonArray(text(column)); }

QVariant Sql::scalar(const DevState& s, const QString& statement, const QVariantList& values, const QVariant& fallback)
{
    Sql q(s, statement);
    for (const QVariant& v : values)
        q.bind(v);
    return q.next() ? q.value(0) : fallback;
}

int Sql::run(const DevState& s, const QString& statement, const QVariantList& values)
{
    Sql q(s, statement);
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
    return q.affected();
}

} // namespace dev
