#pragma once
// What the homework handlers share: who asks, which homework and answers they may see, and the
// shapes the answers give homework, answers and comments in. The records themselves live in
// the homework store.
#include "DevHandlerSupport.h"
#include "model/DevHomeworkStore.h"

#include <algorithm>
#include <optional>

namespace dev::homework {

inline const QString kNoWork = QStringLiteral("作业不存在");
inline const QString kNoAnswer = QStringLiteral("作业答案不存在");
inline const QString kBadParameter = QStringLiteral("参数错误");
inline const QString kCorrectedAlready = QStringLiteral("老师已批改这份作业，不能再次提交");

inline QString text(qint64 n) { return QString::number(n); }
inline qint64 msOf(const QJsonObject& o, const char* key) { return str(o, key).toLongLong(); }

// A new id for an answer or a challenge record.
QString nextId(DevState& s);

// Who sent the request, with the duty of that account.
struct Viewer {
    QString userId;
    QString duty;
    bool isTeacher() const { return duty == u"TEACHER"; }
};

using ViewerHandler = std::function<DevResponse(const DevRequest&, DevState&, const Viewer&)>;

// A homework path for signed-in users only (the token alone names the user unless `keys` say
// more).
void handleSignedIn(DevServer& server, const QString& path, ViewerHandler handler);
void handleSignedIn(DevServer& server, const QString& path, const UserKeys& keys, ViewerHandler handler);

// A required key that must be a non-empty text (or a number): its text, or none.
std::optional<QString> requiredText(const QJsonObject& keys, const char* key);
// An optional key that, when present, must be a text or a number.
bool optionalTextOk(const QJsonObject& keys, const char* key);

// Name, head image (its address) and position of a teacher or student, for cards, answers and
// comments.
struct Person {
    QString name, head, position;
};
Person personOf(DevState& s, const DevRequest& r, const QString& userId);

// File records with the addresses where the local server serves them.
QJsonArray resources(const DevRequest& r, const QJsonArray& files);
// A path of the local server as a whole address; empty and whole addresses stay as they are.
QString address(const DevRequest& r, const QString& relative);

bool isExpired(const DevState& s, const DevHomework& work);
// The class records of a homework card.
QJsonArray classList(DevState& s, const QStringList& classIds);
QString subjectName(DevState& s, const DevHomework& w);
// The homework's items as its detail and its 作业题目 show them, with every file it carries.
QJsonArray workItemsJSON(const DevRequest& r, const DevHomework& w);
// The number of the homework's items; a score booster's are the questions of its bank, which
// its count-down and title count.
QString workItemNum(DevState& s, const DevHomework& w);

// The student whose homework a student or parent asks about: the student themself, or one of
// the parent's children (the first when none is named). Null when the viewer may not see it.
QString studentFor(DevState& s, const Viewer& v, const QString& asked);
// Whether the homework has been published to the student's class and not deleted.
bool workReaches(DevState& s, const DevHomework& work, const QString& studentId);

QJsonArray commentsJSON(DevState& s, const DevRequest& r, const QString& answerId);
// One answer as an answer list gives it. The completion detail names the student with
// studentName/studentHeadIcon/content, the classmates' list with userName/userIcon/context.
QJsonObject commituserJSON(DevState& s, const DevRequest& r, const DevSubmission& a, const DevHomework& w, const QString& viewerId, bool teacherNames);

// A homework in the first names, as the teacher's management list and the cloud-teaching home give it.
QJsonObject teacherCardJSON(DevState& s, const DevRequest& r, const DevHomework& w);

// The answer named by the request, when the viewer may see it.
DevSubmission visibleAnswer(DevState& s, const DevRequest& r, const Viewer& v);
// Praise and comments come alike from the teacher's and from the students' screens.
DevResponse setPraise(DevState& s, const DevRequest& r, const Viewer& v, bool praise);
DevResponse addComment(DevState& s, const DevRequest& r, const Viewer& v);

// The `timeline` of a page request: 0 for the first page; none when it is neither text nor number.
std::optional<qint64> timelineOf(const QJsonObject& keys);

} // namespace dev::homework
