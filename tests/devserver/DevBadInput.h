#pragma once
// A table test of bad input for open-API paths of the local server. Given a path, the keys of a
// good request and the account to sign in as, it sends the request with each required key
// missing, blank and of a wrong JSON type; each must be refused (state "0", or the path's own
// refusal) and leave every table of the school's database as it was. Then the good request is
// sent and must be accepted (and, for a writing path, must change the database), which shows
// that the refusals came from the bad key and not from a broken request. A second table sends
// well-formed requests that only the sender's rights decide (`RightsCase`).
#include "TestSupport.h"
#include "model/DevDatabase.h"
#include "model/DevSchoolStore.h"

#include "ZVBaseHTTPParam.h"
#include "ZVCommonVariable.h"
#include "ZVConfig.h"
#include "ZVHttpTool.h"
#include "ZVUserModel.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlRecord>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace zvtest {

// Every table's row count and a digest of all its rows, in a stable order.
using DatabaseSnapshot = std::map<QString, std::pair<qint64, QByteArray>>;

inline DatabaseSnapshot databaseSnapshot(dev::DevServer& server)
{
    DatabaseSnapshot out;
    server.withState([&](dev::DevState& s) {
        QStringList tables;
        dev::Sql names(s, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
        while (names.next())
            tables.append(names.text(0));
        for (const QString& table : tables) {
            // Each row digested alone and the digests sorted: the rows' order does not count.
            QList<QByteArray> rowDigests;
            QSqlQuery q(s.db->connection());
            if (!q.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table)))
                ADD_FAILURE() << "cannot read " << table.toStdString();
            while (q.next()) {
                QCryptographicHash row(QCryptographicHash::Md5);
                for (int i = 0; i < q.record().count(); ++i) {
                    row.addData(q.value(i).toString().toUtf8());
                    row.addData(QByteArrayView("\x1f", 1));
                }
                rowDigests.append(row.result());
            }
            std::sort(rowDigests.begin(), rowDigests.end());
            QCryptographicHash digest(QCryptographicHash::Md5);
            for (const QByteArray& d : rowDigests)
                digest.addData(d);
            const qint64 rows = rowDigests.size();
            out[table] = {rows, digest.result()};
        }
    });
    return out;
}

// Names the tables whose rows differ between two snapshots.
inline QStringList changedTables(const DatabaseSnapshot& before, const DatabaseSnapshot& after)
{
    QStringList out;
    for (const auto& [table, value] : after) {
        const auto it = before.find(table);
        if (it == before.end() || it->second != value)
            out.append(table);
    }
    for (const auto& [table, value] : before)
        if (!after.count(table))
            out.append(table);
    return out;
}

// A server of its own on a database file, which a later server opens again; the app's requests
// go to it from now on.
inline std::unique_ptr<dev::DevServer> openServerOn(const QString& file)
{
    ZVHttpTool::clearConnections();
    auto s = std::make_unique<dev::DevServer>(dev::defaultDataDir(), dev::DevServerOptions{file, false});
    EXPECT_TRUE(s->start(0));
    ZVConfig::setAllURLs(s->baseURL());
    return s;
}

// The students of a class, and the parents of students, as the school has them.
inline QStringList studentsOf(dev::DevServer& server, const QString& classId)
{
    QStringList out;
    server.withState([&](dev::DevState& s) {
        for (const dev::DevPerson& p : dev::DevSchoolStore(s).studentsOf(classId))
            out.append(p.userId);
    });
    return out;
}

inline QStringList parentsOf(dev::DevServer& server, const QStringList& students)
{
    QStringList out;
    server.withState([&](dev::DevState& s) {
        for (const QString& student : students)
            out.append(dev::DevSchoolStore(s).parentsOf(student));
    });
    return out;
}

// How a required key is spoilt.
enum class Spoil { Missing, Blank, WrongType };

inline const char* spoilName(Spoil how)
{
    return how == Spoil::Missing ? "missing" : how == Spoil::Blank ? "blank" : "wrong type";
}

// The key's value spoilt: blank keeps the JSON type (an empty text, list or object), a wrong
// type is one no reading of the key can take for its own (a list for text, text for a list).
inline std::optional<QJsonValue> spoilt(const QJsonValue& good, Spoil how)
{
    if (how == Spoil::Blank) {
        if (good.isString())
            return QJsonValue(QString());
        if (good.isArray())
            return QJsonValue(QJsonArray());
        if (good.isObject())
            return QJsonValue(QJsonObject());
        return std::nullopt;  // a number or a flag has no blank form
    }
    if (good.isString() || good.isDouble() || good.isBool())
        return QJsonValue(QJsonArray{good});
    return QJsonValue(QStringLiteral("x"));
}

// One path under test.
struct BadInputPath {
    QString path;
    QString account;         // the demo account to sign in as; empty: nobody (the path needs no sign-in)
    QJsonObject good;        // the keys of a good request; userId and token of the account are added unless given
    QStringList required;    // the keys the path cannot do without
    QStringList blankAllowed = {};  // required keys whose blank value is a good one (e.g. an empty answer list)
    bool writes = false;     // whether the good request changes the database
};

