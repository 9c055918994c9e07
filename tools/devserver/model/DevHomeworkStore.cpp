/*
 * Keeps homework, teaching tasks and students' hand-ins in SQL tables, alongside class links,
 * reminder counts, praise and comments. The schema object pairs a table creator with a seed that
 * loads demo homework, tasks and answers from JSON through the same store methods the server
 * calls. Reads select fixed column lists and map rows back by position, so each column string and
 * its row mapper must change together. Pages are keyset pages on publish or hand-in time, so add
 * and handIn pass those times through unusedTime with a query for clashes.
 */
#include "DevHomeworkStore.h"
#include "DevDatabase.h"
#include "DevFileTypes.h"
#include "DevLearningStore.h"
#include "DevSchoolStore.h"
#include "DevServer.h"

#include <limits>

namespace dev {

namespace {

// Milliseconds in an hour; every time here is a millisecond count.
constexpr qint64 kHour = 3600 * 1000;

// Each index leads with what a page filters on and ends with the time it orders by; for example,
// homework_classes_class serves both studentPage and classPage.
void createTables(DevState& s)
{
    for (const char* ddl : {
             // class_ids repeats the links in order, for reading a homework whole.
             "CREATE TABLE homework(work_id TEXT PRIMARY KEY, publisher_id TEXT NOT NULL, work_type TEXT NOT NULL, subject_id TEXT NOT NULL DEFAULT '',"
             " unit_id TEXT NOT NULL DEFAULT '', unit_name TEXT NOT NULL DEFAULT '', content TEXT NOT NULL DEFAULT '', english_words TEXT NOT NULL DEFAULT '',"
             " tape_url TEXT NOT NULL DEFAULT '', require_commit_type TEXT NOT NULL DEFAULT '0', bank_id TEXT NOT NULL DEFAULT '',"
             " items TEXT NOT NULL DEFAULT '[]', files TEXT NOT NULL DEFAULT '[]', class_ids TEXT NOT NULL DEFAULT '[]',"
             " publish_time INTEGER NOT NULL, deadline INTEGER NOT NULL, is_task INTEGER NOT NULL DEFAULT 0, deleted INTEGER NOT NULL DEFAULT 0)",
             "CREATE INDEX homework_publisher ON homework(publisher_id, publish_time)",
             "CREATE INDEX homework_tasks ON homework(publisher_id, is_task, publish_time)",
             // The publish time is repeated here so that a class's list is read off one index.
             "CREATE TABLE homework_classes(work_id TEXT NOT NULL REFERENCES homework(work_id), class_id TEXT NOT NULL, publish_time INTEGER NOT NULL,"
             " PRIMARY KEY(work_id, class_id))",
             "CREATE INDEX homework_classes_class ON homework_classes(class_id, publish_time)",
             "CREATE TABLE homework_reminders(work_id TEXT PRIMARY KEY REFERENCES homework(work_id), count INTEGER NOT NULL)",
             "CREATE TABLE submissions(answer_id TEXT PRIMARY KEY, work_id TEXT NOT NULL REFERENCES homework(work_id), student_id TEXT NOT NULL,"
             " class_id TEXT NOT NULL DEFAULT '', sub_time INTEGER NOT NULL, content TEXT NOT NULL DEFAULT '', files TEXT NOT NULL DEFAULT '[]',"
             " score TEXT NOT NULL DEFAULT '', score_text TEXT NOT NULL DEFAULT '', syn_scores TEXT NOT NULL DEFAULT '[]',"
             " challenge_id TEXT NOT NULL DEFAULT '', corrected INTEGER NOT NULL DEFAULT 0, correction TEXT NOT NULL DEFAULT '',"
             " correction_praise INTEGER NOT NULL DEFAULT 0, UNIQUE(work_id, student_id))",
             "CREATE INDEX submissions_work ON submissions(work_id, sub_time)",
             "CREATE INDEX submissions_class ON submissions(work_id, class_id, sub_time)",
             "CREATE INDEX submissions_open ON submissions(corrected, work_id)",
             "CREATE TABLE submission_praise(answer_id TEXT NOT NULL REFERENCES submissions(answer_id), user_id TEXT NOT NULL, sort INTEGER NOT NULL,"
             " PRIMARY KEY(answer_id, user_id))",
             "CREATE TABLE submission_comments(comment_id INTEGER PRIMARY KEY AUTOINCREMENT, answer_id TEXT NOT NULL REFERENCES submissions(answer_id),"
             " user_id TEXT NOT NULL, content TEXT NOT NULL, time INTEGER NOT NULL)",
             "CREATE INDEX submission_comments_answer ON submission_comments(answer_id, comment_id)",
         })
        Sql::run(s, QString::fromLatin1(ddl));
}

// Ids may arrive as JSON numbers or strings. A value jsonInteger reads as an integer becomes its
// decimal text, so 301 and "301" both give "301". Anything else gives its string value, which is
// empty for non-strings.
QStringList stringList(const QJsonArray& a)
{
    QStringList out;
    for (const QJsonValue v : a) {
        const std::optional<qint64> n = jsonInteger(v);
        out.append(n ? QString::number(*n) : v.toString());
    }
    return out;
}

void seed(DevState& s)
{
    const DevHomeworkStore store(s);
    const DevSchoolStore school(s);
    // The seed time is rounded down to a whole minute, so every offset below counts from a minute
    // boundary.
    const qint64 now = s.now() / 60000 * 60000;
    // Turns a fractional hour offset into a past time: 1.5 gives now − 5,400,000. A missing key
    // reads as 0 and gives now itself.
    const auto hoursAgo = [now](const QJsonObject& o, const char* key) { return now - qint64(o.value(QLatin1String(key)).toDouble() * kHour); };
    const QJsonObject d = s.loadData(QStringLiteral("homework.json"));
    for (const QJsonValue v : d.value(QStringLiteral("works")).toArray()) {
        const QJsonObject o = v.toObject();
        DevHomework w;
        w.workId = jsonField(o, "workId");
        // The demo teacher's, unless the homework names another.
        w.publisherId = o.contains(QStringLiteral("publisherId")) ? jsonField(o, "publisherId") : jsonField(d, "teacherId");
        w.workType = jsonField(o, "workType");
        w.subjectId = jsonField(o, "subjectId");
        w.unitId = jsonField(o, "unitId");
        w.unitName = jsonField(o, "unitName");
        w.content = jsonField(o, "context");
        w.englishWords = jsonField(o, "englishWords");
        w.tapeUrl = jsonField(o, "tapeFileUrl");
        w.requireCommitType = jsonField(o, "requireCommitType");
        w.bankId = jsonField(o, "bankId");
        w.items = o.value(QStringLiteral("workItems")).toArray();
        w.files = o.value(QStringLiteral("files")).toArray();
        w.classIds = stringList(o.value(QStringLiteral("classIds")).toArray());
        w.publishTime = hoursAgo(o, "publishHoursAgo");
        // Homework deadlines count forward from the seed time, not from the publish time as the
        // tasks' deadlines do.
        w.deadline = now + qint64(o.value(QStringLiteral("deadlineHours")).toDouble() * kHour);
        store.add(w);
    }
    // The cloud-teaching home's demo tasks: times count back from the seed in minutes.
    const QJsonObject teach = s.loadData(QStringLiteral("cloudteach.json"));
    for (const QJsonValue v : teach.value(QStringLiteral("tasks")).toArray()) {
        const QJsonObject o = v.toObject();
        DevHomework w;
        w.workId = jsonField(o, "taskId");
        w.publisherId = jsonField(d, "teacherId");
        w.workType = jsonField(o, "taskType");
        w.subjectId = jsonField(o, "subjectId");
        w.unitId = jsonField(o, "lessonId");
        w.unitName = jsonField(o, "lessonName");
        w.content = jsonField(o, "content");
        w.englishWords = jsonField(o, "englishWords");
        w.tapeUrl = jsonField(o, "audio");
        w.requireCommitType = jsonField(o, "requireCommitType").isEmpty() ? QStringLiteral("0") : jsonField(o, "requireCommitType");
        w.files = o.value(QStringLiteral("resources")).toArray();
        w.classIds = stringList(o.value(QStringLiteral("classes")).toArray());
        // minutesAgo 90 puts the publish time 5,400,000 ms before the seed, and endHours 2 sets
        // the deadline two hours after it. The deadline is fixed here, before add may shift the
        // publish time.
        w.publishTime = now - qint64(o.value(QStringLiteral("minutesAgo")).toDouble() * 60000);
        w.deadline = w.publishTime + qint64(o.value(QStringLiteral("endHours")).toDouble() * kHour);
        w.isTask = true;
        store.add(w);
    }
    // Answers are seeded after all homework and tasks, since a correction below looks up the
    // answer's homework for its publisher.
    for (const QJsonValue v : d.value(QStringLiteral("answers")).toArray()) {
        const QJsonObject o = v.toObject();
        DevSubmission a;
        a.answerId = jsonField(o, "answerId");
        a.workId = jsonField(o, "workId");
        a.studentId = jsonField(o, "userId");
        // The class is the one the school store gives for the student now; handIn stores classId
        // exactly as given.
        a.classId = school.classOf(a.studentId);
        a.subTime = hoursAgo(o, "subHoursAgo");
        a.content = jsonField(o, "content");
        a.files = o.value(QStringLiteral("files")).toArray();
        a.score = jsonField(o, "score");
        a.scoreText = jsonField(o, "scorecontext");
        a.synClassScores = o.value(QStringLiteral("synClassScores")).toArray();
        a.challengeId = jsonField(o, "challengeId");
        // handIn resets any correction on an existing row, so the seeded correction has to be
        // written after it.
        store.handIn(a);
        const QJsonObject correction = o.value(QStringLiteral("correct")).toObject();
        if (!correction.isEmpty()) {
            // This is written straight to the table rather than through correct(). As a result no
            // praise row is added for the teacher, and the comment gets the seed's own time
            // instead of now.
            Sql::run(s, QStringLiteral("UPDATE submissions SET corrected = 1, correction = ?, correction_praise = ? WHERE answer_id = ?"),
                     {jsonField(correction, "context"), jsonField(correction, "praiseStatus") == u"1" ? 1 : 0, a.answerId});
            // As a correction made in the app: the remark joins the answer's comments as the
            // teacher's, at the time it was made.
            if (!jsonField(correction, "context").trimmed().isEmpty())
                store.addComment(a.answerId, store.homework(a.workId).publisherId, jsonField(correction, "context"), hoursAgo(correction, "correctHoursAgo"));
        }
        // Each praise takes the next value of a shared sort counter, so praisers() returns them in
        // the seed's order.
        for (const QString& user : stringList(o.value(QStringLiteral("praisers")).toArray()))
            store.setPraise(a.answerId, user, true);
        for (const QJsonValue c : o.value(QStringLiteral("comments")).toArray())
            store.addComment(a.answerId, jsonField(c.toObject(), "userId"), jsonField(c.toObject(), "commentContent"), hoursAgo(c.toObject(), "commentHoursAgo"));
    }
}

const DevStoreSchema homeworkSchema(30, "homework", createTables, seed);

// Column positions here are the indexes homeworkFrom reads. The trailing space lets callers append
// their FROM clause directly.
const QString kHomeworkColumns = QStringLiteral(
    "SELECT h.work_id, h.publisher_id, h.work_type, h.subject_id, h.unit_id, h.unit_name, h.content, h.english_words, h.tape_url,"
    " h.require_commit_type, h.bank_id, h.items, h.files, h.class_ids, h.publish_time, h.deadline, h.is_task, h.deleted ");

DevHomework homeworkFrom(const Sql& q)
{
    DevHomework w;
    w.workId = q.text(0);
    w.publisherId = q.text(1);
    w.workType = q.text(2);
    w.subjectId = q.text(3);
    w.unitId = q.text(4);
    w.unitName = q.text(5);
    w.content = q.text(6);
    w.englishWords = q.text(7);
    w.tapeUrl = q.text(8);
    w.requireCommitType = q.text(9);
    w.bankId = q.text(10);
    w.items = q.array(11);
    w.files = q.array(12);
    // class_ids holds the JSON array add wrote from the string list; stringList also accepts
    // numbers in it.
    w.classIds = stringList(q.array(13));
    w.publishTime = q.integer(14);
    w.deadline = q.integer(15);
    w.isTask = q.integer(16) != 0;
    w.deleted = q.integer(17) != 0;
    return w;
}

// Unlike kHomeworkColumns, this list already names its table as `a`, so callers append a WHERE or
// a JOIN.
const QString kSubmissionColumns = QStringLiteral(
    "SELECT a.answer_id, a.work_id, a.student_id, a.class_id, a.sub_time, a.content, a.files, a.score, a.score_text, a.syn_scores,"
    " a.challenge_id, a.corrected, a.correction, a.correction_praise FROM submissions a ");

DevSubmission submissionFrom(const Sql& q)
{
    DevSubmission a;
    a.answerId = q.text(0);
    a.workId = q.text(1);
    a.studentId = q.text(2);
    a.classId = q.text(3);
    a.subTime = q.integer(4);
    a.content = q.text(5);
    a.files = q.array(6);
    a.score = q.text(7);
    a.scoreText = q.text(8);
    a.synClassScores = q.array(9);
    a.challengeId = q.text(10);
    a.corrected = q.integer(11) != 0;
    a.correction = q.text(12);
    a.correctionPraise = q.integer(13) != 0;
    return a;
}

// Steps the query to its end. Like homeworkList, it expects a query that has not been stepped yet.
QList<DevSubmission> submissionList(Sql& q)
{
    QList<DevSubmission> out;
    while (q.next())
        out.append(submissionFrom(q));
    return out;
}

QList<DevHomework> homeworkList(Sql& q)
{
    QList<DevHomework> out;
    while (q.next())
        out.append(homeworkFrom(q));
    return out;
}

// A `before` of 0 or less means the first page: the bound becomes the largest qint64, so `< ?`
// admits every row.
qint64 pageEnd(qint64 before) { return before > 0 ? before : std::numeric_limits<qint64>::max(); }

// The tab's condition on the homework `h` (open: not past its deadline, which is bound).
QString tabCondition(int tab)
{
    switch (tab) {
    // Only tab 1 adds a placeholder, which the caller must bind right after the page bound. That
    // is why each caller checks tab == 1 when binding.
    case 1: return QStringLiteral(" AND h.deadline >= ?");
    case 2: return QStringLiteral(" AND h.work_type = '1'");
    case 3: return QStringLiteral(" AND h.work_type <> '1'");
    default: return {};
    }
}

} // namespace

QList<DevHomework> DevHomeworkStore::studentPage(const QString& classId, const QString& studentId, int tab, qint64 before, qint64 now) const
{
    // Reads through homework_classes so the filter and the order use its (class_id, publish_time)
    // index. c.publish_time equals the homework's, because add writes the final time to both.
    QString sql = kHomeworkColumns
                  + QStringLiteral("FROM homework_classes c JOIN homework h ON h.work_id = c.work_id"
                                   " WHERE c.class_id = ? AND c.publish_time <= ? AND c.publish_time < ? AND h.deleted = 0")
                  + tabCondition(tab);
    // This clause follows the tab's deadline test, so the binds run: class, now, page end, then
    // deadline now, then student.
    if (tab == 1)
        sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM submissions a WHERE a.work_id = h.work_id AND a.student_id = ?)");
    // work_id orders rows that share a time. The page size is formatted into the SQL text, not
    // bound.
    sql += QStringLiteral(" ORDER BY c.publish_time DESC, h.work_id DESC LIMIT %1").arg(kPageSize);
    Sql q(m_s, sql);
    q.bind(classId).bind(now).bind(pageEnd(before));
    if (tab == 1)
        q.bind(now).bind(studentId);
    return homeworkList(q);
}

