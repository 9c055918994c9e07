#pragma once
// The homework every homework handler works on: the demo data (data/homework.json), read once
// per server into DevState::store, where praise, comments, scores, corrections, deletions and
// hand-ins are kept; and the shapes the answers give homework, answers and comments in.
#include "DevHandlerSupport.h"

#include <algorithm>

namespace dev::homework {

constexpr int kPageSize = 10;

inline const QString kNoWork = QStringLiteral("作业不存在");
inline const QString kNoAnswer = QStringLiteral("作业答案不存在");

inline QString text(qint64 n) { return QString::number(n); }
inline qint64 msOf(const QJsonObject& o, const char* key) { return str(o, key).toLongLong(); }

QJsonObject& works(DevState& s);       // work id → homework
QJsonObject& answers(DevState& s);     // answer id → answer
QJsonObject& challenges(DevState& s);  // challenge id → challenge record
QJsonObject& meta(DevState& s);        // the demo data, the next id, reminders sent
QJsonObject data(DevState& s);         // the demo data as read
// A new id for an answer or a challenge record.
QString nextId(DevState& s);

// Who sent the request, with the duty of that account.
struct Viewer {
    QString userId;
    QString duty;
    bool isTeacher() const { return duty == u"TEACHER"; }
};

using ViewerHandler = std::function<DevResponse(const DevRequest&, DevState&, const Viewer&)>;

// A homework path: the demo data is loaded on the first request, then the path answers
// signed-in users only (the token alone names the user unless `keys` say more).
void handleSignedIn(DevServer& server, const QString& path, ViewerHandler handler);
void handleSignedIn(DevServer& server, const QString& path, const UserKeys& keys, ViewerHandler handler);

QJsonObject studentRecord(DevState& s, const QString& userId);
QJsonObject classRecord(DevState& s, const QString& classId);
QStringList studentsIn(DevState& s, const QString& classId);
QStringList classIdsOf(const QJsonObject& work);

// Name, head image and position of a teacher or student, for cards, answers and comments.
struct Person {
    QString name, head, position;
};
Person personOf(DevState& s, const QString& userId);

// File records with the addresses where the local server serves them.
QJsonArray resources(const DevRequest& r, const QJsonArray& files);
// A path of the local server as a whole address; empty stays empty.
QString address(const DevRequest& r, const QString& relative);

bool isExpired(const DevState& s, const QJsonObject& work);
// Answers of a homework, newest first.
QList<QJsonObject> answersOf(DevState& s, const QString& workId);
QJsonObject answerOf(DevState& s, const QString& workId, const QString& studentId);
bool isCorrected(const QJsonObject& answer);
void saveAnswer(DevState& s, const QJsonObject& a);
int studentCount(DevState& s, const QJsonObject& work);
// The class records of a homework card.
QJsonArray classList(DevState& s, const QStringList& classIds);
// The children of a parent: students whose guardian the parent is.
QJsonArray childrenOf(DevState& s, const QString& parentId);

// The student whose homework a student or parent asks about: the student themself, or one of
// the parent's children (the first when none is named). Null when the viewer may not see it.
QString studentFor(DevState& s, const Viewer& v, const QString& asked);
bool workReaches(DevState& s, const QJsonObject& work, const QString& studentId);

QJsonArray commentsJSON(DevState& s, const QJsonObject& answer);
// One answer as an answer list gives it. The completion detail names the student with
// studentName/studentHeadIcon/content, the classmates' list with userName/userIcon/context.
QJsonObject commituserJSON(DevState& s, const DevRequest& r, const QJsonObject& a, const QString& viewerId, bool teacherNames);
QString subjectName(DevState& s, const QJsonObject& w);
QJsonArray workItemsJSON(const DevRequest& r, const QJsonObject& w);

// The answer named by the request, when the viewer may see it.
QJsonObject visibleAnswer(DevState& s, const DevRequest& r, const Viewer& v);
// Praise and comments come alike from the teacher's and from the students' screens.
DevResponse setPraise(DevState& s, const DevRequest& r, const Viewer& v, bool praise);
DevResponse addComment(DevState& s, const DevRequest& r, const Viewer& v);

// Newest first, then the page after `timeline` ("0" or absent: the first page).
template <class Key>
QList<QJsonObject> page(QList<QJsonObject> list, const QString& timeline, Key key)
{
    std::sort(list.begin(), list.end(), [&](const QJsonObject& a, const QJsonObject& b) { return key(a) > key(b); });
    const qint64 before = timeline.toLongLong();
    if (before > 0)
        list.erase(std::remove_if(list.begin(), list.end(), [&](const QJsonObject& o) { return key(o) >= before; }), list.end());
    return list.mid(0, kPageSize);
}

} // namespace dev::homework
