#pragma once
// What the handler files share: reading keys, telling who asks, the address of this server, paging,
// and the state a feature keeps while the server runs. A new handler reaches for these before it
// writes a helper of its own.
#include "DevServer.h"

#include <QJsonArray>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <vector>

namespace dev {

// A text value, or a number as its decimal text ("5001", "0.5"); empty when absent or of another kind.
QString str(const QJsonObject& o, const char* key);
inline QJsonObject obj(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toObject(); }
inline QJsonArray arr(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toArray(); }
// A value that may travel as a number or as decimal text.
qint64 number(const QJsonObject& o, const char* key);

// A key a path cannot do without: text (or a number, as its decimal text) that is not blank;
// none when the key is absent, blank or of another JSON type, so the path refuses with
// kBadParameter.
std::optional<QString> requiredText(const QJsonObject& o, const char* key);
// A key a path may go without: true when absent, text or a number.
bool optionalText(const QJsonObject& o, const char* key);
inline const QString kBadParameter = QStringLiteral("参数错误");

// A field of a form or multipart request (not a file part); empty when absent.
QByteArray formField(const DevRequest& r, const char* name);

// The "user" part of the account whose user has this id (for a person with no account, the same
// keys from the school's records), and that user's duty ("TEACHER", "STUDENT", "PARENT"); empty
// when the school has no such person.
QJsonObject userOf(const DevState& s, const QString& userId);
QString dutyOf(const DevState& s, const QString& userId);
// The student whose challenges a user plays or looks back on: a student themself, a parent their
// first child; nobody for a teacher, who sees the questions alone.
QString challengerOf(const DevState& s, const QString& userId);

inline const QString kExpiredMessage = QStringLiteral("登录已失效,请重新登录");

// What a path answers when the request does not name its user at all: most say the parameters
// are wrong; the account paths say the sign-in has expired, as for a token of someone else.
enum class Unnamed { BadParameter, Expired };

// How a path tells who asks. The token always names a user; most paths also name the user under
// a key of their own spelling (the first spelling present counts), which must be the token's
// user. No spellings: the token alone counts.
struct UserKeys {
    UserKeys(std::initializer_list<const char*> spellings = {}, Unnamed unnamed = Unnamed::BadParameter)
        : spellings(spellings), unnamed(unnamed) {}
    std::vector<const char*> spellings;
    Unnamed unnamed;
};

// The signed-in user of a request, or the refusal the path answers with instead.
struct SignedIn {
    QString userId;
    std::optional<DevResponse> refusal;
};
SignedIn signedIn(const DevRequest& r, const DevState& s, const UserKeys& keys);

using SignedInHandler = std::function<DevResponse(const DevRequest&, DevState&, const QString& userId)>;

// An open-API path for signed-in users only: anyone else gets the path's refusal and the
// handler is not called.
void registerSignedIn(DevServer& server, const QString& path, const UserKeys& keys, SignedInHandler handler);

// The address the client reached this server at, e.g. "http://127.0.0.1:8260".
QString serverAddress(const DevRequest& r);
// "{file}" at the start of any text becomes serverAddress(), so that pictures and audio in the
// demo data are fetched from here; "{upload}" becomes the address of this server's stored uploads.
QJsonValue withFileHost(const QJsonValue& value, const DevRequest& r);
// A user record with its "userHead" (kept with those markers) as the address that answers the
// picture.
QJsonObject withHeadAddress(QJsonObject user, const DevRequest& r);

// Comma-separated ids, blanks dropped.
QStringList idList(const QString& joined);

// The page of items (sorted newest first by their `timeKey`) older than `before`; an empty or
// "0" `before` asks for the first page.
QJsonArray pageBefore(const QList<QJsonObject>& newestFirst, const char* timeKey, const QString& before, int pageSize = 10);

} // namespace dev