QList<DevHomework> DevHomeworkStore::classPage(const QString& classId, const QString& subjectId, qint64 before, qint64 now) const
{
    Sql q(m_s, kHomeworkColumns
                   + QStringLiteral("FROM homework_classes c JOIN homework h ON h.work_id = c.work_id"
                                    " WHERE c.class_id = ? AND c.publish_time <= ? AND c.publish_time < ? AND h.deleted = 0 AND (? = '' OR h.subject_id = ?)"
                                    " ORDER BY c.publish_time DESC, h.work_id DESC LIMIT %1")
                         .arg(kPageSize));
    // The subject is bound twice so that `? = ''` lets an empty subject match every homework.
    q.bind(classId).bind(now).bind(pageEnd(before)).bind(subjectId).bind(subjectId);
    return homeworkList(q);
}

QList<DevHomework> DevHomeworkStore::publisherPage(const QString& publisherId, int tab, const QString& subjectId, const QString& classId,
                                                   qint64 before, qint64 now) const
{
    // There is no `publish_time <= now` test here, so a publisher's list also shows homework not
    // yet published to students.
    QString sql = kHomeworkColumns + QStringLiteral("FROM homework h WHERE h.publisher_id = ? AND h.publish_time < ? AND h.deleted = 0") + tabCondition(tab);
    if (!subjectId.isEmpty())
        sql += QStringLiteral(" AND h.subject_id = ?");
    if (!classId.isEmpty())
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM homework_classes c WHERE c.work_id = h.work_id AND c.class_id = ?)");
    sql += QStringLiteral(" ORDER BY h.publish_time DESC, h.work_id DESC LIMIT %1").arg(kPageSize);
    Sql q(m_s, sql);
    // Binds follow the order the clauses were appended: publisher and page end, then the deadline,
    // subject and class where present.
    q.bind(publisherId).bind(pageEnd(before));
    if (tab == 1)
        q.bind(now);
    if (!subjectId.isEmpty())
        q.bind(subjectId);
    if (!classId.isEmpty())
        q.bind(classId);
    return homeworkList(q);
}

