// Roles and role switching, password recovery, parent set-up, the user's own information and the
// version check. Changes are kept in the school's database.
#include "DevHandlerSupport.h"
#include "model/DevSchoolStore.h"
#include "model/DevUploadStore.h"

#include <QJsonArray>
#include <QStringList>

namespace dev {
namespace {

// The account name whose user has this id, or a null text.
QString accountNameByUserId(const DevState& s, const QString& userId)
{
    const auto a = DevSchoolStore(s).accountByUserId(userId);
    return a ? a->name : QString();
}

// The user record with its account information, as the role list and user information give it.
QJsonObject fullUser(const DevAccount& account)
{
    QJsonObject u = account.user;
    // Info keys are copied over the user record, so a key present in both ends up with the info
    // value.
    for (auto it = account.info.begin(); it != account.info.end(); ++it)
        u.insert(it.key(), it.value());
    return u;
}

// The accounts one person may switch between: those the account lists, and those that list it.
QStringList linkedAccounts(const DevState& s, const QString& name)
{
    const DevSchoolStore school(s);
    // The list starts with the caller's own account, so it always includes that account and
    // switching back to it is allowed.
    QStringList names{name};
    const auto mine = school.account(name);
    // Roles naming no existing account are skipped, and the contains check keeps each name once.
    for (const QString& role : mine ? mine->roles : QStringList())
        if (!names.contains(role) && school.account(role))
            names.append(role);
    // This is the reverse direction, one level deep only: with A listing B and C listing A, A gets
    // [A, B, C], while B gets [B, A] and not C.
    for (const QString& other : school.accountNames()) {
        const auto a = school.account(other);
        if (!names.contains(other) && a && a->roles.contains(name))
            names.append(other);
    }
    return names;
}

// The name of the account whose info value under key equals value, as the store finds it, or a
// null text.
QString accountNameByInfo(const DevState& s, const char* key, const QString& value)
{
    const auto a = DevSchoolStore(s).accountByInfo(QLatin1String(key), value);
    return a ? a->name : QString();
}

// Replaces one value of an account's "user" or "info" part.
void setAccountValue(DevState& s, const QString& name, const char* part, const char* key, const QString& value)
{
    DevSchoolStore(s).setAccountValue(name, QLatin1String(part), QLatin1String(key), value);
}

// Dotted version texts compared number by number ("1.10" is newer than "1.9").
int compareVersions(const QString& a, const QString& b)
{
    // Parts are compared as integers. A missing part counts as 0, so "1.2" equals "1.2.0", and a
    // part toInt cannot read also counts as 0.
    const QStringList x = a.split(u'.'), y = b.split(u'.');
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        const int p = i < x.size() ? x[i].toInt() : 0, q = i < y.size() ? y[i].toInt() : 0;
        if (p != q)
            return p < q ? -1 : 1;
    }
    return 0;
}

void sendCode(DevState& s, const QString& mobile)
{
    // The code handed to the store is the "mobileCode" value of account-extra.json, the same for
    // each number, rather than one made per request.
    DevSchoolStore(s).sendMobileCode(mobile, str(s.loadData(QStringLiteral("account-extra.json")), "mobileCode"));
}

const DevRegistrar accountHandlersRegistrar([](DevServer& server) {
    registerSignedIn(server, QStringLiteral("member/GetRoles"), {{"userId"}, Unnamed::Expired}, [](const DevRequest& r, DevState& s, const QString& userId) {
        // Accounts come in linkedAccounts order, the caller's own first; each is merged with its
        // info and given its head address for this request.
        QJsonArray users;
        // Someone signed in without an account of their own has no roles to list.
        for (const QString& name : linkedAccounts(s, accountNameByUserId(s, userId)))
            if (const auto account = DevSchoolStore(s).account(name))
                users.append(withHeadAddress(fullUser(*account), r));
        return DevResponse::ok({{QStringLiteral("users"), users}});
    });

    registerSignedIn(server, QStringLiteral("system/changeRole"), {{"currentUserId"}, Unnamed::Expired}, [](const DevRequest& r, DevState& s, const QString& userId) {
        if (!requiredText(r.keys, "changeUserId"))
            return DevResponse::refuse(kBadParameter);
        // The target is named by user id; a user id with no account gives a null name and is
        // refused like an unlinked one.
        const QString target = accountNameByUserId(s, str(r.keys, "changeUserId"));
        if (target.isNull() || !linkedAccounts(s, accountNameByUserId(s, userId)).contains(target))
            return DevResponse::refuse(QStringLiteral("无权切换到该角色"));
        // The reply carries a token issued for the target's user id, so the client continues as
        // that account.
        const QJsonObject user = DevSchoolStore(s).account(target)->user;
        return DevResponse::ok({{QStringLiteral("token"), s.issueToken(str(user, "userId"))}, {QStringLiteral("user"), withHeadAddress(user, r)}});
    });

    server.registerHandler(QStringLiteral("system/sendFindPasswordMobileCode"), [](const DevRequest& r, DevState& s) {
        if (!requiredText(r.keys, "mobile"))
            return DevResponse::refuse(kBadParameter);
        const QString mobile = str(r.keys, "mobile");
        // This is asked without signing in, so only numbers already bound to an account get a
        // code.
        if (accountNameByInfo(s, "mobile", mobile).isNull())
            return DevResponse::refuse(QStringLiteral("该手机号未绑定账号"));
        sendCode(s, mobile);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("验证码已发送")}});
    });

    server.registerHandler(QStringLiteral("system/checkMobileCode"), [](const DevRequest& r, DevState& s) {
        if (!requiredText(r.keys, "mobile") || !requiredText(r.keys, "mobileCode") || !optionalText(r.keys, "newPassword"))
            return DevResponse::refuse(kBadParameter);
        const QString mobile = str(r.keys, "mobile");
        // A code sent to bind a number nobody holds yet recovers no account.
        const QString holder = accountNameByInfo(s, "mobile", mobile);
        if (holder.isNull())
            return DevResponse::refuse(QStringLiteral("该手机号未绑定账号"));
        if (!DevSchoolStore(s).mobileCodeMatches(mobile, str(r.keys, "mobileCode")))
            return DevResponse::refuse(QStringLiteral("验证码错误"));
        // Without newPassword this only checks the code and leaves it usable, so the same code can
        // then be sent again with the new password.
        if (!r.keys.contains(QStringLiteral("newPassword")))
            return DevResponse::ok();
        const QString password = str(r.keys, "newPassword");
        // A password of only spaces is refused; the one stored is the text as sent, not trimmed.
        if (password.trimmed().isEmpty())
            return DevResponse::refuse(QStringLiteral("密码不能为空"));
        DevSchoolStore(s).setPassword(holder, password);
        // A code is good for one reset.
        DevSchoolStore(s).useMobileCode(mobile);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("密码修改成功")}});
    });

    server.registerHandler(QStringLiteral("system/sendResetPasswordEmail"), [](const DevRequest& r, DevState& s) {
        if (!requiredText(r.keys, "email"))
            return DevResponse::refuse(kBadParameter);
        // Only the binding is checked; no mail or link is made here, unlike the email binding
        // below.
        if (accountNameByInfo(s, "email", str(r.keys, "email")).isNull())
            return DevResponse::refuse(QStringLiteral("该邮箱未绑定账号"));
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("邮件已发送")}});
    });

    // Binding a phone: the code goes to the new number, which no other account may hold.
    registerSignedIn(server, QStringLiteral("system/sendBindMobileMessage"), {{"userId"}, Unnamed::Expired}, [](const DevRequest& r, DevState& s, const QString& userId) {
        if (!requiredText(r.keys, "mobile"))
            return DevResponse::refuse(kBadParameter);
        const QString mobile = str(r.keys, "mobile");
        // Only the length of 11 and the leading '1' are checked, so any text of 11 characters
        // starting with '1' passes.
        if (mobile.size() != 11 || !mobile.startsWith(u'1'))
            return DevResponse::refuse(QStringLiteral("手机号码格式不正确"));
        const QString holder = accountNameByInfo(s, "mobile", mobile);
        // Sending a code to the number the caller already holds is allowed.
        if (!holder.isNull() && holder != accountNameByUserId(s, userId))
            return DevResponse::refuse(QStringLiteral("该手机号已绑定其他账号"));
        sendCode(s, mobile);
        return DevResponse::ok();
    });

    registerSignedIn(server, QStringLiteral("system/userBindMobile"), {{"userId"}, Unnamed::Expired}, [](const DevRequest& r, DevState& s, const QString& userId) {
        if (!requiredText(r.keys, "mobile") || !requiredText(r.keys, "mobileCode"))
            return DevResponse::refuse(kBadParameter);
        const QString mobile = str(r.keys, "mobile");
        // Another account may have taken the number since the code was sent, or the code came
        // from another errand (a password recovery of the number's holder).
        const QString name = accountNameByUserId(s, userId);
        const QString holder = accountNameByInfo(s, "mobile", mobile);
        if (!holder.isNull() && holder != name)
            return DevResponse::refuse(QStringLiteral("该手机号已绑定其他账号"));
        // The holder check comes first, so a matching code cannot move a number held by someone
        // else.
        if (!DevSchoolStore(s).mobileCodeMatches(mobile, str(r.keys, "mobileCode")))
            return DevResponse::refuse(QStringLiteral("验证码错误"));
        // The code is used up before the number is written to the caller's info.
        DevSchoolStore(s).useMobileCode(mobile);
        setAccountValue(s, name, "info", "mobile", mobile);
        return DevResponse::ok();
    });

    registerSignedIn(server, QStringLiteral("system/resetPasswordByOldPassword"), {{"userId"}, Unnamed::Expired}, [](const DevRequest& r, DevState& s, const QString& userId) {
        if (!requiredText(r.keys, "oldPassword") || !requiredText(r.keys, "newPassword"))
            return DevResponse::refuse(kBadParameter);
        const QString name = accountNameByUserId(s, userId);
        const DevSchoolStore school(s);
        // The old password is checked against the caller's own account; the new one is stored as
        // sent once requiredText accepts it.
        if (!school.passwordMatches(name, str(r.keys, "oldPassword")))
            return DevResponse::refuse(QStringLiteral("当前密码不正确"));
        school.setPassword(name, str(r.keys, "newPassword"));
        return DevResponse::ok();
    });

    // The verification mail: the address waits for confirmation ("3") until the link is opened.
    registerSignedIn(server, QStringLiteral("system/sendBindEmailByEmail"), {{"userId"}, Unnamed::Expired}, [](const DevRequest& r, DevState& s, const QString& userId) {
        if (!requiredText(r.keys, "email"))
            return DevResponse::refuse(kBadParameter);
        const QString email = str(r.keys, "email");
        if (!email.contains(u'@'))
            return DevResponse::refuse(QStringLiteral("邮箱格式不正确"));
        const QString name = accountNameByUserId(s, userId);
        // The address and its waiting status are stored at once, before any confirmation,
        // replacing any address the account had.
        setAccountValue(s, name, "info", "email", email);
        setAccountValue(s, name, "info", "emailStatus", QStringLiteral("3"));
        // No mail leaves this server: the link the mail would carry is written to its log.
        const QString token = DevSchoolStore(s).newEmailConfirmation(name, email);
        qInfo("zarvo-devserver: verification mail to %s: %s/mail/confirm/%s", qUtf8Printable(email), qUtf8Printable(serverAddress(r)),
              qUtf8Printable(token));
        return DevResponse::ok();
    });

    // The link of the verification mail, opened in a browser.
    server.registerGetHandler(QStringLiteral("mail/confirm/"), [](const DevRequest& r, DevState& s) {
        DevResponse page;
        page.contentType = "text/html;charset=UTF-8";
        // The token is the path after the prefix: "mail/confirm/abc" gives "abc". A token the
        // store does not confirm gets a 404 page.
        const bool done = DevSchoolStore(s).confirmEmail(r.path.mid(int(qstrlen("mail/confirm/"))));
        page.status = done ? 200 : 404;
        page.body = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>邮箱验证</title></head><body><p>%1</p></body></html>")
                        .arg(done ? QStringLiteral("邮箱验证成功，请回到应用中查看。") : QStringLiteral("链接无效或已使用。"))
                        .toUtf8();
        return page;
    });

    registerSignedIn(server, QStringLiteral("member/getRelationAndMobile"), {{"userId"}, Unnamed::Expired}, [](const DevRequest&, DevState& s, const QString& userId) {
        const DevSchoolStore school(s);
        const auto account = school.accountByUserId(userId);
        // The mobile is empty when the user id has no account; relationName is asked with an empty
        // second argument.
        return DevResponse::ok({{QStringLiteral("relationName"), school.relationName(userId, QString())},
                                {QStringLiteral("mobile"), account ? str(account->info, "mobile") : QString()}});
    });

    registerSignedIn(server, QStringLiteral("member/parentInit"), {{"userId"}, Unnamed::Expired}, [](const DevRequest& r, DevState& s, const QString& userId) {
        // userName may be absent, but the empty name that then results is refused below.
        if (!optionalText(r.keys, "userName"))
            return DevResponse::refuse(kBadParameter);
        // Only a PARENT may set a name; the name is trimmed and must not end up empty.
        if (dutyOf(s, userId) != u"PARENT")
            return DevResponse::refuse(QStringLiteral("只有家长可以设置信息"));
        const QString name = str(r.keys, "userName").trimmed();
        if (name.isEmpty())
            return DevResponse::refuse(QStringLiteral("请输入姓名"));
        const QString account = accountNameByUserId(s, userId);
        // Besides the name, status "1" is stored, the same value userInitFinished stores for
        // teachers.
        setAccountValue(s, account, "user", "userName", name);
        setAccountValue(s, account, "user", "status", QStringLiteral("1"));
        return DevResponse::ok();
    });

    registerSignedIn(server, QStringLiteral("member/updateUserInfo"), {{"userId"}, Unnamed::Expired}, [](const DevRequest& r, DevState& s, const QString& userId) {
        // Each field is optional and handled in turn; a refusal on a later field leaves the fields
        // before it already stored.
        if (!optionalText(r.keys, "userHead") || !optionalText(r.keys, "sex") || !optionalText(r.keys, "birthday") || !optionalText(r.keys, "signature"))
            return DevResponse::refuse(kBadParameter);
        const QString account = accountNameByUserId(s, userId);
        if (r.keys.contains(QStringLiteral("userHead"))) {
            // The avatar server answers the picture's file key; the school keeps the address
            // where that picture is served, so every screen can load it. An empty text takes the
            // avatar away; a key of no stored picture would leave every screen a broken one.
            const QString key = str(r.keys, "userHead").trimmed();
            if (!key.isEmpty() && !DevUploadStore(s).file(key))
                return DevResponse::refuse(QStringLiteral("头像不存在"));
            // A key is stored behind the {upload} prefix, so key "k1" becomes "{upload}k1", and
            // the reply passes it through withFileHost. An empty text stores a null value.
            setAccountValue(s, account, "user", "userHead", key.isEmpty() ? QString() : QStringLiteral("{upload}") + key);
        }
        if (r.keys.contains(QStringLiteral("sex"))) {
            const QString sex = str(r.keys, "sex");
            if (sex != u"0" && sex != u"1")
                return DevResponse::refuse(QStringLiteral("性别不正确"));
            setAccountValue(s, account, "info", "sex", sex);
        }
        // The birthday is stored as sent, with no format check.
        if (r.keys.contains(QStringLiteral("birthday")))
            setAccountValue(s, account, "info", "birthday", str(r.keys, "birthday"));
        if (r.keys.contains(QStringLiteral("signature"))) {
            // size() counts UTF-16 units, so a character outside the basic plane counts twice
            // toward the 100.
            const QString signature = str(r.keys, "signature");
            // The signature editor takes up to 100 characters; so does the account.
            if (signature.size() > 100)
                return DevResponse::refuse(QStringLiteral("个性签名不能超过100个字"));
            setAccountValue(s, account, "info", "signature", signature);
        }
        const auto updated = DevSchoolStore(s).account(account);
        // The reply reads the account back, so it shows the avatar as stored, or an empty text
        // when the account is not found.
        return DevResponse::ok({{QStringLiteral("userHead"), updated ? withFileHost(str(updated->user, "userHead"), r) : QString()}});
    });

    server.registerHandler(QStringLiteral("version/index"), [](const DevRequest& r, DevState& s) {
        if (!requiredText(r.keys, "ver"))
            return DevResponse::refuse(kBadParameter);
        // The newest version is the "version" object of account-extra.json, and the whole object
        // is echoed with upgrade added.
        const QJsonObject newest = s.loadData(QStringLiteral("account-extra.json")).value(QStringLiteral("version")).toObject();
        // Example: newest "1.10" and client "1.9" compare as 10 against 9, so upgrade is "1" and
        // the configured force value is kept.
        const bool newer = compareVersions(str(newest, "ver"), str(r.keys, "ver")) > 0;
        QJsonObject info = newest;
        info.insert(QStringLiteral("upgrade"), newer ? QStringLiteral("1") : QStringLiteral("0"));
        // When no upgrade is due, force is always "0", whatever account-extra.json sets.
        if (!newer)
            info.insert(QStringLiteral("force"), QStringLiteral("0"));
        return DevResponse::ok({{QStringLiteral("updatail"), info}});
    });
});

} // namespace
} // namespace dev
