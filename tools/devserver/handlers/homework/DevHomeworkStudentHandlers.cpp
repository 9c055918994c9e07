// Homework for students and parents: the list, hand-in, detail, classmates' answers, praise,
// comments and a parent's children.
#include "DevHomeworkData.h"
#include "model/DevFileTypes.h"
#include "model/DevLearningStore.h"
#include "model/DevSchoolStore.h"
#include "model/DevUploadStore.h"

namespace dev::homework {
namespace {

// A homework in the second names, as the list of students and parents gives it.
QJsonObject studentWorkJSON(DevState& s, const DevRequest& r, const DevHomework& w, const QString& studentId)
{
    // One store over the shared state serves every count and lookup the card makes, so the counts
    // show the store as it stands when the list is asked for.
    const DevHomeworkStore store(s);
    const Person p = personOf(s, r, w.publisherId);
    // Any answer this student has for the homework counts as handed in, whether or not the teacher
    // has corrected it. This one flag sets both finishStatus and expireStatus.
    const bool handedIn = store.submissionOf(w.workId, studentId).exists();
    return {{QStringLiteral("userPosition"), p.position},
            {QStringLiteral("englishWords"), w.englishWords},
            {QStringLiteral("workStudentNum"), text(store.studentCount(w))},
            {QStringLiteral("classes"), classList(s, w.classIds)},
            {QStringLiteral("workId"), w.workId},
            {QStringLiteral("tapeFileUrl"), address(r, w.tapeUrl)},
            {QStringLiteral("context"), w.content},
            {QStringLiteral("userIcon"), p.head},
            {QStringLiteral("files"), resources(r, w.files)},
            {QStringLiteral("userId"), w.publisherId},
            {QStringLiteral("userName"), p.name},
            {QStringLiteral("workType"), w.workType},
            {QStringLiteral("subjectName"), subjectName(s, w)},
            {QStringLiteral("publishTime"), text(w.publishTime)},
            {QStringLiteral("requireCommitTime"), text(w.deadline)},
            {QStringLiteral("unitName"), w.unitName},
            {QStringLiteral("workSubStudentNum"), text(store.handedInCount(w.workId))},
            {QStringLiteral("workItemNum"), workItemNum(s, w)},
            {QStringLiteral("finishStatus"), handedIn ? QStringLiteral("1") : QStringLiteral("0")},
            // A homework handed in is never overdue, whatever its deadline.
            {QStringLiteral("expireStatus"), !handedIn && isExpired(s, w) ? QStringLiteral("0") : QStringLiteral("1")}};
}

// A handed-in file is one the upload endpoint keeps: it is fetched back from there, under the
// name it was uploaded with.
QJsonObject handedInFile(const DevState& s, const DevRequest& r, QJsonObject file)
{
    // The address is always rebuilt from fileKey on this server's own address, so any url the
    // client put in the record is overwritten. The caller checks first that fileKey is not empty.
    file = typedFile(file);
    const QString url = serverAddress(r) + QStringLiteral("/uploads/") + str(file, "fileKey");
    file.insert(QStringLiteral("url"), url);
    // The name comes from the upload store, looked up by the file's key. The name the client sent
    // is passed along to that lookup.
    file.insert(QStringLiteral("fileName"), DevUploadStore(s).nameOf(str(file, "fileKey"), str(file, "fileName")));
    // For fileType "6" the preview address is the file itself; no separate small copy is made.
    if (str(file, "fileType") == u"6")
        file.insert(QStringLiteral("smallUrl"), url);
    return file;
}

// The homework named by `workId` as seen by the student a student or parent asks about.
struct StudentWork {
    // This is null when the viewer may not see the asked-for student. It is empty when the
    // parameters were refused before any lookup.
    QString studentId;
    // This may be a record that does not exist. Read it only when refusal is empty.
    DevHomework work;
    // When this is set, the caller returns it as its answer and ignores the other two fields.
    std::optional<DevResponse> refusal;
};

// Checks the shape of workId and studentId first, then resolves the student through studentFor,
// then requires that the homework has reached that student's class. An empty askedStudent means
// the student themself, or a parent's first child.
StudentWork studentWork(DevState& s, const DevRequest& r, const Viewer& v, const QString& askedStudent)
{
    const auto workId = requiredText(r.keys, "workId");
    if (!workId || !optionalTextOk(r.keys, "studentId"))
        return {{}, {}, DevResponse::refuse(kBadParameter)};
    StudentWork out{studentFor(s, v, askedStudent), DevHomeworkStore(s).homework(*workId), std::nullopt};
    // An unseeable student and a homework that is unpublished or deleted get the same "作业不存在"
    // answer. The reply does not tell which of the two it was.
    if (out.studentId.isNull() || !workReaches(s, out.work, out.studentId))
        out.refusal = DevResponse::refuse(kNoWork);
    return out;
}

// Every path below goes through handleSignedIn, so each handler receives the resolved Viewer and
// never reads the token itself.
const DevRegistrar homeworkStudentHandlersRegistrar([](DevServer& server) {
    // Praise, unpraise and comment are the same shared functions the teacher's workManager paths
    // call. Only the path differs.
    handleSignedIn(server, QStringLiteral("cloudWork/Praise"), [](const DevRequest& r, DevState& s, const Viewer& v) { return setPraise(s, r, v, true); });
    handleSignedIn(server, QStringLiteral("cloudWork/UnPraise"), [](const DevRequest& r, DevState& s, const Viewer& v) { return setPraise(s, r, v, false); });
    handleSignedIn(server, QStringLiteral("cloudWork/comment"), [](const DevRequest& r, DevState& s, const Viewer& v) { return addComment(s, r, v); });

    handleSignedIn(server, QStringLiteral("cloudWork/GetCloudWorks"), [](const DevRequest& r, DevState& s, const Viewer& v) {
        // A missing timeline means the first page (0). A timeline that is neither text nor number
        // is refused, like a malformed workStatus or studentId.
        const auto before = timelineOf(r.keys);
        if (!optionalTextOk(r.keys, "workStatus") || !before || !optionalTextOk(r.keys, "studentId"))
            return DevResponse::refuse(kBadParameter);
        // A parent may name one of their children or leave studentId empty for the first child.
        // Asking about someone else's child gives a null id.
        const QString studentId = studentFor(s, v, str(r.keys, "studentId"));
        if (studentId.isNull())
            return DevResponse::refuse(QStringLiteral("无权查看该学生的作业"));
        QJsonArray out;
        const QString classId = DevSchoolStore(s).classOf(studentId);
        // The store pages by the student's class and, for hand-in state, by the student. It also
        // gets the workStatus filter, the timeline and the current time; each homework it returns
        // becomes a student card.
        for (const DevHomework& w : DevHomeworkStore(s).studentPage(classId, studentId, int(number(r.keys, "workStatus")), *before, s.now()))
            out.append(studentWorkJSON(s, r, w, studentId));
        return DevResponse::ok({{QStringLiteral("works"), out}});
    });

    handleSignedIn(server, QStringLiteral("cloudWork/CommitCloudWork"), [](const DevRequest& r, DevState& s, const Viewer& v) {
        // A missing or null files key means no files; toArray then gives an empty array. Any value
        // other than an array is refused.
        const QJsonValue filesSent = r.keys.value(QStringLiteral("files"));
        if (!optionalTextOk(r.keys, "content") || !optionalTextOk(r.keys, "challengeId") || !optionalTextOk(r.keys, "score")
            || !(filesSent.isUndefined() || filesSent.isNull() || filesSent.isArray()))
            return DevResponse::refuse(kBadParameter);
        // The answer is the student's own: a parent sees it, but does not hand it in.
        if (v.duty != u"STUDENT")
            return DevResponse::refuse(QStringLiteral("只有学生可以提交作业"));
        // An empty asked student makes studentFor pick the student themself, so a student can hand
        // in only their own answer.
        const StudentWork t = studentWork(s, r, v, QString());
        if (t.refusal)
            return *t.refusal;
        // The deadline is checked before the corrected flag, so an expired homework is refused as
        // expired even when it has already been corrected.
        if (isExpired(s, t.work))
            return DevResponse::refuse(QStringLiteral("作业已截止,不能再提交"));
        // A handed-in homework offers no second hand-in, and one would wipe the teacher's grade
        // and remark: once corrected, the answer stays as it was corrected.
        if (DevHomeworkStore(s).submissionOf(t.work.workId, t.studentId).corrected)
            return DevResponse::refuse(kCorrectedAlready);
        QJsonArray files;
        // One file without a fileKey refuses the whole hand-in, and nothing is stored. Files
        // already converted in this loop are dropped.
        for (const QJsonValue f : filesSent.toArray()) {
            const QJsonObject file = f.toObject();
            if (str(file, "fileKey").isEmpty())
                return DevResponse::refuse(QStringLiteral("文件不完整"));
            files.append(handedInFile(s, r, file));
        }
        const QString content = str(r.keys, "content"), challengeId = str(r.keys, "challengeId");
        // An answer needs non-blank text, a file, or a challenge. Content "  " alone is refused; "
        // " with one file passes, and the content is stored untrimmed.
        if (content.trimmed().isEmpty() && files.isEmpty() && challengeId.isEmpty())
            return DevResponse::refuse(QStringLiteral("请填写作业内容"));
        DevSubmission a;
        a.workId = t.work.workId;
        a.studentId = t.studentId;
        // The class is read at hand-in time and kept with the answer.
        a.classId = DevSchoolStore(s).classOf(t.studentId);
        a.content = content;
        a.files = files;
        // The hand-in time is the server's clock; the request cannot set it.
        a.subTime = s.now();
        // The score a hand-in brings (spoken English, score booster) is the student's own: it
        // does not make the answer corrected.
        a.score = str(r.keys, "score");
        a.challengeId = challengeId;
        // A challenge that matches replaces the score the client sent and adds its score text.
        // With no match, the sent score stays and scoreText stays empty.
        if (!challengeId.isEmpty()) {
            // The challenge the student played for this homework, as the learning store filed it.
            for (const DevChallenge& c : DevLearningStore(s).challengesOfWork(t.studentId, t.work.workId))
                if (c.challengeId == challengeId) {
                    // The loop does not stop at the first match, so if two records share the id,
                    // the last one wins.
                    a.score = QString::number(c.score);
                    a.scoreText = c.scoreText;
                }
        }
        // Everything is checked before this call, so a refused request never writes to the store.
        DevHomeworkStore(s).handIn(a);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("提交成功")}});
    });