QList<DevHomework> DevHomeworkStore::taskPage(const QString& publisherId, qint64 before) const
{
    // Like publisherPage, this has no test against now, so tasks with a future publish time are
    // listed too.
    Sql q(m_s, kHomeworkColumns
                   + QStringLiteral("FROM homework h WHERE h.publisher_id = ? AND h.is_task = 1 AND h.publish_time < ? AND h.deleted = 0"
                                    " ORDER BY h.publish_time DESC, h.work_id DESC LIMIT %1")
                         .arg(kPageSize));
    q.bind(publisherId).bind(pageEnd(before));
    return homeworkList(q);
}

DevHomework DevHomeworkStore::homework(const QString& workId) const
{
    Sql q(m_s, kHomeworkColumns + QStringLiteral("FROM homework h WHERE h.work_id = ?"));
    q.bind(workId);
    // An unknown id gives a default DevHomework, whose exists() is false. A deleted homework is
    // still returned, with `deleted` set.
    return q.next() ? homeworkFrom(q) : DevHomework();
}

void DevHomeworkStore::add(DevHomework w) const
{
    // File types are worked out again from extensions on every add, for the homework's own files
    // and for each item's.
    w.files = typedFiles(w.files);
    w.items = itemsWithTypedFiles(w.items);
    // Lists page by publish time, so no two homework share one: a later one moves on a
    // millisecond, or back where moving on would keep one already due from its students.
    const QString taken = QStringLiteral("SELECT 1 FROM homework WHERE publish_time = ?");
    const qint64 wanted = w.publishTime;
    w.publishTime = unusedTime(m_s, taken, {}, wanted);
    // Example: if wanted is now and now is taken, the forward search may land on now + 1, which is
    // later than now. The search then runs backwards from wanted, so the homework stays visible at
    // once.
    if (wanted <= m_s.now() && w.publishTime > m_s.now())
        w.publishTime = unusedTime(m_s, taken, {}, wanted, -1);
    Sql::run(m_s,
             QStringLiteral("INSERT INTO homework(work_id, publisher_id, work_type, subject_id, unit_id, unit_name, content, english_words, tape_url,"
                            " require_commit_type, bank_id, items, files, class_ids, publish_time, deadline, is_task, deleted)"
                            " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {w.workId, w.publisherId, w.workType, w.subjectId, w.unitId, w.unitName, w.content, w.englishWords, w.tapeUrl,
              w.requireCommitType.isEmpty() ? QStringLiteral("0") : w.requireCommitType, w.bankId, jsonText(w.items), jsonText(w.files),
              jsonText(QJsonArray::fromStringList(w.classIds)), w.publishTime, w.deadline, w.isTask ? 1 : 0, w.deleted ? 1 : 0});
    // Each link copies the final publish time. INSERT OR IGNORE drops a class id repeated in
    // classIds, while class_ids keeps the list exactly as given.
    for (const QString& classId : w.classIds)
        Sql::run(m_s, QStringLiteral("INSERT OR IGNORE INTO homework_classes(work_id, class_id, publish_time) VALUES(?, ?, ?)"),
                 {w.workId, classId, w.publishTime});
}

