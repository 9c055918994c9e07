#pragma once
#include "ZVUnsettledStore.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QString>

#include <optional>

// One book of unsettled changes: the signed-in user's entries by name, in memory, written through
// to the installed store and read back from it whenever another store is installed (the app's
// database opened at start) or another user signs in. Entries made while no store was installed
// are written to the store once one is; entries the store could not take are written again with
// the book's next write. Main thread only.
//
// Entry provides `static Entry fromRow(const ZVUnsettledStore::Row&)` and
// `ZVUnsettledStore::Row toRow(const QString& name) const`.
template <class Entry>
class ZVUnsettledBook {
public:
    explicit ZVUnsettledBook(ZVUnsettledStore::Book kind) : m_kind(kind) { }

    // The signed-in user's entries. Changes go through put and remove, so that the store follows.
    const QHash<QString, Entry>& entries() { return mine(); }

    void put(const QString& name, const Entry& entry)
    {
        mine().insert(name, entry);
        // Once the store takes a write again, what it could not take before goes too.
        if (write(name))
            writeUnkept(name);
    }

    void remove(const QString& name)
    {
        if (mine().remove(name) == 0)
            return;
        // Once the store takes a write again, what it could not take before goes too.
        if (write(name))
            writeUnkept(name);
    }

    // Every user's entries, here and in the store, each handed to `revise`: what it gives back
    // replaces the entry, and an entry it gives nothing for goes (a sign-out).
    template <class Revise>
    void reviseAll(Revise revise)
    {
        QSet<QString> users(m_byUser.keyBegin(), m_byUser.keyEnd());
        if (ZVUnsettledStore* store = ZVUnsettledStore::installed()) {
            const QStringList stored = store->users(m_kind);
            users.unite(QSet<QString>(stored.begin(), stored.end()));
        }
        const QString signedIn = ZVUnsettledStore::currentUser();
        for (const QString& user : std::as_const(users)) {
            m_user = user;
            const QHash<QString, Entry> entries = of(user);
            for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
                if (const std::optional<Entry> revised = revise(it.value()))
                    m_byUser[user].insert(it.key(), *revised);
                else
                    m_byUser[user].remove(it.key());
                write(it.key());
            }
        }
        m_user = signedIn;
    }

    // Every entry of every user, here and in the store (tests; a sign-out, for the requests).
    void clear()
    {
        forgetInMemory();
        if (ZVUnsettledStore* store = ZVUnsettledStore::installed())
            store->removeAll(m_kind);
    }

    // What the process holds, as a new process would start (tests of a restart).
    void forgetInMemory()
    {
        m_byUser.clear();
        m_read.clear();
        m_unkept.clear();
        ZVUnsettledStore::forgetUnkept(m_kind);
    }

private:
    QHash<QString, Entry>& mine()
    {
        m_user = ZVUnsettledStore::currentUser();
        return of(m_user);
    }

    // The user's entries, read from the store in use the first time they are asked for. The user
    // is m_user, whom the writes go for.
    QHash<QString, Entry>& of(const QString& user)
    {
        const quint64 generation = ZVUnsettledStore::generation();
        if (generation != m_generation) {
            m_generation = generation;
            m_read.clear();
        }
        QHash<QString, Entry>& entries = m_byUser[user];
        if (!m_read.contains(user)) {
            m_read.insert(user);
            // What this process learnt while no store was in use, or before this one was, is
            // newer than what an earlier run wrote; with the database found not to open, it is
            // what only memory holds.
            ZVUnsettledStore* store = ZVUnsettledStore::installed();
            if (store || ZVUnsettledStore::isUnavailable()) {
                for (auto it = entries.cbegin(); it != entries.cend(); ++it)
                    write(it.key());
            }
            if (store) {
                for (const ZVUnsettledStore::Row& row : store->rows(m_kind, user)) {
                    if (!entries.contains(row.name))
                        entries.insert(row.name, Entry::fromRow(row));
                }
            }
        }
        return entries;
    }

    // Brings the store in line with memory for the entry of that name: written, or removed. What
    // cannot be written now (a full storage, a database that cannot be written or opened) stays in
    // memory and is tried again with the next write.
    bool write(const QString& name)
    {
        const QHash<QString, Entry>& entries = m_byUser[m_user];
        const auto it = entries.constFind(name);
        const bool held = it != entries.constEnd();
        bool written = !held || !ZVUnsettledStore::isUnavailable();
        if (ZVUnsettledStore* store = ZVUnsettledStore::installed())
            written = held ? store->put(m_kind, m_user, it.value().toRow(name)) : store->remove(m_kind, m_user, name);
        if (written)
            m_unkept[m_user].remove(name);
        else
            m_unkept[m_user].insert(name);
        // A row left on disk after its entry went costs a question to the school on the next
        // start, never a second change: only an entry missing from disk is unsafe.
        ZVUnsettledStore::noteKept(m_kind, m_user, name, written || !held);
        return written;
    }

    void writeUnkept(const QString& written)
    {
        if (!ZVUnsettledStore::installed())
            return;
        const QSet<QString> unkept = m_unkept.value(m_user);
        for (const QString& name : unkept) {
            if (name != written)
                write(name);
        }
    }

    ZVUnsettledStore::Book m_kind;
    quint64 m_generation = 0;
    QString m_user;
    QHash<QString, QHash<QString, Entry>> m_byUser;
    QSet<QString> m_read;  // users whose rows have been read from the store in use
    QHash<QString, QSet<QString>> m_unkept;  // by user: names whose store row is not as memory holds it
};
