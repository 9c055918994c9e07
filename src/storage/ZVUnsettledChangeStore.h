#pragma once
#include "ZVUnsettledStore.h"

// The app's database as the store of unsettled changes: ZVCoreData installs it while its store
// is open. Writes are saved at once, so that a change is on disk before the user is told
// "可放心重试".
class ZVUnsettledChangeStore : public ZVUnsettledStore {
public:
    static ZVUnsettledChangeStore& shared();

    QList<Row> rows(Book book, const QString& user) override;
    void put(Book book, const QString& user, const Row& row) override;
    void remove(Book book, const QString& user, const QString& name) override;
    void removeAll(Book book) override;
};