void DevHomeworkStore::markDeleted(const QString& workId) const
{
    // Soft delete: the row, its links and its hand-ins stay. The page queries and uncorrected()
    // skip deleted homework; homework() and the submission reads do not.
    Sql::run(m_s, QStringLiteral("UPDATE homework SET deleted = 1 WHERE work_id = ?"), {workId});
}

void DevHomeworkStore::addReminder(const QString& workId) const
{
    // The first reminder creates the row with a count of 1; each later one adds 1.
    Sql::run(m_s, QStringLiteral("INSERT INTO homework_reminders(work_id, count) VALUES(?, 1) ON CONFLICT(work_id) DO UPDATE SET count = count + 1"),
             {workId});
}

int DevHomeworkStore::reminders(const QString& workId) const
{
    // A homework never reminded has no row, so the 0 passed as the fallback is returned.
    return Sql::scalar(m_s, QStringLiteral("SELECT count FROM homework_reminders WHERE work_id = ?"), {workId}, 0).toInt();
}

// Sums the school store's current head count for each linked class. An empty classId counts them
// all; a class the homework is not linked to gives 0.
int DevHomeworkStore::studentCount(const DevHomework& w, const QString& classId) const
{
    const DevSchoolStore school(m_s);
    int n = 0;
    for (const QString& id : w.classIds)
        if (classId.isEmpty() || id == classId)
            n += school.studentCount(id);
    return n;
}

