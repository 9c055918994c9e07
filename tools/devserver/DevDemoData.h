#pragma once
// Helpers shared by the handlers of notifications, cloud teaching and the learning centre.
#include "DevServer.h"

#include <QJsonArray>
#include <QStringList>
#include <optional>

namespace dev::demo {

QString str(const QJsonObject& o, const char* key);
qint64 nowMs();

// The signed-in user of a request whose user id travels under one of the given key spellings,
// checked against its token; nullopt (and the refusal to send) when the key is missing or the
// token does not belong to that user.
std::optional<QString> signedInUser(const DevRequest& r, const DevState& s, std::initializer_list<const char*> userKeys,
                                    DevResponse* refusal);

// "{file}" at the start of any text becomes the address the client reached this server at, so
// that pictures and audio in the demo data are fetched from here.
QJsonValue withFileHost(const QJsonValue& value, const DevRequest& r);

// Comma-separated ids, blanks dropped.
QStringList idList(const QString& joined);

// The page of items (sorted newest first by their `timeKey`) older than `before`; an empty or
// "0" `before` asks for the first page.
QJsonArray pageBefore(const QList<QJsonObject>& newestFirst, const char* timeKey, const QString& before, int pageSize = 10);

// The feature's state object in DevState::store, created on first use.
QJsonObject& featureState(DevState& s, const QString& feature);
// The same, holding under "epoch" the moment of its first use: the demo data's times
// ("minutesAgo") count back from it, so they stay put while the server runs.
QJsonObject& datedFeatureState(DevState& s, const QString& feature);

// Demo data files are read once per server and kept with its state.
QJsonObject data(DevState& s, const QString& relativePath);
// The demo school: classes, students, teachers and whose children are whose.
QJsonObject school(DevState& s);

// The students this user may see the learning apps of: a student sees themself, a parent their
// children.
QStringList visibleStudents(DevState& s, const QString& userId);

// The classes a teacher teaches (class id → "1" when the teacher manages it): the demo data's,
// as changed since by adding and removing classes (DevState::store["teacherClasses"]).
QJsonObject teacherClasses(DevState& s, const QString& teacherId);
// The class-list answer: a teacher's classes, every class of the school, or the classes of a
// student or of a parent's children.
QJsonObject classList(DevState& s, const QString& userId, bool allClasses);

} // namespace dev::demo
