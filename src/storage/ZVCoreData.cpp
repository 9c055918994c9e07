/*
 * Opens and keeps the one SQLite store that holds every entity of the model, and hands out
 * contexts onto it. setupEnvModel checks the file name, openStore checks the file's header before
 * SQLite touches it, opens it through a context and lets bringUpToDate run migration steps, create
 * missing tables and add missing columns in one transaction. The resulting path or error and a
 * generation counter sit under one mutex. The main context is rebuilt whenever the generation has
 * moved, and background work whose generation moved while it ran is told the store was closed;
 * close clears the path and bumps the generation.
 */
#include "ZVCoreData.h"
#include "Dispatch.h"
#include "Sandbox.h"
#include "ZVEnglishWord.h"
#include "ZVUnsettledChange.h"
#include "ZVUnsettledChangeStore.h"
#include "ZVNotificaModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Changes of layout that cannot be derived from the model (renames, moved data), applied in
// order to stores whose version is lower. Added tables and attributes need no step: they are
// added to any store that lacks them when it opens.
struct Migration {
    // A step runs only on stores whose user_version is lower than this number.
    int version;
    QStringList statements;
};
const QList<Migration>& migrations()
{
    static const QList<Migration> steps{
        {1, {}},  // the first layout: one table per entity, as the model describes it
    };
    return steps;
}

ZVCoreDataError sqlError(const QSqlError& e, ZVCoreDataError::Kind kind = ZVCoreDataError::SQL)
{
    return {kind, e.text()};
}

// Rejects anything that could name a place outside the documents folder or the folder itself: the
// empty text, ".", ".." or any slash or backslash; "../x.sqlite" fails on its slash,
// "words.sqlite" passes.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// Reads the store's user_version, then inside one transaction runs each migration step newer than
// it, creates each model table that has no columns yet and adds each attribute column a table
// lacks. Any failed statement rolls the whole transaction back, so the layout is either fully
// updated or unchanged. Example: a version-1 store whose ZVEnglishWord table lacks "score" gets a
// single ALTER TABLE ADD COLUMN and keeps version 1.
ZVCoreDataError bringUpToDate(QSqlDatabase db)
{
    QSqlQuery query(db);
    // The first read of a file that is not a database fails here.
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return sqlError(query.lastError(), ZVCoreDataError::NotADatabase);
    // A new, empty SQLite file reports 0, so every step numbered 1 or higher runs on it.
    const int version = query.value(0).toInt();
    // Releases the finished read so the same query object can run the statements that follow.
    query.finish();

    if (!db.transaction())
        return sqlError(db.lastError(), ZVCoreDataError::NotADatabase);
    // Rolls back before returning, so the caller gets the refused statement's error and the store
    // keeps its earlier layout.
    auto fail = [&](const QSqlError& e) {
        const ZVCoreDataError error = sqlError(e);
        db.rollback();
        return error;
    };

    for (const Migration& step : migrations()) {
        if (step.version <= version)
            continue;
        for (const QString& statement : step.statements)
            if (!query.exec(statement))
                return fail(query.lastError());
    }

    for (const zvdb::EntityDescription* entity : ZVCoreData::managedObjectModel()) {
        const QString table = zvdb::quoteIdentifier(entity->name());
        QSet<QString> existing;
        // table_info yields one row per column with the column name in field 1; a table that does
        // not exist yields no rows, which is how a missing table is detected below.
        if (!query.exec(QLatin1String("PRAGMA table_info(") + table + QLatin1Char(')')))
            return fail(query.lastError());
        while (query.next())
            existing.insert(query.value(1).toString());
        query.finish();

        if (existing.isEmpty()) {
            // A new table gets the shared primary-key column as an auto-increment integer ahead of
            // the model's attributes.
            QStringList columns{zvdb::quoteIdentifier(zvdb::primaryKeyColumn())
                                + QLatin1String(" INTEGER PRIMARY KEY AUTOINCREMENT")};
            for (const auto& a : entity->attributes())
                columns.append(zvdb::quoteIdentifier(a.name) + QLatin1Char(' ') + a.sqlType());
            if (!query.exec(QLatin1String("CREATE TABLE ") + table + QLatin1String(" (")
                            + columns.join(QLatin1String(", ")) + QLatin1Char(')')))
                return fail(query.lastError());
            continue;
        }
        // Columns are only ever added here, never dropped or retyped, so a column the model no
        // longer lists stays in the table.
        for (const auto& a : entity->attributes()) {
            if (existing.contains(a.name))
                continue;
            if (!query.exec(QLatin1String("ALTER TABLE ") + table + QLatin1String(" ADD COLUMN ")
                            + zvdb::quoteIdentifier(a.name) + QLatin1Char(' ') + a.sqlType()))
                return fail(query.lastError());
        }
    }

    // A store written by a newer build keeps its version.
    if (version < ZVCoreData::kSchemaVersion
        && !query.exec(QStringLiteral("PRAGMA user_version = %1").arg(ZVCoreData::kSchemaVersion)))
        return fail(query.lastError());
    // A commit that fails is still rolled back through fail.
    if (!db.commit())
        return fail(db.lastError());
    return {};
}

} // namespace