int DevHomeworkStore::handedInCount(const QString& workId, const QString& classId) const
{
    // Counts rows by the class stored at hand-in time, not the student's present class.
    if (classId.isEmpty())
        return Sql::scalar(m_s, QStringLiteral("SELECT COUNT(*) FROM submissions WHERE work_id = ?"), {workId}, 0).toInt();
    return Sql::scalar(m_s, QStringLiteral("SELECT COUNT(*) FROM submissions WHERE work_id = ? AND class_id = ?"), {workId, classId}, 0).toInt();
}

int DevHomeworkStore::uncorrectedCount(const QString& workId) const
{
    return Sql::scalar(m_s, QStringLiteral("SELECT COUNT(*) FROM submissions WHERE work_id = ? AND corrected = 0"), {workId}, 0).toInt();
}

QList<DevSubmission> DevHomeworkStore::submissions(const QString& workId, const QString& classId) const
{
    if (classId.isEmpty()) {
        Sql q(m_s, kSubmissionColumns + QStringLiteral("WHERE a.work_id = ? ORDER BY a.sub_time DESC, a.answer_id DESC"));
        q.bind(workId);
        return submissionList(q);
    }
    Sql q(m_s, kSubmissionColumns + QStringLiteral("WHERE a.work_id = ? AND a.class_id = ? ORDER BY a.sub_time DESC, a.answer_id DESC"));
    q.bind(workId).bind(classId);
    return submissionList(q);
}

