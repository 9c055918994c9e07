// Push delivery to the running app: pushes wait in the server until the app fetches them.
#include "DevPush.h"
#include "DevHandlerSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace dev {
namespace {

const QString kFeature = QStringLiteral("push");

QString aliasKey(const QString& alias) { return QStringLiteral("alias:") + alias; }
QString deviceKey(const QString& token) { return QStringLiteral("device:") + token; }

void enqueue(DevState& s, const QString& key, const QJsonObject& payload)
{
    QJsonObject& push = s.store[kFeature];
    QJsonObject queues = push.value(QStringLiteral("queues")).toObject();
    QJsonArray list = queues.value(key).toArray();
    list.append(payload);
    queues.insert(key, list);
    push.insert(QStringLiteral("queues"), queues);
}

QJsonArray take(DevState& s, const QString& key)
{
    QJsonObject& push = s.store[kFeature];
    QJsonObject queues = push.value(QStringLiteral("queues")).toObject();
    const QJsonArray list = queues.value(key).toArray();
    queues.remove(key);
    push.insert(QStringLiteral("queues"), queues);
    return list;
}

const DevRegistrar pushHandlersRegistrar([](DevServer& server) {
    // The app's fetch: it names its device and its alias; it gets what waits for either.
    server.registerRawHandler(QStringLiteral("push/poll"), [](const DevRequest& r, DevState& s) {
        const QString token = QString::fromUtf8(formField(r, "deviceToken"));
        if (token.isEmpty())
            return DevResponse::refuse(QStringLiteral("缺少设备标识"));
        const QString alias = QString::fromUtf8(formField(r, "alias"));
        QJsonObject& push = s.store[kFeature];
        QJsonObject devices = push.value(QStringLiteral("devices")).toObject();
        devices.insert(token, alias);
        push.insert(QStringLiteral("devices"), devices);
        QJsonArray out = take(s, deviceKey(token));
        if (!alias.isEmpty())
            for (const QJsonValue& p : take(s, aliasKey(alias)))
                out.append(p);
        return DevResponse::ok({{QStringLiteral("pushes"), out}});
    });

    // Queues a push by hand (a demo run: curl -d '{"alias":"10001","payload":{...}}').
    server.registerRawHandler(QStringLiteral("push/send"), [](const DevRequest& r, DevState& s) {
        const QJsonObject body = QJsonDocument::fromJson(r.rawBody).object();
        const QJsonObject payload = body.value(QStringLiteral("payload")).toObject();
        const QString alias = body.value(QStringLiteral("alias")).toString();
        const QString token = body.value(QStringLiteral("deviceToken")).toString();
        if (payload.isEmpty() || (alias.isEmpty() && token.isEmpty()))
            return DevResponse::refuse(QStringLiteral("缺少推送内容或接收者"));
        enqueue(s, alias.isEmpty() ? deviceKey(token) : aliasKey(alias), payload);
        return DevResponse::ok();
    });
});

} // namespace

void DevPush::queuePush(DevServer& server, const QString& alias, const QJsonObject& payload)
{
    server.withState([&](DevState& s) { enqueue(s, aliasKey(alias), payload); });
}

void DevPush::queuePushForDevice(DevServer& server, const QString& deviceToken, const QJsonObject& payload)
{
    server.withState([&](DevState& s) { enqueue(s, deviceKey(deviceToken), payload); });
}

QString DevPush::aliasOfDevice(DevServer& server, const QString& deviceToken)
{
    QString out;
    server.withState([&](DevState& s) {
        const QJsonObject devices = s.store[kFeature].value(QStringLiteral("devices")).toObject();
        if (devices.contains(deviceToken))
            out = devices.value(deviceToken).toString(QStringLiteral(""));
    });
    return out;
}

int DevPush::pendingForAlias(DevServer& server, const QString& alias)
{
    int n = 0;
    server.withState([&](DevState& s) {
        n = int(s.store[kFeature].value(QStringLiteral("queues")).toObject().value(aliasKey(alias)).toArray().size());
    });
    return n;
}

} // namespace dev