    handleSignedIn(server, QStringLiteral("cloudWork/GetCloudWorkDetail"), [](const DevRequest& r, DevState& s, const Viewer& v) {
        // The student's id is taken from the request here, so a parent can open the detail for a
        // chosen child.
        const StudentWork t = studentWork(s, r, v, str(r.keys, "studentId"));
        if (t.refusal)
            return *t.refusal;
        const DevHomeworkStore store(s);
        const DevHomework& w = t.work;
        const Person p = personOf(s, r, w.publisherId);
        // This answer may not exist. Its fields are read below only after exists() is checked,
        // apart from finishStatus and correctStatus, which report that check.
        const DevSubmission a = store.submissionOf(w.workId, t.studentId);
        // correctStatus is "2" when corrected and "0" otherwise. isExpire follows the list's
        // convention, where "0" means past the deadline.
        const QJsonObject pubInfo{{QStringLiteral("userId"), w.publisherId},
                                  {QStringLiteral("userName"), p.name},
                                  {QStringLiteral("userIcon"), p.head},
                                  {QStringLiteral("userPosition"), p.position},
                                  {QStringLiteral("publishTime"), text(w.publishTime)},
                                  {QStringLiteral("requireCommitTime"), text(w.deadline)},
                                  {QStringLiteral("requireCommitType"), w.requireCommitType},
                                  {QStringLiteral("subjectName"), subjectName(s, w)},
                                  {QStringLiteral("unitName"), w.unitName},
                                  {QStringLiteral("context"), w.content},
                                  {QStringLiteral("englishWords"), w.englishWords},
                                  {QStringLiteral("workItemNum"), workItemNum(s, w)},
                                  {QStringLiteral("workStudentNum"), text(store.studentCount(w))},
                                  {QStringLiteral("workSubStudentNum"), text(store.handedInCount(w.workId))},
                                  {QStringLiteral("tapeFileUrl"), address(r, w.tapeUrl)},
                                  {QStringLiteral("finishStatus"), a.exists() ? QStringLiteral("1") : QStringLiteral("0")},
                                  {QStringLiteral("correctStatus"), a.corrected ? QStringLiteral("2") : QStringLiteral("0")},
                                  {QStringLiteral("workItems"), workItemsJSON(r, w)},
                                  {QStringLiteral("bankId"), w.bankId},
                                  {QStringLiteral("taskType"), w.workType},
                                  {QStringLiteral("unitId"), w.unitId},
                                  {QStringLiteral("isExpire"), isExpired(s, w) ? QStringLiteral("0") : QStringLiteral("1")}};
        // pubInfo is always present. finishInfo appears only once the student has answered, and
        // correctInfo only once the answer is corrected.
        QJsonObject answer{{QStringLiteral("pubInfo"), pubInfo}};
        if (a.exists()) {
            // Both finishInfo and correctInfo give a.score, so a grade the teacher sets later
            // shows in both places.
            answer.insert(QStringLiteral("finishInfo"), QJsonObject{{QStringLiteral("files"), resources(r, a.files)},
                                                                    {QStringLiteral("finishContent"), a.content},
                                                                    {QStringLiteral("finishTime"), text(a.subTime)},
                                                                    {QStringLiteral("score"), a.score},
                                                                    {QStringLiteral("scorecontext"), a.scoreText}});
            if (a.corrected)
                answer.insert(QStringLiteral("correctInfo"), QJsonObject{{QStringLiteral("context"), a.correction},
                                                                         {QStringLiteral("score"), a.score},
                                                                         {QStringLiteral("praiseStatus"), a.correctionPraise ? QStringLiteral("1") : QStringLiteral("0")}});
        }
        return DevResponse::ok(answer);
    });

