// Sign-in and the user's own information.
#include "DevHandlerSupport.h"

namespace dev {
namespace {

// The account whose name, phone number or e-mail address was typed.
QJsonObject findAccount(const DevState& state, const QString& typed)
{
    if (state.accounts.contains(typed))
        return state.accounts.value(typed).toObject();
    for (auto it = state.accounts.begin(); it != state.accounts.end(); ++it) {
        const QJsonObject a = it.value().toObject();
        const QJsonObject info = a.value(QStringLiteral("info")).toObject();
        if ((!str(info, "mobile").isEmpty() && str(info, "mobile") == typed) || (!str(info, "email").isEmpty() && str(info, "email") == typed))
            return a;
    }
    return {};
}

// The user record of a sign-in answer: who the user is, where they stand and their child.
QJsonObject sampleUser(const QJsonObject& account) { return account.value(QStringLiteral("user")).toObject(); }

// The user-information answer lacks the position, relative and child fields.
QJsonObject infoUser(const QJsonObject& account)
{
    QJsonObject u = sampleUser(account);
    for (const char* k : {"positionId", "positionName", "relativeId", "relativeName", "isHaveValidChild"})
        u.remove(QLatin1String(k));
    const QJsonObject info = account.value(QStringLiteral("info")).toObject();
    for (auto it = info.begin(); it != info.end(); ++it)
        u.insert(it.key(), it.value());
    return u;
}

const DevRegistrar userHandlersRegistrar([](DevServer& server) {
    server.registerHandler(QStringLiteral("system/login"), [](const DevRequest& r, DevState& s) {
        const QJsonObject account = findAccount(s, str(r.keys, "userId"));
        if (account.isEmpty() || str(account, "password") != str(r.keys, "password"))
            return DevResponse::refuse(QStringLiteral("用户名或密码错误"));
        const QJsonObject user = sampleUser(account);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("登录成功")},
                                {QStringLiteral("token"), s.issueToken(str(user, "userId"))},
                                {QStringLiteral("user"), user}});
    });

    server.registerHandler(QStringLiteral("system/logout"), [](const DevRequest& r, DevState& s) {
        s.tokens.erase(str(r.keys, "token"));
        return DevResponse::ok();
    });

    registerSignedIn(server, QStringLiteral("member/getUserInfo"), {{"userId"}, Unnamed::Expired}, [](const DevRequest&, DevState& s, const QString& userId) {
        return DevResponse::ok({{QStringLiteral("user"), infoUser(s.accountByUserId(userId))}});
    });
});

} // namespace
} // namespace dev
