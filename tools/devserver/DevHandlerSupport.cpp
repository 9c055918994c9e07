/*
 * Helpers the handler files share: reading request keys that may arrive as text or as numbers,
 * telling who sends a request, turning file markers into this server's address, and paging lists.
 * Identity takes two steps. signedIn compares the token's user with the user a path names under
 * one of its spellings. registerSignedIn puts that check in front of a handler, so the handler
 * runs only for a confirmed user. User records come from a DevSchoolStore over the given state,
 * and an account's user takes precedence over the school's person record.
 */
#include "DevHandlerSupport.h"
#include "model/DevDatabase.h"
#include "model/DevSchoolStore.h"

#include <QDateTime>

namespace dev {

QString str(const QJsonObject& o, const char* key) { return jsonField(o, key); }

// The kind is checked first, so a list or object under the key is refused rather than read as
// empty. Blank text such as "  " is refused next. Example: 5001 gives "5001", while "" or an
// absent key gives none.
std::optional<QString> requiredText(const QJsonObject& o, const char* key)
{
    if (!optionalText(o, key))
        return std::nullopt;
    const QString text = str(o, key);
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return text;
}

bool optionalText(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // An absent key is acceptable; null, a flag, a list or an object are not.
    return v.isUndefined() || v.isString() || v.isDouble();
}

qint64 number(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // A whole double comes back as is, and Qt's toInteger gives 0 for a fraction such as 2.5. Text
    // is trimmed first, so " 42 " reads as 42 and "abc" reads as 0.
    return v.isDouble() ? v.toInteger() : v.toString().trimmed().toLongLong();
}

QByteArray formField(const DevRequest& r, const char* name)
{
    // The first field with this name wins, so a name sent twice yields only its first value.
    for (const auto& [k, v] : r.form)
        if (k == name)
            return v;
    return {};
}

QJsonObject userOf(const DevState& s, const QString& userId)
{
    const DevSchoolStore school(s);
    // An account's user wins over the school record. The fallback builds the same keys from the
    // person's fields.
    if (const auto account = school.accountByUserId(userId))
        return account->user;
    const DevPerson p = school.person(userId);
    if (!p.exists())
        return {};
    return {{QStringLiteral("userId"), p.userId}, {QStringLiteral("userName"), p.name}, {QStringLiteral("userHead"), p.head},
            {QStringLiteral("positionName"), p.position}, {QStringLiteral("dutyId"), p.duty}};
}

QString dutyOf(const DevState& s, const QString& userId) { return DevSchoolStore(s).dutyOf(userId); }

QString challengerOf(const DevState& s, const QString& userId)
{
    const DevSchoolStore school(s);
    const QString duty = school.dutyOf(userId);
    // Duties are compared as exact texts. Any other duty, teacher included, gets a null text.
    if (duty == u"STUDENT")
        return userId;
    if (duty == u"PARENT") {
        const QStringList children = school.childrenOf(userId);
        // A parent with no children gets a null text as well.
        return children.isEmpty() ? QString() : children.first();
    }
    return {};
}

SignedIn signedIn(const DevRequest& r, const DevState& s, const UserKeys& keys)
{
    SignedIn out;
    // The token is resolved before anything else; a null result means the token names no user.
    const QString tokenUser = s.userForToken(str(r.keys, "token"));
    if (keys.spellings.empty()) {
        if (tokenUser.isNull())
            out.refusal = DevResponse::refuse(kExpiredMessage);
        else
            out.userId = tokenUser;
        return out;
    }
    std::optional<QString> claimed;
    // Spellings are tried in order. The first present key counts even when its value is blank, and
    // later spellings are not consulted.
    for (const char* key : keys.spellings) {
        if (r.keys.contains(QLatin1String(key))) {
            claimed = str(r.keys, key);
            break;
        }
    }
    // With no user key, unnamed picks the message. A named user that differs from the token's
    // user, or a token with no user, reads as expired.
    if (!claimed)
        out.refusal = DevResponse::refuse(keys.unnamed == Unnamed::Expired ? kExpiredMessage : QStringLiteral("参数错误"));
    else if (tokenUser.isNull() || tokenUser != *claimed)
        out.refusal = DevResponse::refuse(kExpiredMessage);
    else
        out.userId = tokenUser;
    return out;
}

void registerSignedIn(DevServer& server, const QString& path, const UserKeys& keys, SignedInHandler handler)
{
    // keys and handler are captured by value, so the registered closure does not depend on the
    // caller's arguments. The handler runs only when signedIn produced no refusal.
    server.registerHandler(path, [keys, handler = std::move(handler)](const DevRequest& r, DevState& s) {
        const SignedIn who = signedIn(r, s, keys);
        if (who.refusal)
            return *who.refusal;
        return handler(r, s, who.userId);
    });
}

QString serverAddress(const DevRequest& r)
{
    const QString host = r.headers.value(QStringLiteral("host"));
    // Without a Host header the address has no port.
    return QStringLiteral("http://") + (host.isEmpty() ? QStringLiteral("127.0.0.1") : host);
}

QJsonValue withFileHost(const QJsonValue& value, const DevRequest& r)
{
    static const QString marker = QStringLiteral("{file}");
    static const QString upload = QStringLiteral("{upload}");
    if (value.isString()) {
        const QString text = value.toString();
        if (text.startsWith(marker))
            return serverAddress(r) + text.mid(marker.size());
        if (text.startsWith(upload))
            return serverAddress(r) + QStringLiteral("/uploads/") + text.mid(upload.size());
        return value;
    }
    // Arrays and objects are rewritten element by element, recursively. Object keys stay
    // untouched, and numbers, flags and null pass through unchanged.
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& v : value.toArray())
            out.append(withFileHost(v, r));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out = value.toObject();
        for (auto it = out.begin(); it != out.end(); ++it)
            it.value() = withFileHost(it.value(), r);
        return out;
    }
    return value;
}

QJsonObject withHeadAddress(QJsonObject user, const DevRequest& r)
{
    const QString head = QStringLiteral("userHead");
    if (user.contains(head))
        user.insert(head, withFileHost(user.value(head), r));
    return user;
}

QStringList idList(const QString& joined)
{
    QStringList out;
    // Example: " a, ,b " gives ["a", "b"].
    for (const QString& part : joined.split(u',')) {
        const QString id = part.trimmed();
        if (!id.isEmpty())
            out.append(id);
    }
    return out;
}

QJsonArray pageBefore(const QList<QJsonObject>& newestFirst, const char* timeKey, const QString& before, int pageSize)
{
    const bool first = before.isEmpty() || before == u"0";
    const qint64 limit = before.toLongLong();
    QJsonArray page;
    for (const QJsonObject& item : newestFirst) {
        // Items at or after the limit are skipped, so times 500, 400, 300 with before "400" give
        // [300]. The input is taken as already sorted newest first; nothing is sorted here.
        if (!first && str(item, timeKey).toLongLong() >= limit)
            continue;
        page.append(item);
        if (page.size() == pageSize)
            break;
    }
    return page;
}

} // namespace dev
