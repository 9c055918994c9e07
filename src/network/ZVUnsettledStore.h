#pragma once
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Where what the app knows of changes whose answer never came outlives the process: the app's own
// database, while it is open. A user told "可放心重试" may close the app before trying again, and
// the next start must still ask the school before sending the same thing. The storage layer
// installs it when the database opens (the network layer cannot know the database); until then,
// and in programs without one, the books are kept in memory only.
//
// Rows belong to the user who was signed in when their request went (none: no account's) and are
// read back for that user only, after a sign-out and the same user's next sign-in too; a sign-out
// forgets every secret they hold. No row holds a token: a request's token is kept by the keychain
// (ZVCommonVariable::keepRequestToken).
class ZVUnsettledStore {
public:
    enum class Book { LostChanges, UnansweredRequests };
    struct Row {
        QString name;      // the draft of a lost change, or the identity of a request
        QString path;      // a request's path
        QJsonObject keys;  // what was sent, the token left out
        qint64 time = 0;   // a lost change's first send, or a request's envelope time
        bool withToken = false;  // a request that carried the signed-in user's token
    };

    virtual ~ZVUnsettledStore() = default;
    virtual QList<Row> rows(Book book, const QString& user) = 0;
    // The users the book has rows of.
    virtual QStringList users(Book book) = 0;
    // Writes the row of that name, in place of any earlier one. False when it is not on disk: the
    // phone's storage is full, or the database file cannot be written.
    virtual bool put(Book book, const QString& user, const Row& row) = 0;
    virtual bool remove(Book book, const QString& user, const QString& name) = 0;
    virtual void removeAll(Book book) = 0;
    // Every secret kept beside the book's rows goes; the rows stay (a sign-out).
    virtual void forgetSecrets(Book book) = 0;

    // The keys of a change that hold a secret, as the school names them: a password, which the
    // school can be asked about only by using it, and a code sent by SMS, used once and never
    // asked with (what its change made is asked about by the record it made).
    static const QStringList& passwordKeys();
    static const QStringList& codeKeys();

    // The store in use (none while the app's database is not open). Install and uninstall may come
    // from any thread; the books use it on the main thread only.
    static void install(ZVUnsettledStore* store);
    static void uninstall(ZVUnsettledStore* store);
    static ZVUnsettledStore* installed();
    // The app's database could not be opened: what the books learn now is kept in memory only, and
    // a restart would not know it. Cleared by the next install or uninstall (a program that closes
    // its database on purpose keeps its books in memory, as one that never opened one).
    static void unavailable();
    static bool isUnavailable();
    // Changes with every install and uninstall, so that a book reads its rows again.
    static quint64 generation();
    // Whose the books are now: the sender of the request whose answer is being handled (Owner),
    // else the signed-in user; empty while no one is signed in, so that what the sign-in screen
    // and the screens it opens send (a password recovery, which belongs to the number it
    // recovers) is no account's, never that of the account signed in last.
    static QString currentUser();
    // Whether currentUser() is the one signed in now (or no one, while no one is): not so for an
    // answer that came after its sender signed out, or after another account signed in.
    static bool ownerSignedIn();
    // While it lives, the books are `owner`'s: the sender of a request while its answer is
    // handled, so that a late answer is still its sender's, after a sign-out too; no one's, to
    // let go what no one signed in kept. A sign-in or sign-out made meanwhile (by the answer
    // itself) gives the books to whoever is signed in then. Main thread only, as the books.
    class Owner {
    public:
        explicit Owner(const QString& owner);
        ~Owner();
        Owner(const Owner&) = delete;
        Owner& operator=(const Owner&) = delete;
    };

    // Whether every entry the books hold for the signed-in user is where a restart finds it. An
    // entry that could not be written is kept in memory and written again with the book's next
    // write; until then a screen must not tell the user that a try after a restart is safe.
    static bool keepsEverything();
    // A book's entry is on disk (kept) or held in memory only.
    static void noteKept(Book book, const QString& user, const QString& name, bool kept);
    // A keeper of lost changes outside the books (the notice outbox, whose entries are rows of a
    // table of their own) answers for them: whether the user has one held in memory only. Asked
    // on the main thread, as the books are.
    static void addKeeper(std::function<bool(const QString& user)> holdsUnkept);
    // Every entry of the book, of every user, is gone (a sign-out; tests).
    static void forgetUnkept(Book book);
};