// Allocated once and never deleted, so the instance stays reachable even while static objects are
// destroyed at exit.
ZVCoreData& ZVCoreData::instance()
{
    static ZVCoreData* shared = new ZVCoreData();
    return *shared;
}

const QList<const zvdb::EntityDescription*>& ZVCoreData::managedObjectModel()
{
    static const QList<const zvdb::EntityDescription*> model{
        &ZVNotificaModel::entityDescription(),
        &ZVEnglishWord::entityDescription(),
        &ZVUnsettledChange::entityDescription(),
    };
    return model;
}

QString ZVCoreData::applicationDocumentsDirectory() { return platform::Sandbox::documentsPath(); }

// The names are recorded first, and the store is opened outside the lock so other threads can read
// the current state meanwhile. The generation is bumped on success and on failure alike, so the
// main context and pending background results made for an earlier store are dropped. The path is
// kept only without an error, and that is what isAvailable reads.
bool ZVCoreData::setupEnvModel(const QString& modelName, const QString& dbFile)
{
    {
        QMutexLocker lock(&m_mutex);
        m_modelName = modelName;
        m_dbFileName = dbFile;
    }
    ZVCoreDataError error;
    QString path;
    if (!isPlainFileName(dbFile)) {
        error = {ZVCoreDataError::StoreUnavailable, QStringLiteral("the store name is not a file name")};
    } else {
        path = QDir(applicationDocumentsDirectory()).filePath(dbFile);
        openStore(path, &error);
    }

    {
        QMutexLocker lock(&m_mutex);
        ++m_generation;
        m_storeError = error;
        m_storePath = error ? QString() : path;
    }
    // What the app knows of changes whose answer never came lives here from now on; without the
    // database, in memory only, which screens must not let the user trust across a restart.
    if (error)
        ZVUnsettledStore::unavailable();
    else
        ZVUnsettledStore::install(&ZVUnsettledChangeStore::shared());
    return !error;
}

// An existing path must be a regular file whose first 16 bytes are the SQLite header; an empty
// file passes, since SQLite treats it as a new database. Only then is the file opened and its
// layout brought up to date on that context's connection.
bool ZVCoreData::openStore(const QString& path, ZVCoreDataError* error)
{
    const QFileInfo info(path);
    if (info.exists()) {
        if (!info.isFile()) {
            *error = {ZVCoreDataError::StoreUnavailable, QStringLiteral("the store path is not a file")};
            return false;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = {ZVCoreDataError::StoreUnavailable, file.errorString()};
            return false;
        }
        // Checked before SQLite touches the file, so that nothing is ever written into a file
        // that belongs to something else.
        static const QByteArray header("SQLite format 3\0", 16);
        if (info.size() > 0 && file.read(header.size()) != header) {
            *error = {ZVCoreDataError::NotADatabase, QStringLiteral("the store file is not a database")};
            return false;
        }
    }
    // A temporary context just for opening and updating; it and its connection are gone when
    // openStore returns.
    ZVObjectContext context(ZVObjectContext::PrivateQueue, 0);
    if ((*error = context.open(path)))
        return false;
    *error = bringUpToDate(QSqlDatabase::database(context.connectionName(), false));
    return !*error;
}

QString ZVCoreData::modelName() const
{
    QMutexLocker lock(&m_mutex);
    return m_modelName;
}