// The student's own answer is left out even though it belongs to the class. Ties are broken by
// answer_id, as in the other submission lists.
QList<DevSubmission> DevHomeworkStore::classmatesPage(const QString& workId, const QString& classId, const QString& studentId, qint64 before) const
{
    Sql q(m_s, kSubmissionColumns
                   + QStringLiteral("WHERE a.work_id = ? AND a.class_id = ? AND a.sub_time < ? AND a.student_id <> ? ORDER BY a.sub_time DESC, a.answer_id DESC LIMIT %1")
                         .arg(kPageSize));
    q.bind(workId).bind(classId).bind(pageEnd(before)).bind(studentId);
    return submissionList(q);
}

DevSubmission DevHomeworkStore::submission(const QString& answerId) const
{
    Sql q(m_s, kSubmissionColumns + QStringLiteral("WHERE a.answer_id = ?"));
    q.bind(answerId);
    return q.next() ? submissionFrom(q) : DevSubmission();
}

DevSubmission DevHomeworkStore::submissionOf(const QString& workId, const QString& studentId) const
{
    Sql q(m_s, kSubmissionColumns + QStringLiteral("WHERE a.work_id = ? AND a.student_id = ?"));
    q.bind(workId).bind(studentId);
    return q.next() ? submissionFrom(q) : DevSubmission();
}

