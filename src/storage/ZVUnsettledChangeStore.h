#pragma once
#include "ZVUnsettledStore.h"

// The app's database as the store of unsettled changes: ZVCoreData installs it while its store
// is open. Writes are saved at once, so that a change is on disk before the user is told
// "可放心重试", and a write the database refuses (a full storage, a file that cannot be written)
// is told to the book, which keeps the change in memory and the user is told plainly.
//
// What a change carries that is a secret (a password, a code sent by SMS) never reaches the
// database: the keychain keeps it beside the row, and it is put back as the row is read.
class ZVUnsettledChangeStore : public ZVUnsettledStore {
public:
    static ZVUnsettledChangeStore& shared();

    QList<Row> rows(Book book, const QString& user) override;
    QStringList users(Book book) override;
    bool put(Book book, const QString& user, const Row& row) override;
    bool remove(Book book, const QString& user, const QString& name) override;
    void removeAll(Book book) override;
    void forgetSecrets(Book book) override;
};