QString ZVCoreData::dbFileName() const
{
    QMutexLocker lock(&m_mutex);
    return m_dbFileName;
}

bool ZVCoreData::isAvailable() const
{
    QMutexLocker lock(&m_mutex);
    return !m_storePath.isEmpty();
}

ZVCoreDataError ZVCoreData::storeError() const
{
    QMutexLocker lock(&m_mutex);
    return m_storeError;
}

QString ZVCoreData::storePath() const
{
    QMutexLocker lock(&m_mutex);
    return m_storePath;
}

quint64 ZVCoreData::currentGeneration() const
{
    QMutexLocker lock(&m_mutex);
    return m_generation;
}

// Path and generation are copied under the lock and compared outside it. A context from an older
// generation is replaced, so after setupEnvModel or close the next call gets one on the current
// store, or an unopened one when the path is empty.
ZVObjectContext& ZVCoreData::mainObjectContext()
{
    Q_ASSERT(platform::dispatch::isMainThread());
    QString path;
    quint64 generation = 0;
    {
        QMutexLocker lock(&m_mutex);
        path = m_storePath;
        generation = m_generation;
    }
    if (!m_main || m_main->generation() != generation) {
        m_main = std::make_unique<ZVObjectContext>(ZVObjectContext::MainQueue, generation);
        if (!path.isEmpty())
            m_main->open(path);
    }
    return *m_main;
}

// When no store is available the context comes back unopened; callers test isOpen, as
// performInBackground does.
std::unique_ptr<ZVObjectContext> ZVCoreData::createPrivateObjectContext()
{
    auto context = std::make_unique<ZVObjectContext>(ZVObjectContext::PrivateQueue, currentGeneration());
    const QString path = storePath();
    if (!path.isEmpty())
        context->open(path);
    return context;
}

// With nothing to save it returns success at once and never calls completion. Otherwise the save's
// error, or the stored reason when the main context never opened, is returned now and also handed
// to completion later on the main queue.
ZVCoreDataError ZVCoreData::save(std::function<void(const ZVCoreDataError&)> completion)
{
    ZVObjectContext& context = mainObjectContext();
    if (!context.hasChanges())
        return {};
    ZVCoreDataError error = context.isOpen() ? context.save() : storeError();
    if (completion)
        platform::dispatch::main([completion = std::move(completion), error] { completion(error); });
    return error;
}

// The generation is taken on the calling thread; if setupEnvModel or close bumps it before done
// runs, done gets the closed-store error instead of objects, so rows read from an earlier store
// never become main-context objects.
void ZVCoreData::performInBackground(Work work, WorkDone done)
{
    const quint64 generation = currentGeneration();
    platform::dispatch::global([this, work = std::move(work), done = std::move(done), generation]() mutable {
        WorkResult result;
        {
            // The inner scope destroys the private context and its connection on the background
            // thread, before the result is posted.
            std::unique_ptr<ZVObjectContext> context = createPrivateObjectContext();
            if (context->isOpen())
                result = work(*context);
            else
                result = storeError();
        }
        platform::dispatch::main([this, result = std::move(result), done = std::move(done), generation] {
            if (!done)
                return;
            if (currentGeneration() != generation) {
                done({}, {ZVCoreDataError::StoreUnavailable, QStringLiteral("the store was closed")});
                return;
            }
            if (const auto* error = std::get_if<ZVCoreDataError>(&result)) {
                done({}, *error);
                return;
            }
            if (const auto* rows = std::get_if<QList<ZVObjectSnapshot>>(&result)) {
                // Snapshots become main-context objects only here, on the main thread that owns
                // that context.
                done(mainObjectContext().objectsWithSnapshots(*rows), {});
                return;
            }
            done({}, {});
        });
    });
}

// The main context is dropped first, discarding its unsaved changes; the generation bump then
// makes pending background results report a closed store.
void ZVCoreData::close()
{
    Q_ASSERT(platform::dispatch::isMainThread());
    m_main.reset();
    ZVUnsettledStore::uninstall(&ZVUnsettledChangeStore::shared());
    QMutexLocker lock(&m_mutex);
    ++m_generation;
    m_storePath.clear();
    m_storeError = {ZVCoreDataError::StoreUnavailable, QStringLiteral("the store is closed")};
}