    handleSignedIn(server, QStringLiteral("cloudWork/GetWorkCommunation"), [](const DevRequest& r, DevState& s, const Viewer& v) {
        const auto before = timelineOf(r.keys);
        // The timeline is checked before the work lookup, so a malformed page request is refused
        // without reading the store.
        if (!before)
            return DevResponse::refuse(kBadParameter);
        const StudentWork t = studentWork(s, r, v, str(r.keys, "studentId"));
        if (t.refusal)
            return *t.refusal;
        const DevHomeworkStore store(s);
        // Classmates' answers are shown to those who handed in their own.
        const DevSubmission own = store.submissionOf(t.work.workId, t.studentId);
        // A student who has not answered sees no classmates' answers, even when the homework has
        // reached them.
        if (!own.exists())
            return DevResponse::refuse(QStringLiteral("请先提交作业"));
        QJsonArray out;
        // The first page opens with the student's own answer, with what the teacher and the
        // classmates said of it; the classmates' answers follow under their heading.
        if (*before == 0)
            out.append(commituserJSON(s, r, own, t.work, v.userId, false));
        // teacherNames is false: students and parents get the names an answer list gives its own
        // readers, not those the teacher sees.
        for (const DevSubmission& a : store.classmatesPage(t.work.workId, DevSchoolStore(s).classOf(t.studentId), t.studentId, *before))
            out.append(commituserJSON(s, r, a, t.work, v.userId, false));
        return DevResponse::ok({{QStringLiteral("theirWorks"), out}});
    });

