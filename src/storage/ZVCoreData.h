#pragma once
// The local database: one SQLite file in the documents folder holding every entity of the
// model. Set up once at launch (from any thread); afterwards the entity classes reach it
// through their helper operations. The main object context belongs to the main thread;
// background work runs on private contexts, each with its own connection, and hands its
// results back to the main thread.
#include "ZVCoreDataError.h"
#include "ZVObjectContext.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <functional>
#include <memory>
#include <variant>

class ZVCoreData {
public:
    // The layout this build writes. Older stores are brought up to it when they open.
    static constexpr int kSchemaVersion = 1;

    static ZVCoreData& instance();

    // Opens the store file dbFile in the documents folder, creating it or bringing an older
    // layout up to date. A file that is not a database (or cannot be read or updated) is left
    // as it is and reported: false, with the reason in storeError(), and every later operation
    // fails softly (fetches give nothing, saves give the error).
    bool setupEnvModel(const QString& modelName, const QString& dbFile);
    QString modelName() const;
    QString dbFileName() const;
    bool isAvailable() const;
    ZVCoreDataError storeError() const;
    QString storePath() const;

    // Main thread only.
    ZVObjectContext& mainObjectContext();
    // A context with its own connection, for use on the calling thread only.
    std::unique_ptr<ZVObjectContext> createPrivateObjectContext();

    // See NSManagedObject::save.
    ZVCoreDataError save(std::function<void(const ZVCoreDataError&)> completion);

    // What a piece of background work hands back: nothing, an error, or rows that become
    // main-context objects.
    using WorkResult = std::variant<std::monostate, ZVCoreDataError, QList<ZVObjectSnapshot>>;
    using Work = std::function<WorkResult(ZVObjectContext& context)>;
    using WorkDone = std::function<void(QList<std::shared_ptr<NSManagedObject>> objects, const ZVCoreDataError& error)>;
    // Runs work on a global background thread with a new private context, then calls done on
    // the main thread, always later than this call and exactly once.
    void performInBackground(Work work, WorkDone done);

    static QString applicationDocumentsDirectory();
    // Every entity of the model.
    static const QList<const zvdb::EntityDescription*>& managedObjectModel();

    // Closes the store; unsaved changes of the main context are dropped. Main thread only.
    void close();

private:
    ZVCoreData() = default;
    bool openStore(const QString& path, ZVCoreDataError* error);
    quint64 currentGeneration() const;

    mutable QMutex m_mutex;
    QString m_modelName;
    QString m_dbFileName;
    QString m_storePath;  // empty while the store is unavailable
    ZVCoreDataError m_storeError{ZVCoreDataError::StoreUnavailable, QStringLiteral("the store is not set up")};
    quint64 m_generation = 1;
    std::unique_ptr<ZVObjectContext> m_main;  // main thread only
};
