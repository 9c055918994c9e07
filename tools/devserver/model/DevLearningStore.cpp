#include "DevLearningStore.h"
#include "DevDatabase.h"
#include "DevQuestionBank.h"
#include "DevSchoolStore.h"
#include "DevServer.h"

#include <map>

namespace dev {

namespace {

constexpr qint64 kMinute = 60 * 1000;
constexpr qint64 kHour = 60 * kMinute;

// Catalogue kinds: one table holds every read-only list of the learning apps, each item whole
// as the answers give it, found by its id or listed by its owner in the seed's order.
const QString kType = QStringLiteral("type");           // owner: the parent category ('' at the top)
const QString kWord = QStringLiteral("word");           // owner: the category
const QString kMagicWork = QStringLiteral("magicWork"); // id: book id, owner: subject name
const QString kLesson = QStringLiteral("lesson");       // owner: book id
const QString kElite = QStringLiteral("elite");
const QString kEliteTask = QStringLiteral("eliteTask"); // owner: elite id
const QString kStore = QStringLiteral("store");

void createTables(DevState& s)
{
    for (const char* ddl : {
             "CREATE TABLE learn_catalog(kind TEXT NOT NULL, item_id TEXT NOT NULL, owner_id TEXT NOT NULL DEFAULT '',"
             " subject_id TEXT NOT NULL DEFAULT '', at_ms INTEGER NOT NULL DEFAULT 0, sort INTEGER NOT NULL, item_json TEXT NOT NULL,"
             " PRIMARY KEY(kind, owner_id, item_id))",
             "CREATE INDEX learn_catalog_item ON learn_catalog(kind, item_id)",
             "CREATE INDEX learn_catalog_owner ON learn_catalog(kind, owner_id, sort)",
             "CREATE INDEX learn_catalog_time ON learn_catalog(kind, owner_id, at_ms)",
             "CREATE TABLE learn_apps(student_id TEXT PRIMARY KEY REFERENCES people(user_id), semester TEXT NOT NULL,"
             " magic_work TEXT NOT NULL, elite_school TEXT NOT NULL, spoken_english TEXT NOT NULL)",
             "CREATE TABLE learn_student_elites(student_id TEXT NOT NULL REFERENCES people(user_id), elite_id TEXT NOT NULL,"
             " sort INTEGER NOT NULL, PRIMARY KEY(student_id, elite_id))",
             // Subjects of the school's classes and of the elite classes.
             "CREATE TABLE learn_class_subjects(class_id TEXT NOT NULL, subject_id TEXT NOT NULL REFERENCES subjects(subject_id),"
             " sort INTEGER NOT NULL, PRIMARY KEY(class_id, subject_id))",
             "CREATE TABLE learn_word_scores(user_id TEXT NOT NULL REFERENCES people(user_id), word_id TEXT NOT NULL, score INTEGER NOT NULL,"
             " PRIMARY KEY(user_id, word_id))",
             // The seed's challenges name students of the homework seed, which a later store loads.
             "CREATE TABLE learn_challenges(challenge_id TEXT PRIMARY KEY, student_id TEXT NOT NULL,"
             " work_id TEXT NOT NULL DEFAULT '', bank_id TEXT NOT NULL DEFAULT '', begin_time INTEGER NOT NULL, end_time INTEGER NOT NULL,"
             " total INTEGER NOT NULL, right_count INTEGER NOT NULL, score INTEGER NOT NULL, score_text TEXT NOT NULL,"
             " answers_json TEXT NOT NULL DEFAULT '{}')",
             // The banks the seed sizes; any other holds DevQuestionBank::kDefaultSize questions.
             "CREATE TABLE learn_question_banks(bank_id TEXT PRIMARY KEY, questions INTEGER NOT NULL)",
             "CREATE INDEX learn_challenges_work ON learn_challenges(student_id, work_id, end_time)",
             "CREATE INDEX learn_challenges_bank ON learn_challenges(student_id, bank_id, end_time)",
         })
        Sql::run(s, QString::fromLatin1(ddl));
}

int g_sort = 0;

void catalog(DevState& s, const QString& kind, const QString& id, const QString& owner, const QJsonObject& item, const QString& subjectId = {},
             qint64 at = 0)
{
    Sql::run(s, QStringLiteral("INSERT INTO learn_catalog(kind, item_id, owner_id, subject_id, at_ms, sort, item_json) VALUES(?, ?, ?, ?, ?, ?, ?)"),
             {kind, id, owner, subjectId, at, ++g_sort, jsonText(item)});
}

// The seed names only the school's students, classes and subjects; anything else is a fault of
// the seed, found at once rather than as an empty screen.
void requireLink(bool ok, const QString& what)
{
    if (!ok)
        throw DevDbError(("learn.json: " + what).toStdString());
}

// Tasks carry their age in minutes; they are dated once, from the clock at the seed. Their list
// pages by that date, so a date another task of the list has moves on by a millisecond.
void seedTasks(DevState& s, const QString& kind, const QString& owner, const QJsonArray& tasks)
{
    for (const QJsonValue v : tasks) {
        QJsonObject t = v.toObject();
        const qint64 published = unusedTime(s, QStringLiteral("SELECT 1 FROM learn_catalog WHERE kind = ? AND owner_id = ? AND at_ms = ?"), {kind, owner},
                                            s.now() - qint64(t.value(QStringLiteral("minutesAgo")).toDouble() * kMinute));
        const QString subjectId = jsonField(t, "subjectId");
        t.remove(QStringLiteral("minutesAgo"));
        t.remove(QStringLiteral("subjectId"));
        t.insert(QStringLiteral("publishTime"), QString::number(published));
        catalog(s, kind, jsonField(t, "taskId"), owner, t, subjectId, published);
    }
}

void seedClassSubjects(DevState& s, const QString& classId, const QJsonArray& subjectIds)
{
    int n = 0;
    for (const QJsonValue v : subjectIds) {
        const QString subjectId = v.isDouble() ? QString::number(v.toInteger()) : v.toString();
        requireLink(Sql::scalar(s, QStringLiteral("SELECT COUNT(*) FROM subjects WHERE subject_id = ?"), {subjectId}).toInt() == 1,
                    QStringLiteral("unknown subject ") + subjectId);
        Sql::run(s, QStringLiteral("INSERT INTO learn_class_subjects(class_id, subject_id, sort) VALUES(?, ?, ?)"), {classId, subjectId, ++n});
    }
}

void seed(DevState& s)
{
    g_sort = 0;
    const QJsonObject l = s.loadData(QStringLiteral("learn.json"));
    const DevSchoolStore school(s);

    for (const QJsonValue v : l.value(QStringLiteral("types")).toArray())
        catalog(s, kType, jsonField(v.toObject(), "ekCode"), QString(), v.toObject());
    const QJsonObject subTypes = l.value(QStringLiteral("subTypes")).toObject();
    for (auto it = subTypes.begin(); it != subTypes.end(); ++it)
        for (const QJsonValue v : it.value().toArray())
            catalog(s, kType, jsonField(v.toObject(), "ekCode"), it.key(), v.toObject());
    const QJsonObject words = l.value(QStringLiteral("words")).toObject();
    for (auto it = words.begin(); it != words.end(); ++it)
        for (const QJsonValue v : it.value().toArray())
            catalog(s, kWord, jsonField(v.toObject(), "enId"), it.key(), v.toObject());

    for (const QJsonValue subject : l.value(QStringLiteral("magicWorkInfos")).toArray())
        for (const QJsonValue w : subject.toObject().value(QStringLiteral("workInfos")).toArray())
            catalog(s, kMagicWork, jsonField(w.toObject(), "bookId"), jsonField(subject.toObject(), "subjectName"), w.toObject());
    const QJsonObject lessons = l.value(QStringLiteral("lessons")).toObject();
    for (auto it = lessons.begin(); it != lessons.end(); ++it) {
        int n = 0;
        for (const QJsonValue v : it.value().toArray())
            catalog(s, kLesson, QString::number(++n), it.key(), v.toObject());
    }

    for (const QJsonValue v : l.value(QStringLiteral("elite")).toArray()) {
        const QJsonObject elite = v.toObject();
        catalog(s, kElite, jsonField(elite, "eliteId"), QString(), elite);
        seedClassSubjects(s, jsonField(elite, "classId"), elite.value(QStringLiteral("subjects")).toArray());
    }
    const QJsonObject eliteTasks = l.value(QStringLiteral("eliteTasks")).toObject();
    for (auto it = eliteTasks.begin(); it != eliteTasks.end(); ++it)
        seedTasks(s, kEliteTask, it.key(), it.value().toArray());
    const QJsonObject classSubjects = l.value(QStringLiteral("classSubjects")).toObject();
    for (auto it = classSubjects.begin(); it != classSubjects.end(); ++it) {
        requireLink(school.classRecord(it.key()).exists(), QStringLiteral("unknown class ") + it.key());
        seedClassSubjects(s, it.key(), it.value().toArray());
    }
    for (const QJsonValue v : l.value(QStringLiteral("store")).toArray())
        catalog(s, kStore, jsonField(v.toObject(), "storeId"), QString(), v.toObject());

    const QJsonObject apps = l.value(QStringLiteral("studentApps")).toObject();
    for (auto it = apps.begin(); it != apps.end(); ++it) {
        requireLink(school.dutyOf(it.key()) == u"STUDENT", QStringLiteral("unknown student ") + it.key());
        const QJsonObject a = it.value().toObject();
        Sql::run(s, QStringLiteral("INSERT INTO learn_apps(student_id, semester, magic_work, elite_school, spoken_english) VALUES(?, ?, ?, ?, ?)"),
                 {it.key(), jsonField(a, "semester"), jsonField(a, "isHaveMagicWork"), jsonField(a, "isHaveEliteSchool"), jsonField(a, "isHaveSpokenEnglish")});
    }
    const QJsonObject studentElite = l.value(QStringLiteral("studentElite")).toObject();
    for (auto it = studentElite.begin(); it != studentElite.end(); ++it) {
        requireLink(school.dutyOf(it.key()) == u"STUDENT", QStringLiteral("unknown student ") + it.key());
        int n = 0;
        for (const QJsonValue v : it.value().toArray())
            Sql::run(s, QStringLiteral("INSERT INTO learn_student_elites(student_id, elite_id, sort) VALUES(?, ?, ?)"), {it.key(), v.toString(), ++n});
    }

    // Challenges already played, dated from the clock at the seed. A challenge counts every
    // question of its bank, so the bank holds as many as the seed's challenges count; the seed
    // keeps no answers, so the first questions are the ones answered right, the rest wrong.
    const QJsonArray played = s.loadData(QStringLiteral("challenges.json")).value(QStringLiteral("challengeRecords")).toArray();
    for (const QJsonValue v : played) {
        const QJsonObject c = v.toObject();
        Sql::run(s, QStringLiteral("INSERT INTO learn_question_banks(bank_id, questions) VALUES(?, ?) ON CONFLICT(bank_id) DO UPDATE SET"
                                   " questions = MAX(questions, excluded.questions)"),
                 {jsonField(c, "bankId"), jsonField(c, "totalQuenum").toInt()});
    }
    for (const QJsonValue v : played) {
        const QJsonObject c = v.toObject();
        const qint64 begin = s.now() - qint64(c.value(QStringLiteral("beginHoursAgo")).toDouble() * kHour);
        const qint64 end = begin + qint64(c.value(QStringLiteral("minutes")).toDouble() * kMinute);
        const int right = jsonField(c, "rightQuenum").toInt();
        QJsonObject answers;
        int n = 0;
        for (const DevQuestion& q : DevQuestionBank::questions(jsonField(c, "bankId"), jsonField(c, "totalQuenum").toInt())) {
            const bool isRight = n++ < right;
            const QString chosen = isRight ? q.answer : q.options.value(q.options.indexOf(q.answer) == 0 ? 1 : 0);
            answers.insert(q.id, QJsonObject{{QStringLiteral("answer"), chosen}, {QStringLiteral("isRight"), isRight}});
        }
        Sql::run(s, QStringLiteral("INSERT INTO learn_challenges(challenge_id, student_id, work_id, bank_id, begin_time, end_time, total, right_count,"
                                   " score, score_text, answers_json) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {jsonField(c, "challengeId"), jsonField(c, "userId"), jsonField(c, "workId"), jsonField(c, "bankId"), begin, end, jsonField(c, "totalQuenum").toInt(),
                  right, jsonField(c, "score").toInt(), jsonField(c, "scorecontext"), jsonText(answers)});
    }
}

const DevStoreSchema learningSchema(30, "learning", createTables, seed);

QList<QJsonObject> items(const DevState& s, const QString& kind, const QString& owner)
{
    QList<QJsonObject> out;
    Sql q(s, QStringLiteral("SELECT item_json FROM learn_catalog WHERE kind = ? AND owner_id = ? ORDER BY sort"));
    q.bind(kind).bind(owner);
    while (q.next())
        out.append(q.object(0));
    return out;
}

std::optional<QJsonObject> item(const DevState& s, const QString& kind, const QString& id)
{
    Sql q(s, QStringLiteral("SELECT item_json FROM learn_catalog WHERE kind = ? AND item_id = ? ORDER BY sort LIMIT 1"));
    q.bind(kind).bind(id);
    if (!q.next())
        return std::nullopt;
    return q.object(0);
}

} // namespace

std::optional<QJsonObject> DevLearningStore::apps(const QString& studentId) const
{
    Sql q(m_s, QStringLiteral("SELECT semester, magic_work, elite_school, spoken_english FROM learn_apps WHERE student_id = ?"));
    q.bind(studentId);
    if (!q.next())
        return std::nullopt;
    return QJsonObject{{QStringLiteral("semester"), q.text(0)},
                       {QStringLiteral("isHaveMagicWork"), q.text(1)},
                       {QStringLiteral("isHaveEliteSchool"), q.text(2)},
                       {QStringLiteral("isHaveSpokenEnglish"), q.text(3)}};
}

QList<QJsonObject> DevLearningStore::wordTypes(const QString& parentCode) const { return items(m_s, kType, parentCode); }

bool DevLearningStore::hasWords(const QString& ekCode) const
{
    return Sql::scalar(m_s, QStringLiteral("SELECT COUNT(*) FROM learn_catalog WHERE kind = ? AND owner_id = ?"), {kWord, ekCode}).toInt() > 0;
}

QList<QJsonObject> DevLearningStore::words(const QString& ekCode, const QString& userId) const
{
    QList<QJsonObject> out;
    Sql q(m_s, QStringLiteral("SELECT w.item_json, sc.score FROM learn_catalog w"
                              " LEFT JOIN learn_word_scores sc ON sc.user_id = ? AND sc.word_id = w.item_id"
                              " WHERE w.kind = ? AND w.owner_id = ? ORDER BY w.sort"));
    q.bind(userId).bind(kWord).bind(ekCode);
    while (q.next()) {
        QJsonObject w = q.object(0);
        if (!q.value(1).isNull())
            w.insert(QStringLiteral("score"), QString::number(q.integer(1)));
        out.append(w);
    }
    return out;
}

int DevLearningStore::percentDone(const QString& ekCode, const QString& userId) const
{
    Sql q(m_s, QStringLiteral("SELECT COUNT(*), COUNT(sc.word_id) FROM learn_catalog w"
                              " LEFT JOIN learn_word_scores sc ON sc.user_id = ? AND sc.word_id = w.item_id AND sc.score > 0"
                              " WHERE w.kind = ? AND (w.owner_id = ? OR w.owner_id IN (SELECT item_id FROM learn_catalog WHERE kind = ? AND owner_id = ?))"));
    q.bind(userId).bind(kWord).bind(ekCode).bind(kType).bind(ekCode);
    if (!q.next() || q.integer(0) == 0)
        return 0;
    return int(q.integer(1) * 100 / q.integer(0));
}

void DevLearningStore::addWordScore(const QString& userId, const QString& wordId, int score) const
{
    Sql::run(m_s, QStringLiteral("INSERT INTO learn_word_scores(user_id, word_id, score) VALUES(?, ?, ?)"
                                 " ON CONFLICT(user_id, word_id) DO UPDATE SET score = MAX(score, excluded.score)"),
             {userId, wordId, score});
}

int DevLearningStore::wordScore(const QString& userId, const QString& wordId) const
{
    return Sql::scalar(m_s, QStringLiteral("SELECT score FROM learn_word_scores WHERE user_id = ? AND word_id = ?"), {userId, wordId}, 0).toInt();
}

QJsonArray DevLearningStore::magicWorkInfos(const QString& studentId) const
{
    QJsonArray out;
    Sql q(m_s, QStringLiteral("SELECT owner_id, item_json FROM learn_catalog WHERE kind = ? ORDER BY sort"));
    q.bind(kMagicWork);
    while (q.next()) {
        const QString subject = q.text(0);
        if (out.isEmpty() || out.last().toObject().value(QStringLiteral("subjectName")).toString() != subject)
            out.append(QJsonObject{{QStringLiteral("subjectName"), subject}, {QStringLiteral("workInfos"), QJsonArray()}});
        QJsonObject group = out.last().toObject();
        QJsonArray works = group.value(QStringLiteral("workInfos")).toArray();
        works.append(withProgress(q.object(1), studentId));
        group.insert(QStringLiteral("workInfos"), works);
        out.replace(out.size() - 1, group);
    }
    return out;
}

std::optional<QJsonArray> DevLearningStore::lessons(const QString& bookId, const QString& studentId) const
{
    const QList<QJsonObject> list = items(m_s, kLesson, bookId);
    if (list.isEmpty())
        return std::nullopt;
    QJsonArray out;
    for (QJsonObject lesson : list) {
        // The best challenge of the lesson's bank; of equal ones the latest.
        std::optional<DevChallenge> best;
        for (const DevChallenge& c : challengesOfBank(studentId, jsonField(lesson, "bankId")))
            if (!best || c.score > best->score)
                best = c;
        lesson.insert(QStringLiteral("score"), QString::number(best ? best->score : 0));
        lesson.insert(QStringLiteral("scoreDesc"), best ? best->scoreText : QString());
        out.append(lesson);
    }
    return out;
}

QJsonObject DevLearningStore::magicWorkInfo(const QString& bookId, const QString& studentId) const
{
    const auto course = item(m_s, kMagicWork, bookId);
    return course ? withProgress(*course, studentId) : QJsonObject();
}

QJsonObject DevLearningStore::withProgress(QJsonObject course, const QString& studentId) const
{
    const QList<QJsonObject> lessonList = items(m_s, kLesson, jsonField(course, "bookId"));
    int played = 0;
    std::map<int, int> badges;  // badge (the score) → challenges that earned it
    for (const QJsonObject& lesson : lessonList) {
        const QList<DevChallenge> challenges = challengesOfBank(studentId, jsonField(lesson, "bankId"));
        played += challenges.isEmpty() ? 0 : 1;
        for (const DevChallenge& c : challenges)
            ++badges[c.score];
    }
    QJsonArray records;
    for (auto it = badges.rbegin(); it != badges.rend(); ++it)
        records.append(QJsonObject{{QStringLiteral("score"), QString::number(it->first)}, {QStringLiteral("recordCount"), QString::number(it->second)}});
    const qsizetype total = lessonList.size();
    course.insert(QStringLiteral("workAmount"), QString::number(total));
    course.insert(QStringLiteral("userWorkAmount"), QString::number(played));
    course.insert(QStringLiteral("percent"), QString::number(total ? played * 100 / total : 0));
    course.insert(QStringLiteral("records"), records);
    return course;
}

std::optional<QJsonObject> DevLearningStore::elite(const QString& eliteId) const { return item(m_s, kElite, eliteId); }

QList<QJsonObject> DevLearningStore::studentElites(const QString& studentId) const
{
    QList<QJsonObject> out;
    Sql q(m_s, QStringLiteral("SELECT c.item_json FROM learn_student_elites e JOIN learn_catalog c ON c.kind = ? AND c.item_id = e.elite_id"
                              " WHERE e.student_id = ? ORDER BY e.sort"));
    q.bind(kElite).bind(studentId);
    while (q.next())
        out.append(q.object(0));
    return out;
}

QList<QJsonObject> DevLearningStore::tasks(const QString& kind, const QString& ownerId, const QString& subjectId, qint64 before, int pageSize) const
{
    QList<QJsonObject> out;
    Sql q(m_s, QStringLiteral("SELECT item_json FROM learn_catalog WHERE kind = ? AND owner_id = ? AND (? = '' OR subject_id = ?)"
                              " AND (? <= 0 OR at_ms < ?) ORDER BY at_ms DESC, item_id DESC LIMIT ?"));
    q.bind(kind).bind(ownerId).bind(subjectId).bind(subjectId).bind(before).bind(before).bind(pageSize);
    while (q.next())
        out.append(q.object(0));
    return out;
}

QList<QJsonObject> DevLearningStore::eliteTasks(const QString& eliteId, const QString& subjectId, qint64 before, int pageSize) const
{
    return tasks(kEliteTask, eliteId, subjectId, before, pageSize);
}

std::optional<DevLearningStore::EliteTask> DevLearningStore::eliteTask(const QString& taskId) const
{
    Sql q(m_s, QStringLiteral("SELECT owner_id, item_json FROM learn_catalog WHERE kind = ? AND item_id = ? ORDER BY sort LIMIT 1"));
    q.bind(kEliteTask).bind(taskId);
    if (!q.next())
        return std::nullopt;
    return EliteTask{q.text(0), q.object(1)};
}

QString DevLearningStore::classTeacher(const QString& classId) const
{
    return Sql::scalar(m_s, QStringLiteral("SELECT teacher_id FROM teacher_classes WHERE class_id = ? ORDER BY is_manager DESC, sort LIMIT 1"), {classId},
                       QString())
        .toString();
}

QJsonArray DevLearningStore::classSubjects(const QString& classId) const
{
    QJsonArray out;
    Sql q(m_s, QStringLiteral("SELECT s.subject_id, s.subject_name FROM learn_class_subjects c JOIN subjects s ON s.subject_id = c.subject_id"
                              " WHERE c.class_id = ? ORDER BY c.sort"));
    q.bind(classId);
    while (q.next())
        out.append(QJsonObject{{QStringLiteral("subjectId"), q.text(0)}, {QStringLiteral("subjectName"), q.text(1)}});
    return out;
}

QList<QJsonObject> DevLearningStore::storeEntries() const { return items(m_s, kStore, QString()); }

QList<DevChallenge> DevLearningStore::challenges(const QString& column, const QString& studentId, const QString& value) const
{
    QList<DevChallenge> out;
    Sql q(m_s, QStringLiteral("SELECT challenge_id, student_id, work_id, bank_id, begin_time, end_time, total, right_count, score, score_text,"
                              " answers_json FROM learn_challenges WHERE student_id = ? AND %1 = ? ORDER BY end_time DESC, challenge_id DESC")
                   .arg(column));
    q.bind(studentId).bind(value);
    while (q.next())
        out.append({q.text(0), q.text(1), q.text(2), q.text(3), q.integer(4), q.integer(5), int(q.integer(6)), int(q.integer(7)), int(q.integer(8)),
                    q.text(9), q.object(10)});
    return out;
}

QList<DevChallenge> DevLearningStore::challengesOfWork(const QString& studentId, const QString& workId) const
{
    return challenges(QStringLiteral("work_id"), studentId, workId);
}

QList<DevChallenge> DevLearningStore::challengesOfBank(const QString& studentId, const QString& bankId) const
{
    return challenges(QStringLiteral("bank_id"), studentId, bankId);
}

DevChallenge DevLearningStore::addChallenge(DevChallenge c) const
{
    c.challengeId = QString::number(m_s.db->nextId(QStringLiteral("challenge"), 100000));
    Sql::run(m_s, QStringLiteral("INSERT INTO learn_challenges(challenge_id, student_id, work_id, bank_id, begin_time, end_time, total, right_count,"
                                 " score, score_text, answers_json) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {c.challengeId, c.studentId, c.workId, c.bankId, c.beginTime, c.endTime, c.total, c.right, c.score, c.scoreText, jsonText(c.answers)});
    return c;
}

int DevLearningStore::questionCount(const QString& bankId) const
{
    return Sql::scalar(m_s, QStringLiteral("SELECT questions FROM learn_question_banks WHERE bank_id = ?"), {bankId}, DevQuestionBank::kDefaultSize).toInt();
}

} // namespace dev
