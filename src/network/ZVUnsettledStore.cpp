/*
 * Holds the process-wide state behind ZVUnsettledStore: the installed store, a generation counter
 * that books compare to know when to read their rows again, and a flag for a database that could
 * not open. These three are atomics because install and uninstall may come from any thread. Beside
 * them, main-thread-only lists track entries held in memory only, the outside keepers that answer
 * for their own entries, and a stack of Owner scopes. keepsEverything checks the first two lists
 * for the current user, and currentUser consults the owner stack.
 */
#include "ZVUnsettledStore.h"

#include "ZVCommonVariable.h"

#include <QSet>

#include <atomic>

namespace {

std::atomic<ZVUnsettledStore*> g_store{nullptr};
std::atomic<quint64> g_generation{1};
std::atomic<bool> g_unavailable{false};

// Entries held in memory only, as "<book>/<user>/<name>". Main thread only, as the books.
QSet<QString>& unkept()
{
    static QSet<QString> entries;
    return entries;
}

QList<std::function<bool(const QString&)>>& keepers()
{
    static QList<std::function<bool(const QString&)>> all;
    return all;
}

QString bookPrefix(ZVUnsettledStore::Book book) { return QString::number(int(book)) + u'/'; }

QString signedIn() { return ZVCommonVariable::sharedZVCommonVariable().signedInUserId(); }

// The owners in force, innermost last: each with who was signed in as it began.
struct Owned {
    QString owner;
    QString signedIn;
};
QList<Owned>& owners()
{
    static QList<Owned> all;
    return all;
}

} // namespace

void ZVUnsettledStore::install(ZVUnsettledStore* store)
{
    // An install clears the flag and bumps the generation, so each book reads its users' rows from
    // the new store again and first writes what memory learnt meanwhile.
    g_unavailable.store(false);
    g_store.store(store);
    ++g_generation;
}

void ZVUnsettledStore::uninstall(ZVUnsettledStore* store)
{
    g_unavailable.store(false);
    // The store is cleared only if it is still the one being uninstalled; if another store was
    // installed since, it stays and the generation is unchanged.
    ZVUnsettledStore* expected = store;
    if (g_store.compare_exchange_strong(expected, nullptr))
        ++g_generation;
}

void ZVUnsettledStore::unavailable()
{
    // With the flag raised, write() reports held entries as not written, so they stay unkept until
    // a store is installed.
    g_store.store(nullptr);
    g_unavailable.store(true);
    ++g_generation;
}

bool ZVUnsettledStore::isUnavailable() { return g_unavailable.load(); }

ZVUnsettledStore* ZVUnsettledStore::installed() { return g_store.load(); }

const QStringList& ZVUnsettledStore::passwordKeys()
{
    static const QStringList keys{QStringLiteral("password"), QStringLiteral("oldPassword"), QStringLiteral("newPassword")};
    return keys;
}

const QStringList& ZVUnsettledStore::codeKeys()
{
    static const QStringList keys{QStringLiteral("mobileCode")};
    return keys;
}

quint64 ZVUnsettledStore::generation() { return g_generation.load(); }

QString ZVUnsettledStore::currentUser()
{
    const QString now = signedIn();
    // An Owner applies only while the user signed in when it began is still signed in: with
    // Owner("a") begun under "b", a sign-out makes now "" and currentUser returns "".
    if (!owners().isEmpty() && owners().constLast().signedIn == now)
        return owners().constLast().owner;
    return now;
}

bool ZVUnsettledStore::ownerSignedIn() { return currentUser() == signedIn(); }

ZVUnsettledStore::Owner::Owner(const QString& owner) { owners().append({owner, signedIn()}); }

ZVUnsettledStore::Owner::~Owner() { owners().removeLast(); }

bool ZVUnsettledStore::keepsEverything()
{
    const QString user = currentUser();
    const QString mine = u'/' + user + u'/';
    for (const QString& entry : std::as_const(unkept())) {
        // Entries are "<book>/<user>/<name>"; from the first slash "1/u7/d3" leaves "/u7/d3",
        // which matches "/u7/" in either book.
        if (entry.mid(entry.indexOf(u'/')).startsWith(mine))
            return false;
    }
    for (const auto& holdsUnkept : std::as_const(keepers())) {
        if (holdsUnkept(user))
            return false;
    }
    return true;
}

void ZVUnsettledStore::addKeeper(std::function<bool(const QString& user)> holdsUnkept)
{
    keepers().append(std::move(holdsUnkept));
}

void ZVUnsettledStore::noteKept(Book book, const QString& user, const QString& name, bool kept)
{
    const QString entry = bookPrefix(book) + user + u'/' + name;
    if (kept)
        unkept().remove(entry);
    else
        unkept().insert(entry);
}

void ZVUnsettledStore::forgetUnkept(Book book)
{
    const QString prefix = bookPrefix(book);
    // Only this book's prefix, "0/" or "1/", is dropped; the other book's entries stay.
    unkept().removeIf([&prefix](const QString& entry) { return entry.startsWith(prefix); });
}