    handleSignedIn(server, QStringLiteral("member/getChildByParentId"), [](const DevRequest& r, DevState& s, const Viewer& v) {
        const auto parentId = requiredText(r.keys, "parentId");
        if (!parentId)
            return DevResponse::refuse(kBadParameter);
        // A parent can list only their own children. Passing another parent's id is refused, even
        // when that id is valid.
        if (*parentId != v.userId)
            return DevResponse::refuse(QStringLiteral("无权查看"));
        const DevSchoolStore school(s);
        QJsonArray children;
        for (const QString& studentId : school.childrenOf(v.userId)) {
            const DevPerson child = school.person(studentId);
            const DevClass c = school.classRecord(school.classOf(studentId));
            // A child with no account gets an empty info object, so mobile and email come out as
            // empty text rather than as an error.
            const auto account = school.accountByUserId(studentId);
            const QJsonObject info = account ? account->info : QJsonObject();
            children.append(QJsonObject{{QStringLiteral("studentId"), studentId},
                                        {QStringLiteral("studentName"), child.name},
                                        {QStringLiteral("mobile"), str(info, "mobile")},
                                        {QStringLiteral("email"), str(info, "email")},
                                        {QStringLiteral("classId"), c.classId},
                                        {QStringLiteral("className"), c.className},
                                        {QStringLiteral("gradeName"), c.gradeName},
                                        {QStringLiteral("gradeNum"), c.gradeId},
                                        {QStringLiteral("schoolId"), school.schoolId()},
                                        {QStringLiteral("schoolName"), school.schoolName()}});
        }
        return DevResponse::ok({{QStringLiteral("childs"), children}});
    });
});

} // namespace
} // namespace dev::homework