// Joins each answer's homework to filter by publisher and skip deleted homework. An empty subject
// or class matches all, so each is bound twice.
QList<DevSubmission> DevHomeworkStore::uncorrected(const QString& publisherId, const QString& subjectId, const QString& classId) const
{
    Sql q(m_s, kSubmissionColumns
                   + QStringLiteral("JOIN homework h ON h.work_id = a.work_id WHERE h.publisher_id = ? AND h.deleted = 0 AND a.corrected = 0"
                                    " AND (? = '' OR h.subject_id = ?) AND (? = '' OR a.class_id = ?) ORDER BY a.sub_time DESC, a.answer_id DESC"));
    q.bind(publisherId).bind(subjectId).bind(subjectId).bind(classId).bind(classId);
    return submissionList(q);
}

QString DevHomeworkStore::handIn(DevSubmission a) const
{
    a.files = typedFiles(a.files);
    // A student's earlier answer to the same work keeps its id, so the upsert below replaces that
    // row instead of breaking UNIQUE(work_id, student_id).
    const DevSubmission before = submissionOf(a.workId, a.studentId);
    if (before.exists())
        a.answerId = before.answerId;
    else if (a.answerId.isEmpty())
        a.answerId = newAnswerId();
    // Classmates' answers page by hand-in time: no two of one homework share one.
    a.subTime = unusedTime(m_s, QStringLiteral("SELECT 1 FROM submissions WHERE work_id = ? AND answer_id <> ? AND sub_time = ?"), {a.workId, a.answerId},
                           a.subTime);
    // On conflict the correction fields reset, so an answer handed in again counts as uncorrected.
    // Its comments and praise rows stay.
    Sql::run(m_s,
             QStringLiteral("INSERT INTO submissions(answer_id, work_id, student_id, class_id, sub_time, content, files, score, score_text, syn_scores,"
                            " challenge_id) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(answer_id) DO UPDATE SET class_id = excluded.class_id,"
                            " sub_time = excluded.sub_time, content = excluded.content, files = excluded.files, score = excluded.score,"
                            " score_text = excluded.score_text, syn_scores = excluded.syn_scores, challenge_id = excluded.challenge_id,"
                            " corrected = 0, correction = '', correction_praise = 0"),
             {a.answerId, a.workId, a.studentId, a.classId, a.subTime, a.content, jsonText(a.files), a.score, a.scoreText, jsonText(a.synClassScores),
              a.challengeId});
    return a.answerId;
}

