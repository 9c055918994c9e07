// Sign-in and the user's own information.
#include "DevHandlerSupport.h"
#include "model/DevSchoolStore.h"

namespace dev {
namespace {

// The user record of a sign-in answer: who the user is, where they stand and their child.
QJsonObject sampleUser(const DevAccount& account) { return account.user; }

// The user-information answer lacks the position, relative and child fields.
QJsonObject infoUser(const DevAccount& account)
{
    // Starts from the sign-in record, drops those five fields, then lays every entry of
    // account.info over it, so an info key that shares a name with a kept field replaces that
    // field.
    QJsonObject u = sampleUser(account);
    for (const char* k : {"positionId", "positionName", "relativeId", "relativeName", "isHaveValidChild"})
        u.remove(QLatin1String(k));
    for (auto it = account.info.begin(); it != account.info.end(); ++it)
        u.insert(it.key(), it.value());
    return u;
}

// The registrar adds these handlers to the server by path; each handler gets the request and the
// shared state.
const DevRegistrar userHandlersRegistrar([](DevServer& server) {
    server.registerHandler(QStringLiteral("system/login"), [](const DevRequest& r, DevState& s) {
        const DevSchoolStore school(s);
        const auto account = school.accountTyped(str(r.keys, "userId"));
        // An unknown userId and a wrong password get the same refusal. The password is checked
        // against the account's name, not the userId the client sent.
        if (!account || !school.passwordMatches(account->name, str(r.keys, "password")))
            return DevResponse::refuse(QStringLiteral("用户名或密码错误"));
        // The token is issued for the userId held in the account's record, not for the text the
        // request carried.
        const QJsonObject user = sampleUser(*account);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("登录成功")},
                                {QStringLiteral("token"), s.issueToken(str(user, "userId"))},
                                {QStringLiteral("user"), withHeadAddress(user, r)}});
    });

    server.registerHandler(QStringLiteral("system/logout"), [](const DevRequest& r, DevState& s) {
        // Only a missing token is refused. Once one is given, the answer is ok as long as
        // dropToken returns without throwing.
        if (!requiredText(r.keys, "token"))
            return DevResponse::refuse(kBadParameter);
        DevSchoolStore(s).dropToken(str(r.keys, "token"));
        return DevResponse::ok();
    });

    registerSignedIn(server, QStringLiteral("member/getUserInfo"), {{"userId"}, Unnamed::Expired}, [](const DevRequest& r, DevState& s, const QString& userId) {
        // An unknown userId still gets an ok answer, with an empty user object.
        const auto account = DevSchoolStore(s).accountByUserId(userId);
        return DevResponse::ok({{QStringLiteral("user"), account ? withHeadAddress(infoUser(*account), r) : QJsonObject()}});
    });
});

} // namespace
} // namespace dev
