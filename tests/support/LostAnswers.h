#pragma once
// The ways a user tries a change again after its answer was lost on the way back (the school
// made it): each must leave one record at the school, and the screen must say what it holds.
#include "DevServer.h"
#include "Dispatch.h"
#include "ShellSupport.h"
#include "TestSupport.h"
#include "UnreliableNetwork.h"
#include "Keychain.h"
#include "ZVCoreData.h"
#include "ZVPredicate.h"
#include "ZVUnsettledChange.h"

#include <QFile>
#include <QSqlDatabase>
#include <QStringList>
#include <QSqlQuery>
#include <utility>

namespace zvtest {

enum class LostRetry {
    Same,             // the same change, at once
    Changed,          // after changing what the screen shows
    AfterWindow,      // twenty minutes later: the envelope is out of date at the school and on the phone
    SchoolKeepsNone,  // the same change, to a school that keeps no answers and applies a repeat again
};

inline const std::pair<const char*, LostRetry> kRetries[] = {
    {"same retry", LostRetry::Same},
    {"changed retry", LostRetry::Changed},
    {"retry after the window", LostRetry::AfterWindow},
    {"school keeps no answers", LostRetry::SchoolKeepsNone},
};

// What the case needs of the school before the first send.
inline void beforeFirstSend(dev::DevServer& server, LostRetry retry)
{
    server.setKeepsAnswers(retry != LostRetry::SchoolKeepsNone);
}

// What the case needs of time between the lost answer and the retry. The change of the screen,
// for LostRetry::Changed, is the test's own.
inline void beforeRetry(dev::DevServer& server, LostRetry retry)
{
    if (retry == LostRetry::AfterWindow)
        moveClocksAhead(server, 20 * 60 * 1000);
}

// The app's database, opened as the app opens it at start: what the app knows of a lost change is
// kept there, so that a restart (restartApp) finds it.
inline bool openAppDatabase()
{
    return ZVCoreData::instance().setupEnvModel(QStringLiteral("Zarvo"), QStringLiteral("Zarvo.xcdatamodeld"));
}

// From now on the app's own connection to its database refuses every write, as SQLite does when
// the file cannot be written (or, with `refuse` false, takes them again). True when it was set.
inline bool refuseAppDatabaseWrites(bool refuse)
{
    QSqlQuery q(QSqlDatabase::database(ZVCoreData::instance().mainObjectContext().connectionName(), false));
    return q.exec(QStringLiteral("PRAGMA query_only = %1").arg(refuse ? 1 : 0));
}

// Whether the keychain's file holds the text anywhere (the tests' keychain is a file): a secret
// left there under whatever name.
inline bool keychainFileHolds(const QString& text)
{
    QFile f(platform::Keychain::shared().filePath());
    return f.open(QIODevice::ReadOnly) && f.readAll().contains(text.toUtf8());
}

// The users the app's database keeps unsettled changes of, a row each (empty: no account's).
inline QStringList unsettledRowOwners()
{
    QStringList users;
    for (const auto& row : ZVUnsettledChange::fetch(ZVPredicate()))
        users << row->userId();
    return users;
}

// The app's database open for a test's scope, and closed once what is on its way has come back,
// however the test ends.
class AppDatabase {
public:
    AppDatabase() : m_open(openAppDatabase()) { }
    ~AppDatabase()
    {
        platform::dispatch::waitForGlobal();
        processEvents();
        ZVCoreData::instance().close();
    }
    AppDatabase(const AppDatabase&) = delete;
    AppDatabase& operator=(const AppDatabase&) = delete;
    bool isOpen() const { return m_open; }

private:
    bool m_open;
};

// The app closed and started again on the same phone, the account signing in anew (another
// token): the database, settings and keychain are kept, nothing the process held in memory is.
// The test drops its screens first.
inline bool restartApp(const QString& account) { return shelltest::restartApp(account); }

} // namespace zvtest