// A well-formed request that the server answers by who sends it: refused with its message (and
// nothing written), or, with a null message, accepted.
struct RightsCase {
    QString path;
    QString account;   // the demo account to sign in as; empty: the keys name their own user and token
    QJsonObject keys;  // userId and token of the account are added unless given
    QString message;   // the refusal's message; null: the request is accepted
};

// Whether an answer refuses: the open API's state "0", or the upload server's "Status" false.
inline bool isRefusal(const QJsonObject& answer)
{
    const QJsonValue state = answer.value(QStringLiteral("state"));
    if (!state.isUndefined())
        return state.toVariant().toString() == u"0";
    const QJsonValue status = answer.value(QStringLiteral("Status"));
    return !status.isUndefined() && !status.toVariant().toBool();
}

class BadInputTest : public ServerTest {
protected:
    // Posts exactly these keys in the signed envelope; the whole JSON answer (empty on a
    // transport failure, which the caller sees as no refusal and no acceptance).
    QJsonObject post(const QString& path, const QJsonObject& keys)
    {
        ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
        param.addDictionary(keys);
        QJsonObject answer;
        bool done = false;
        ZVHttpTool::postWithURL(
            path, param.fields(), [&](const QJsonValue& json) { answer = json.toObject(); done = true; },
            [&](const ZVError&) { done = true; });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return answer;
    }

    // The keys with the signed-in user's id and token (the keys' own win).
    static QJsonObject withSignedInUser(const QJsonObject& keys)
    {
        auto& state = ZVCommonVariable::sharedZVCommonVariable();
        QJsonObject out{{QStringLiteral("userId"), state.user() ? state.user()->userId : QString()}, {QStringLiteral("token"), state.token()}};
        for (auto it = keys.begin(); it != keys.end(); ++it)
            out.insert(it.key(), it.value());
        return out;
    }

    // The user id and a token of someone of the school, with or without an account of their own.
    QJsonObject signedInAs(const QString& userId)
    {
        QString token;
        server().withState([&](dev::DevState& s) { token = s.issueToken(userId); });
        return {{QStringLiteral("userId"), userId}, {QStringLiteral("token"), token}};
    }

    void expectAnswersByRights(const RightsCase& c)
    {
        const QString sender = c.account.isEmpty() ? c.keys.value(QStringLiteral("userId")).toString() : c.account;
        SCOPED_TRACE(c.path.toStdString() + " from " + (sender.isEmpty() ? std::string("nobody") : sender.toStdString()) + " "
                     + QJsonDocument(c.keys).toJson(QJsonDocument::Compact).toStdString());
        if (!c.account.isEmpty()) {
            ASSERT_TRUE(signIn(c.account));
        }
        const DatabaseSnapshot before = databaseSnapshot(server());
        const QJsonObject answer = post(c.path, c.account.isEmpty() ? c.keys : withSignedInUser(c.keys));
        const std::string state = answer.value(QStringLiteral("state")).toVariant().toString().toStdString();
        const std::string message = answer.value(QStringLiteral("message")).toString().toStdString();
        if (c.message.isNull()) {
            EXPECT_EQ(state, "1") << message;
            return;
        }
        EXPECT_EQ(state, "0");
        EXPECT_EQ(message, c.message.toStdString());
        EXPECT_EQ(changedTables(before, databaseSnapshot(server())), QStringList());
    }

    void expectRefusesBadInput(const BadInputPath& p)
    {
        SCOPED_TRACE(p.path.toStdString());
        if (!p.account.isEmpty()) {
            ASSERT_TRUE(signIn(p.account));
        }
        const QJsonObject good = p.account.isEmpty() ? p.good : withSignedInUser(p.good);
        const DatabaseSnapshot before = databaseSnapshot(server());
        for (const QString& key : p.required) {
            ASSERT_TRUE(good.contains(key)) << key.toStdString() << " is not among the good keys";
            for (const Spoil how : {Spoil::Missing, Spoil::Blank, Spoil::WrongType}) {
                if (how == Spoil::Blank && p.blankAllowed.contains(key))
                    continue;
                QJsonObject keys = good;
                if (how == Spoil::Missing) {
                    keys.remove(key);
                } else {
                    const auto value = spoilt(good.value(key), how);
                    if (!value)
                        continue;
                    keys.insert(key, *value);
                }
                SCOPED_TRACE(key.toStdString() + " " + spoilName(how));
                const QJsonObject answer = post(p.path, keys);
                EXPECT_TRUE(isRefusal(answer)) << QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
                EXPECT_EQ(changedTables(before, databaseSnapshot(server())), QStringList());
            }
        }
        const QJsonObject answer = post(p.path, good);
        EXPECT_EQ(answer.value(QStringLiteral("state")).toVariant().toString(), QStringLiteral("1"))
            << "the good request: " << QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
        if (p.writes) {
            EXPECT_NE(changedTables(before, databaseSnapshot(server())), QStringList()) << "the good request wrote nothing";
        }
    }
};

} // namespace zvtest
