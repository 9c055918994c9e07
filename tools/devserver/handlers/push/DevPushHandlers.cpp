// Push delivery to the running app: pushes wait in the server until the app fetches them.
#include "DevPush.h"
#include "DevHandlerSupport.h"
#include "DevPushTable.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <map>
#include <memory>
#include <mutex>

namespace dev {
namespace {

QString aliasKey(const QString& alias) { return QStringLiteral("alias:") + alias; }
QString deviceKey(const QString& token) { return QStringLiteral("device:") + token; }

// Each server's table, made when the server installs its handlers and owned by them, so that it
// goes with the server. The entry of a server that is gone is dropped when the next one starts.
std::mutex g_tablesMutex;
std::map<const DevServer*, std::weak_ptr<DevPushTable>> g_tables;

std::shared_ptr<DevPushTable> tableOf(DevServer& server)
{
    std::lock_guard lock(g_tablesMutex);
    const auto it = g_tables.find(&server);
    return it == g_tables.end() ? nullptr : it->second.lock();
}

// Runs f with the server's table under the server's lock, as its handlers do.
template <typename F>
void withTable(DevServer& server, F&& f)
{
    const std::shared_ptr<DevPushTable> table = tableOf(server);
    if (table)
        server.withState([&](DevState&) { f(*table); });
}

// A body that could hold no push within the limit, with its alias and device named: not parsed.
constexpr qsizetype kSendBodyLimit = DevPush::kPayloadLimit + 4 * DevPushTable::kNameBytes + 1024;

bool tooLong(const QString& name)
{
    return name.toUtf8().size() > DevPushTable::kNameBytes;
}

const DevRegistrar pushHandlersRegistrar([](DevServer& server) {
    const auto table = std::make_shared<DevPushTable>();
    {
        std::lock_guard lock(g_tablesMutex);
        std::erase_if(g_tables, [](const auto& entry) { return entry.second.expired(); });
        g_tables[&server] = table;
    }

    // The app's fetch: it names its device and its alias; it gets what waits for either.
    server.registerRawHandler(QStringLiteral("push/poll"), [table](const DevRequest& r, DevState&) {
        const QString token = QString::fromUtf8(formField(r, "deviceToken"));
        if (token.isEmpty())
            return DevResponse::refuse(QStringLiteral("缺少设备标识"));
        const QString alias = QString::fromUtf8(formField(r, "alias"));
        if (tooLong(token) || tooLong(alias))
            return DevResponse::refuse(QStringLiteral("设备标识或别名过长"));
        table->deviceSeen(token, alias);
        QJsonArray out = table->take(deviceKey(token));
        if (!alias.isEmpty())
            for (const QJsonValue& p : table->take(aliasKey(alias)))
                out.append(p);
        return DevResponse::ok({{QStringLiteral("pushes"), out}});
    });

    // Queues a push by hand (a demo run: curl -d '{"alias":"10001","payload":{...}}').
    server.registerRawHandler(QStringLiteral("push/send"), [table](const DevRequest& r, DevState&) {
        // Bounded like a phone's push: the table bounds how many wait, this how large each is.
        if (r.rawBody.size() > kSendBodyLimit)
            return DevResponse::refuse(QStringLiteral("推送内容过大"));
        const QJsonObject body = QJsonDocument::fromJson(r.rawBody).object();
        const QJsonObject payload = body.value(QStringLiteral("payload")).toObject();
        const QString alias = body.value(QStringLiteral("alias")).toString();
        const QString token = body.value(QStringLiteral("deviceToken")).toString();
        if (payload.isEmpty() || (alias.isEmpty() && token.isEmpty()))
            return DevResponse::refuse(QStringLiteral("缺少推送内容或接收者"));
        if (tooLong(token) || tooLong(alias))
            return DevResponse::refuse(QStringLiteral("设备标识或别名过长"));
        if (QJsonDocument(payload).toJson(QJsonDocument::Compact).size() > DevPush::kPayloadLimit)
            return DevResponse::refuse(QStringLiteral("推送内容过大"));
        table->enqueue(alias.isEmpty() ? deviceKey(token) : aliasKey(alias), payload);
        return DevResponse::ok();
    });
});

} // namespace

void DevPush::queuePush(DevServer& server, const QString& alias, const QJsonObject& payload)
{
    withTable(server, [&](DevPushTable& t) { t.enqueue(aliasKey(alias), payload); });
}

void DevPush::sendTo(DevServer& server, const QString& userId, const QString& alert, QJsonObject about)
{
    about.insert(QStringLiteral("aps"), QJsonObject{{QStringLiteral("alert"), alert}, {QStringLiteral("badge"), 1}, {QStringLiteral("sound"), QStringLiteral("default")}});
    about.insert(QStringLiteral("userId"), userId);
    queuePush(server, userId, about);
}

void DevPush::queuePushForDevice(DevServer& server, const QString& deviceToken, const QJsonObject& payload)
{
    withTable(server, [&](DevPushTable& t) { t.enqueue(deviceKey(deviceToken), payload); });
}

QString DevPush::aliasOfDevice(DevServer& server, const QString& deviceToken)
{
    QString out;
    withTable(server, [&](DevPushTable& t) {
        if (const auto alias = t.aliasOf(deviceToken))
            out = alias->isNull() ? QStringLiteral("") : *alias;
    });
    return out;
}

int DevPush::pendingForAlias(DevServer& server, const QString& alias)
{
    int n = 0;
    withTable(server, [&](DevPushTable& t) { n = t.pending(aliasKey(alias)); });
    return n;
}

DevPushTable::Usage DevPush::usage(DevServer& server)
{
    DevPushTable::Usage u;
    withTable(server, [&](DevPushTable& t) { u = t.usage(); });
    return u;
}

} // namespace dev