void DevHomeworkStore::setScore(const QString& answerId, const QString& score) const
{
    // A grade alone marks the answer corrected; no remark or comment is added.
    Sql::run(m_s, QStringLiteral("UPDATE submissions SET score = ?, corrected = 1 WHERE answer_id = ?"), {score, answerId});
}

void DevHomeworkStore::correct(const QString& answerId, const QString& teacherId, const QString& remark, bool praise, const QString& score) const
{
    // An empty score keeps the stored grade. The score is bound twice because the CASE reads it
    // twice.
    Sql::run(m_s, QStringLiteral("UPDATE submissions SET corrected = 1, correction = ?, correction_praise = ?, score = CASE WHEN ? = '' THEN score ELSE ? END"
                                 " WHERE answer_id = ?"),
             {remark, praise ? 1 : 0, score, score, answerId});
    // Passing praise as false does not remove a praise row the teacher already has.
    if (praise)
        setPraise(answerId, teacherId, true);
    // The remark is what the family reads of the correction: it joins the answer's comments as
    // the teacher's own.
    if (!remark.trimmed().isEmpty())
        addComment(answerId, teacherId, remark, m_s.now());
}

QStringList DevHomeworkStore::praisers(const QString& answerId) const
{
    QStringList out;
    Sql q(m_s, QStringLiteral("SELECT user_id FROM submission_praise WHERE answer_id = ? ORDER BY sort"));
    q.bind(answerId);
    while (q.next())
        out.append(q.text(0));
    return out;
}

void DevHomeworkStore::setPraise(const QString& answerId, const QString& userId, bool praise) const
{
    if (praise)
        Sql::run(m_s, QStringLiteral("INSERT OR IGNORE INTO submission_praise(answer_id, user_id, sort) VALUES(?, ?, ?)"),
                 {answerId, userId, m_s.db->nextId(QStringLiteral("praiseSort"), 1)});
    else
        Sql::run(m_s, QStringLiteral("DELETE FROM submission_praise WHERE answer_id = ? AND user_id = ?"), {answerId, userId});
}

QList<DevComment> DevHomeworkStore::comments(const QString& answerId) const
{
    QList<DevComment> out;
    // comment_id is AUTOINCREMENT, so this is insertion order, not the `time` column. Seeded
    // comments list in seed order whatever their times.
    Sql q(m_s, QStringLiteral("SELECT user_id, content, time FROM submission_comments WHERE answer_id = ? ORDER BY comment_id"));
    q.bind(answerId);
    while (q.next())
        out.append({q.text(0), q.text(1), q.integer(2)});
    return out;
}

void DevHomeworkStore::addComment(const QString& answerId, const QString& userId, const QString& content, qint64 time) const
{
    Sql::run(m_s, QStringLiteral("INSERT INTO submission_comments(answer_id, user_id, content, time) VALUES(?, ?, ?, ?)"), {answerId, userId, content, time});
}

QString DevHomeworkStore::newAnswerId() const { return QString::number(m_s.db->nextId(QStringLiteral("answerId"), 100000)); }

QString DevHomeworkStore::newTaskId() const
{
    // The app matches tasks by their ids read as integers: every id is a whole number, and none
    // is a homework's or an elite class's task's already (the seed's ids lie among the counter's).
    const DevLearningStore learning(m_s);
    QString id;
    // Keeps drawing until the id is free both as a homework and as an elite task, so a seeded id
    // the counter reaches is skipped.
    do
        id = QString::number(m_s.db->nextId(QStringLiteral("taskId"), 6001));
    while (homework(id).exists() || learning.eliteTask(id));
    return id;
}

} // namespace dev
