/*
 * Creates, seeds and queries the tables behind the students' learning apps. One catalogue table
 * holds every read-only list as whole JSON items, tagged by kind, owner and a global seed order;
 * other tables hold app flags, elite-class links and pupils, class subjects, word scores, question
 * banks and played challenges. `seed` reads learn.json and challenges.json and must keep its
 * order: topics before banks, banks before lessons and challenges, followers before elite pupils,
 * and pupils before tasks, because each later step reads rows an earlier one wrote.
 * `DevLearningStore` reads these rows back and derives progress, best scores and badges from the
 * challenges table. A bank the seed does not name is resolved through the set-up and resource
 * stores.
 */
#include "DevLearningStore.h"
#include "DevDatabase.h"
#include "DevFileTypes.h"
#include "DevQuestionBank.h"
#include "DevResourceStore.h"
#include "DevSchoolStore.h"
#include "DevServer.h"
#include "DevSetupStore.h"

#include <map>

namespace dev {

namespace {

// Every time in these tables is in milliseconds, so minutes and hours from the seed are turned
// into milliseconds with these.
constexpr qint64 kMinute = 60 * 1000;
constexpr qint64 kHour = 60 * kMinute;

// Catalogue kinds: one table holds every read-only list of the learning apps, each item whole
// as the answers give it, found by its id or listed by its owner in the seed's order.
const QString kType = QStringLiteral("type");           // owner: the parent category ('' at the top)
const QString kWord = QStringLiteral("word");           // owner: the category
const QString kMagicWork = QStringLiteral("magicWork"); // id: book id, owner: subject name
const QString kLesson = QStringLiteral("lesson");       // owner: book id
// Elite classes, like store entries, are filed under the empty owner.
const QString kElite = QStringLiteral("elite");
const QString kEliteTask = QStringLiteral("eliteTask"); // owner: elite id
const QString kStore = QStringLiteral("store");
const QString kTopic = QStringLiteral("questionTopic");  // owner: subject name

// Runs each statement in turn. The catalogue key (kind, owner, id) lets one id recur under
// different owners, which is why a lookup by id alone takes the first by sort. The three indexes
// serve lookup by id, listing by owner in seed order, and paging tasks by time.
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
             // The pupils of an elite class: its own school's (named by the seed) and the school's
             // students who follow it; and who of them has finished a task of the class.
             "CREATE TABLE learn_elite_pupils(elite_id TEXT NOT NULL, user_id TEXT NOT NULL, name TEXT NOT NULL, sort INTEGER NOT NULL,"
             " PRIMARY KEY(elite_id, user_id))",
             "CREATE TABLE learn_elite_finished(task_id TEXT NOT NULL, user_id TEXT NOT NULL, at_ms INTEGER NOT NULL, content TEXT NOT NULL,"
             " score TEXT NOT NULL DEFAULT '', PRIMARY KEY(task_id, user_id))",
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
             // The score booster's banks with their size and what they ask about (a subject and a
             // lesson or unit). A bank of a cloud-teaching lesson's work is not here: it holds
             // DevQuestionBank::kDefaultSize questions of its lesson.
             "CREATE TABLE learn_question_banks(bank_id TEXT PRIMARY KEY, questions INTEGER NOT NULL, subject_name TEXT NOT NULL,"
             " lesson_name TEXT NOT NULL)",
             "CREATE INDEX learn_challenges_work ON learn_challenges(student_id, work_id, end_time)",
             "CREATE INDEX learn_challenges_bank ON learn_challenges(student_id, bank_id, end_time)",
         })
        Sql::run(s, QString::fromLatin1(ddl));
}

// One running counter for every catalogue row of every kind, reset by `seed`. It gives `items` the
// seed's order and breaks ties when an id recurs under several owners.
int g_sort = 0;

// Each call takes the next sort value, so rows list in the order they were seeded. Repeating a
// kind, owner and id breaks the table's primary key.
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
    // Every failed link stops the seed with a `DevDbError` whose text starts with "learn.json: ",
    // including those raised while reading challenges.json.
    if (!ok)
        throw DevDbError(("learn.json: " + what).toStdString());
}

// Tasks carry their age in minutes; they are dated once, from the clock at the seed. Their list
// pages by that date, so a date another task of the list has moves on by a millisecond.
void seedTasks(DevState& s, const QString& kind, const QString& owner, const QJsonArray& tasks)
{
    for (const QJsonValue v : tasks) {
        QJsonObject t = v.toObject();
        // The candidate date is the seed's clock minus the task's age: "minutesAgo": 90 gives now
        // − 5,400,000 ms. `unusedTime` checks it against the dates this kind and owner already
        // have.
        const qint64 published = unusedTime(s, QStringLiteral("SELECT 1 FROM learn_catalog WHERE kind = ? AND owner_id = ? AND at_ms = ?"), {kind, owner},
                                            s.now() - qint64(t.value(QStringLiteral("minutesAgo")).toDouble() * kMinute));
        // The subject is kept in its own column for filtering and removed from the stored JSON
        // below.
        const QString subjectId = jsonField(t, "subjectId");
        // Who of the class has finished it: a pupil of the class, after it was published.
        for (const QJsonValue f : t.take(QStringLiteral("finished")).toArray()) {
            const QJsonObject done = f.toObject();
            const qint64 at = s.now() - qint64(done.value(QStringLiteral("minutesAgo")).toDouble() * kMinute);
            // The finisher is found by display name among the pupils of this elite class, so
            // `seedElitePupils` must have run first.
            const QString pupil = Sql::scalar(s, QStringLiteral("SELECT user_id FROM learn_elite_pupils WHERE elite_id = ? AND name = ?"),
                                              {owner, jsonField(done, "name")}).toString();
            // A finish must be strictly after publishing and not in the future. For a task
            // published 90 minutes ago, a finish 30 minutes ago passes and one 120 minutes ago
            // fails.
            requireLink(!pupil.isEmpty() && at > published && at <= s.now(), QStringLiteral("finished by no pupil, or before it was published: ") + jsonField(done, "name"));
            Sql::run(s, QStringLiteral("INSERT INTO learn_elite_finished(task_id, user_id, at_ms, content, score) VALUES(?, ?, ?, ?, ?)"),
                     {jsonField(t, "taskId"), pupil, at, jsonField(done, "content"), jsonField(done, "score")});
        }
        t.remove(QStringLiteral("minutesAgo"));
        t.remove(QStringLiteral("subjectId"));
        // Resources are rewritten through `typedFiles` only when the task has them.
        if (t.contains(QStringLiteral("resources")))
            t.insert(QStringLiteral("resources"), typedFiles(t.value(QStringLiteral("resources")).toArray()));
        // The page's "publishTime" is the same millisecond value stored in at_ms, so a client can
        // pass it back as `before` for the next page.
        t.insert(QStringLiteral("publishTime"), QString::number(published));
        catalog(s, kind, jsonField(t, "taskId"), owner, t, subjectId, published);
    }
}

// An elite class's pupils: those its school names, then the school's students who follow it.
// The class counts them all.
void seedElitePupils(DevState& s, const QJsonObject& l)
{
    // The school store supplies the names of the following students.
    const DevSchoolStore school(s);
    for (const QJsonValue v : l.value(QStringLiteral("elite")).toArray()) {
        const QString eliteId = jsonField(v.toObject(), "eliteId");
        int n = 0;
        for (const QJsonValue name : v.toObject().value(QStringLiteral("pupils")).toArray()) {
            ++n;
            // Pupils named by the seed get made-up ids: "e", the elite id, and their place padded
            // to two digits. The third pupil of elite "7" becomes "e703".
            Sql::run(s, QStringLiteral("INSERT INTO learn_elite_pupils(elite_id, user_id, name, sort) VALUES(?, ?, ?, ?)"),
                     {eliteId, QStringLiteral("e%1%2").arg(eliteId).arg(n, 2, 10, QLatin1Char('0')), name.toString(), n});
        }
        QStringList followers;
        // Followers come from learn_student_elites, which `seed` fills before calling here. They
        // are added by student id after the named pupils, and the numbering continues.
        Sql q(s, QStringLiteral("SELECT student_id FROM learn_student_elites WHERE elite_id = ? ORDER BY student_id"));
        q.bind(eliteId);
        while (q.next())
            followers.append(q.text(0));
        for (const QString& id : followers)
            Sql::run(s, QStringLiteral("INSERT INTO learn_elite_pupils(elite_id, user_id, name, sort) VALUES(?, ?, ?, ?)"),
                     {eliteId, id, school.person(id).name, ++n});
        // The stored elite item is rewritten without its pupil names and with "userCount" as text.
        // Three named pupils and two followers give "5".
        QJsonObject elite = v.toObject();
        elite.remove(QStringLiteral("pupils"));
        elite.insert(QStringLiteral("userCount"), QString::number(n));
        Sql::run(s, QStringLiteral("UPDATE learn_catalog SET item_json = ? WHERE kind = ? AND item_id = ?"), {jsonText(elite), kElite, eliteId});
    }
}

// Numbers the subjects of one class from 1 in the seed's order.
void seedClassSubjects(DevState& s, const QString& classId, const QJsonArray& subjectIds)
{
    int n = 0;
    for (const QJsonValue v : subjectIds) {
        // Ids may be JSON numbers or strings; a number becomes its decimal text, so 12 and "12"
        // name the same subject.
        const QString subjectId = v.isDouble() ? QString::number(v.toInteger()) : v.toString();
        // Exactly one matching subjects row is required, so an unknown id stops the seed.
        requireLink(Sql::scalar(s, QStringLiteral("SELECT COUNT(*) FROM subjects WHERE subject_id = ?"), {subjectId}).toInt() == 1,
                    QStringLiteral("unknown subject ") + subjectId);
        Sql::run(s, QStringLiteral("INSERT INTO learn_class_subjects(class_id, subject_id, sort) VALUES(?, ?, ?)"), {classId, subjectId, ++n});
    }
}

void seed(DevState& s)
{
    // Restarting the counter makes each seed number its rows from 1.
    g_sort = 0;
    const QJsonObject l = s.loadData(QStringLiteral("learn.json"));
    const DevSchoolStore school(s);

    // Top categories are filed under the empty owner, which `wordTypes("")` lists.
    for (const QJsonValue v : l.value(QStringLiteral("types")).toArray())
        catalog(s, kType, jsonField(v.toObject(), "ekCode"), QString(), v.toObject());
    const QJsonObject subTypes = l.value(QStringLiteral("subTypes")).toObject();
    // Sub-categories are keyed by their parent's code, words by their category's code.
    for (auto it = subTypes.begin(); it != subTypes.end(); ++it)
        for (const QJsonValue v : it.value().toArray())
            catalog(s, kType, jsonField(v.toObject(), "ekCode"), it.key(), v.toObject());
    const QJsonObject words = l.value(QStringLiteral("words")).toObject();
    for (auto it = words.begin(); it != words.end(); ++it)
        for (const QJsonValue v : it.value().toArray())
            catalog(s, kWord, jsonField(v.toObject(), "enId"), it.key(), v.toObject());

    // The works of one subject are inserted one after another. `magicWorkInfos` relies on this
    // when it groups consecutive rows by subject.
    for (const QJsonValue subject : l.value(QStringLiteral("magicWorkInfos")).toArray())
        for (const QJsonValue w : subject.toObject().value(QStringLiteral("workInfos")).toArray())
            catalog(s, kMagicWork, jsonField(w.toObject(), "bookId"), jsonField(subject.toObject(), "subjectName"), w.toObject());
    // The banks before the lessons: a lesson counts the questions of its bank, so its count, its
    // page, its countdown and its result agree. A bank holds no more than the different
    // questions its topic can make.
    for (const QJsonValue v : l.value(QStringLiteral("questionTopics")).toArray())
        catalog(s, kTopic, QString::number(g_sort + 1), jsonField(v.toObject(), "subject"), v.toObject());
    // A store over the partly seeded state, used for `sized` and `questionCount`. It needs the
    // topics above already in the table.
    const DevLearningStore store(s);
    const QJsonObject banks = l.value(QStringLiteral("questionBanks")).toObject();
    for (auto it = banks.begin(); it != banks.end(); ++it) {
        const QJsonObject b = it.value().toObject();
        // A bank must ask at least one question.
        requireLink(b.value(QStringLiteral("questions")).toInt() > 0, QStringLiteral("bank without questions ") + it.key());
        // Seeded banks have no unit name, so `topic` matches them on the lesson name alone.
        const DevLearningStore::Bank bank{it.key(), b.value(QStringLiteral("questions")).toInt(), jsonField(b, "subject"), jsonField(b, "lesson"), {}};
        Sql::run(s, QStringLiteral("INSERT INTO learn_question_banks(bank_id, questions, subject_name, lesson_name) VALUES(?, ?, ?, ?)"),
                 {bank.bankId, store.sized(bank).questions, bank.subjectName, bank.lessonName});
    }
    const QJsonObject lessons = l.value(QStringLiteral("lessons")).toObject();
    // Lesson ids restart at 1 for each book, so the same lesson id occurs under many books.
    for (auto it = lessons.begin(); it != lessons.end(); ++it) {
        int n = 0;
        for (const QJsonValue v : it.value().toArray()) {
            QJsonObject lesson = v.toObject();
            const QString bankId = jsonField(lesson, "bankId");
            // A lesson must point at a bank of learn.json; a cloud-teaching lesson's bank is not
            // accepted here.
            requireLink(banks.contains(bankId), QStringLiteral("lesson of an unknown bank ") + bankId);
            // `questionCount` reads back the bank row inserted above, so the lesson's count
            // matches its bank.
            lesson.insert(QStringLiteral("questionCount"), QString::number(store.questionCount(bankId)));
            catalog(s, kLesson, QString::number(++n), it.key(), lesson);
        }
    }

    for (const QJsonValue v : l.value(QStringLiteral("elite")).toArray()) {
        const QJsonObject elite = v.toObject();
        catalog(s, kElite, jsonField(elite, "eliteId"), QString(), elite);
        // An elite's subjects are filed under its "classId", not its elite id, and `classSubjects`
        // looks them up that way.
        seedClassSubjects(s, jsonField(elite, "classId"), elite.value(QStringLiteral("subjects")).toArray());
    }
    const QJsonObject classSubjects = l.value(QStringLiteral("classSubjects")).toObject();
    for (auto it = classSubjects.begin(); it != classSubjects.end(); ++it) {
        // School classes must exist in the school store before their subjects are filed.
        requireLink(school.classRecord(it.key()).exists(), QStringLiteral("unknown class ") + it.key());
        seedClassSubjects(s, it.key(), it.value().toArray());
    }
    for (const QJsonValue v : l.value(QStringLiteral("store")).toArray())
        catalog(s, kStore, jsonField(v.toObject(), "storeId"), QString(), v.toObject());

    const QJsonObject apps = l.value(QStringLiteral("studentApps")).toObject();
    for (auto it = apps.begin(); it != apps.end(); ++it) {
        // Only people the school lists with the duty "STUDENT" may have app flags.
        requireLink(school.dutyOf(it.key()) == u"STUDENT", QStringLiteral("unknown student ") + it.key());
        const QJsonObject a = it.value().toObject();
        // The three app flags are stored as the text the seed gives and returned unchanged by
        // `apps`.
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
    // Must come after the student links above, which it reads to add followers.
    seedElitePupils(s, l);
    const QJsonObject eliteTasks = l.value(QStringLiteral("eliteTasks")).toObject();
    // Tasks come after the pupils, since their finishers are looked up among them.
    for (auto it = eliteTasks.begin(); it != eliteTasks.end(); ++it)
        seedTasks(s, kEliteTask, it.key(), it.value().toArray());

    // Challenges already played, dated from the clock at the seed. A challenge counts every
    // question of its bank, and is graded as a challenge played now would be; the seed keeps no
    // answers, so the first questions are the ones answered right, the rest wrong.
    const QJsonArray played = s.loadData(QStringLiteral("challenges.json")).value(QStringLiteral("challengeRecords")).toArray();
    for (const QJsonValue v : played) {
        const QJsonObject c = v.toObject();
        const QString bankId = jsonField(c, "bankId");
        // A challenge must come from a bank of learn.json and count exactly that bank's questions.
        requireLink(banks.contains(bankId) && jsonField(c, "totalQuenum").toInt() == store.questionCount(bankId),
                    QStringLiteral("challenge not counting its bank's questions ") + jsonField(c, "challengeId"));
        // The stored score and its text must equal what `DevQuestionBank::grade` gives for the
        // same right and total counts.
        const auto [score, scoreText] = DevQuestionBank::grade(jsonField(c, "rightQuenum").toInt(), jsonField(c, "totalQuenum").toInt());
        requireLink(jsonField(c, "score").toInt() == score && jsonField(c, "scorecontext") == scoreText,
                    QStringLiteral("challenge graded otherwise than the school grades ") + jsonField(c, "challengeId"));
        // With "beginHoursAgo": 2 and "minutes": 15, begin is now − 7,200,000 ms and end is now −
        // 6,300,000 ms.
        const qint64 begin = s.now() - qint64(c.value(QStringLiteral("beginHoursAgo")).toDouble() * kHour);
        const qint64 end = begin + qint64(c.value(QStringLiteral("minutes")).toDouble() * kMinute);
        const int right = jsonField(c, "rightQuenum").toInt();
        QJsonObject answers;
        int n = 0;
        for (const DevQuestion& q : store.questions(bankId)) {
            // The first `right` questions of the bank count as answered right and the rest as
            // wrong.
            const bool isRight = n++ < right;
            // A wrong answer is another option: option 1 when the answer is option 0, else option
            // 0. With options ["A", "B"] and answer "A", "B" is chosen; an answer not among the
            // options also picks option 0.
            const QString chosen = isRight ? q.answer : q.options.value(q.options.indexOf(q.answer) == 0 ? 1 : 0);
            answers.insert(q.id, QJsonObject{{QStringLiteral("answer"), chosen}, {QStringLiteral("isRight"), isRight}});
        }
        Sql::run(s, QStringLiteral("INSERT INTO learn_challenges(challenge_id, student_id, work_id, bank_id, begin_time, end_time, total, right_count,"
                                   " score, score_text, answers_json) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {jsonField(c, "challengeId"), jsonField(c, "userId"), jsonField(c, "workId"), jsonField(c, "bankId"), begin, end, jsonField(c, "totalQuenum").toInt(),
                  right, jsonField(c, "score").toInt(), jsonField(c, "scorecontext"), jsonText(answers)});
    }
}

// After the set-up and the resources: a bank of a lesson's work asks about that lesson.
const DevStoreSchema learningSchema(30, "learning", createTables, seed);

// Items of one kind and owner in seed order; empty when none match.
QList<QJsonObject> items(const DevState& s, const QString& kind, const QString& owner)
{
    QList<QJsonObject> out;
    Sql q(s, QStringLiteral("SELECT item_json FROM learn_catalog WHERE kind = ? AND owner_id = ? ORDER BY sort"));
    q.bind(kind).bind(owner);
    while (q.next())
        out.append(q.object(0));
    return out;
}

// Looks up by kind and id across all owners and takes the earliest seeded, because an id such as a
// lesson's "1" can recur under several owners.
std::optional<QJsonObject> item(const DevState& s, const QString& kind, const QString& id)
{
    Sql q(s, QStringLiteral("SELECT item_json FROM learn_catalog WHERE kind = ? AND item_id = ? ORDER BY sort LIMIT 1"));
    q.bind(kind).bind(id);
    if (!q.next())
        return std::nullopt;
    return q.object(0);
}

} // namespace

// The four flags come back as text under the names the seed used; a student without a row gets
// none.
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

// Counts only the words filed directly under this code, not those of its sub-categories.
bool DevLearningStore::hasWords(const QString& ekCode) const
{
    return Sql::scalar(m_s, QStringLiteral("SELECT COUNT(*) FROM learn_catalog WHERE kind = ? AND owner_id = ?"), {kWord, ekCode}).toInt() > 0;
}

QList<QJsonObject> DevLearningStore::words(const QString& ekCode, const QString& userId) const
{
    QList<QJsonObject> out;
    // The user id is bound first because the join's placeholder comes before those of WHERE. LEFT
    // JOIN keeps words the user never scored.
    Sql q(m_s, QStringLiteral("SELECT w.item_json, sc.score FROM learn_catalog w"
                              " LEFT JOIN learn_word_scores sc ON sc.user_id = ? AND sc.word_id = w.item_id"
                              " WHERE w.kind = ? AND w.owner_id = ? ORDER BY w.sort"));
    q.bind(userId).bind(kWord).bind(ekCode);
    while (q.next()) {
        QJsonObject w = q.object(0);
        // "score" is added as text only when the user has a row for the word.
        if (!q.value(1).isNull())
            w.insert(QStringLiteral("score"), QString::number(q.integer(1)));
        out.append(w);
    }
    return out;
}

int DevLearningStore::percentDone(const QString& ekCode, const QString& userId) const
{
    // The score > 0 test sits in the join, so unscored words still count in the total but not in
    // the scored count. The words are those directly under the code or under its direct
    // sub-categories, one level deep.
    Sql q(m_s, QStringLiteral("SELECT COUNT(*), COUNT(sc.word_id) FROM learn_catalog w"
                              " LEFT JOIN learn_word_scores sc ON sc.user_id = ? AND sc.word_id = w.item_id AND sc.score > 0"
                              " WHERE w.kind = ? AND (w.owner_id = ? OR w.owner_id IN (SELECT item_id FROM learn_catalog WHERE kind = ? AND owner_id = ?))"));
    q.bind(userId).bind(kWord).bind(ekCode).bind(kType).bind(ekCode);
    // A category with no words gives 0 rather than dividing by zero.
    if (!q.next() || q.integer(0) == 0)
        return 0;
    // Integer division truncates: 3 scored of 8 words gives 37.
    return int(q.integer(1) * 100 / q.integer(0));
}

void DevLearningStore::addWordScore(const QString& userId, const QString& wordId, int score) const
{
    // Upsert keeping the larger score, so a lower later score never lowers the best.
    Sql::run(m_s, QStringLiteral("INSERT INTO learn_word_scores(user_id, word_id, score) VALUES(?, ?, ?)"
                                 " ON CONFLICT(user_id, word_id) DO UPDATE SET score = MAX(score, excluded.score)"),
             {userId, wordId, score});
}

int DevLearningStore::wordScore(const QString& userId, const QString& wordId) const
{
    // Falls back to 0 when the user has no score for the word.
    return Sql::scalar(m_s, QStringLiteral("SELECT score FROM learn_word_scores WHERE user_id = ? AND word_id = ?"), {userId, wordId}, 0).toInt();
}

QJsonArray DevLearningStore::magicWorkInfos(const QString& studentId) const
{
    QJsonArray out;
    Sql q(m_s, QStringLiteral("SELECT owner_id, item_json FROM learn_catalog WHERE kind = ? ORDER BY sort"));
    q.bind(kMagicWork);
    while (q.next()) {
        const QString subject = q.text(0);
        // Starts a new group whenever the subject changes from the previous row, so groups follow
        // seed order.
        if (out.isEmpty() || out.last().toObject().value(QStringLiteral("subjectName")).toString() != subject)
            out.append(QJsonObject{{QStringLiteral("subjectName"), subject}, {QStringLiteral("workInfos"), QJsonArray()}});
        // JSON arrays and objects are held by value, so the last group is copied, extended and
        // written back with `replace`.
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
    // An unknown book has no lessons and gives none rather than an empty list.
    const QList<QJsonObject> list = items(m_s, kLesson, bookId);
    if (list.isEmpty())
        return std::nullopt;
    QJsonArray out;
    for (QJsonObject lesson : list) {
        // The best challenge of the lesson's bank; of equal ones the latest.
        std::optional<DevChallenge> best;
        // Challenges come newest end first, and only a strictly higher score replaces `best`, so
        // of equal scores the latest is kept.
        for (const DevChallenge& c : challengesOfBank(studentId, jsonField(lesson, "bankId")))
            if (!best || c.score > best->score)
                best = c;
        // A lesson never played shows score "0" and an empty grade.
        lesson.insert(QStringLiteral("score"), QString::number(best ? best->score : 0));
        lesson.insert(QStringLiteral("scoreDesc"), best ? best->scoreText : QString());
        out.append(lesson);
    }
    return out;
}

QJsonObject DevLearningStore::magicWorkInfo(const QString& bookId, const QString& studentId) const
{
    const auto course = item(m_s, kMagicWork, bookId);
    // An unknown book gives an empty object.
    return course ? withProgress(*course, studentId) : QJsonObject();
}

QJsonObject DevLearningStore::withProgress(QJsonObject course, const QString& studentId) const
{
    // Progress is per lesson: a lesson counts as played when the student has any challenge of its
    // bank.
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
    // Walks the map backwards so the highest badge comes first. Challenges scoring 3, 3 and 2 give
    // [{score "3", recordCount "2"}, {score "2", recordCount "1"}].
    for (auto it = badges.rbegin(); it != badges.rend(); ++it)
        records.append(QJsonObject{{QStringLiteral("score"), QString::number(it->first)}, {QStringLiteral("recordCount"), QString::number(it->second)}});
    const qsizetype total = lessonList.size();
    course.insert(QStringLiteral("workAmount"), QString::number(total));
    course.insert(QStringLiteral("userWorkAmount"), QString::number(played));
    // One played lesson of four gives "25"; a book with no lessons gives "0" instead of dividing
    // by zero.
    course.insert(QStringLiteral("percent"), QString::number(total ? played * 100 / total : 0));
    course.insert(QStringLiteral("records"), records);
    return course;
}

std::optional<QJsonObject> DevLearningStore::elite(const QString& eliteId) const { return item(m_s, kElite, eliteId); }

QList<QJsonObject> DevLearningStore::studentElites(const QString& studentId) const
{
    QList<QJsonObject> out;
    // The inner join drops any followed elite id that has no catalogue row.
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
    // An empty subject turns the subject test off, and a `before` of 0 or less turns the date
    // cursor off. Newest first, with item_id breaking ties; the next page passes the last task's
    // time as `before`.
    Sql q(m_s, QStringLiteral("SELECT item_json FROM learn_catalog WHERE kind = ? AND owner_id = ? AND (? = '' OR subject_id = ?)"
                              " AND (? <= 0 OR at_ms < ?) ORDER BY at_ms DESC, item_id DESC LIMIT ?"));
    // Subject and `before` are each bound twice, matching their two placeholders.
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
    // The owner of an elite task is its elite class's id, returned beside the task.
    Sql q(m_s, QStringLiteral("SELECT owner_id, item_json FROM learn_catalog WHERE kind = ? AND item_id = ? ORDER BY sort LIMIT 1"));
    q.bind(kEliteTask).bind(taskId);
    if (!q.next())
        return std::nullopt;
    return EliteTask{q.text(0), q.object(1)};
}

QString DevLearningStore::classTeacher(const QString& classId) const
{
    // Reads the school's teacher_classes table. Managers sort first, then the table's own order;
    // an empty text is returned when the class has none.
    return Sql::scalar(m_s, QStringLiteral("SELECT teacher_id FROM teacher_classes WHERE class_id = ? ORDER BY is_manager DESC, sort LIMIT 1"), {classId},
                       QString())
        .toString();
}

QJsonArray DevLearningStore::classSubjects(const QString& classId) const
{
    QJsonArray out;
    // Subjects in the order the seed listed them for the class, each with its name from the
    // subjects table.
    Sql q(m_s, QStringLiteral("SELECT s.subject_id, s.subject_name FROM learn_class_subjects c JOIN subjects s ON s.subject_id = c.subject_id"
                              " WHERE c.class_id = ? ORDER BY c.sort"));
    q.bind(classId);
    while (q.next())
        out.append(QJsonObject{{QStringLiteral("subjectId"), q.text(0)}, {QStringLiteral("subjectName"), q.text(1)}});
    return out;
}

// Store entries are filed under the empty owner.
QList<QJsonObject> DevLearningStore::storeEntries() const { return items(m_s, kStore, QString()); }

// The column name is spliced into the SQL text. The two wrappers below pass only "work_id" or
// "bank_id".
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
    // The id comes from the database's running "challenge" counter, so seeded and new challenges
    // live in one table.
    c.challengeId = QString::number(m_s.db->nextId(QStringLiteral("challenge"), 100000));
    Sql::run(m_s, QStringLiteral("INSERT INTO learn_challenges(challenge_id, student_id, work_id, bank_id, begin_time, end_time, total, right_count,"
                                 " score, score_text, answers_json) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {c.challengeId, c.studentId, c.workId, c.bankId, c.beginTime, c.endTime, c.total, c.right, c.score, c.scoreText, jsonText(c.answers)});
    // The caller gets its challenge back carrying the new id.
    return c;
}

QList<DevLearningStore::ElitePupil> DevLearningStore::elitePupils(const QString& eliteId, const QString& taskId) const
{
    QList<ElitePupil> out;
    // The task id is bound first for the join. "f.at_ms IS NULL" sorts finishers (false) before
    // the others, then the latest finish first, then the class's own order.
    Sql q(m_s, QStringLiteral("SELECT p.user_id, p.name, f.at_ms, f.content, f.score FROM learn_elite_pupils p"
                              " LEFT JOIN learn_elite_finished f ON f.task_id = ? AND f.user_id = p.user_id"
                              " WHERE p.elite_id = ? ORDER BY f.at_ms IS NULL, f.at_ms DESC, p.sort"));
    q.bind(taskId).bind(eliteId);
    while (q.next())
        out.append({q.text(0), q.text(1), q.value(2).isNull() ? 0 : q.integer(2), q.text(3), q.text(4)});
    return out;
}

DevLearningStore::Bank DevLearningStore::bank(const QString& bankId) const
{
    // A bank named by the seed uses its stored, already sized count.
    Sql q(m_s, QStringLiteral("SELECT questions, subject_name, lesson_name FROM learn_question_banks WHERE bank_id = ?"));
    q.bind(bankId);
    if (q.next())
        return {bankId, int(q.integer(0)), q.text(1), q.text(2), QString()};
    // The bank of a cloud-teaching lesson's work.
    const DevLesson lesson = DevSetupStore(m_s).lesson(DevResourceStore(m_s).lessonOfBank(bankId));
    // Such a bank starts at `DevQuestionBank::kDefaultSize` and is cut to what its topic can make.
    return sized({bankId, DevQuestionBank::kDefaultSize, lesson.subjectName, lesson.lessonName, lesson.unitName});
}

DevLearningStore::Bank DevLearningStore::sized(Bank b) const
{
    // The count becomes the size of the list actually generated for the asked count.
    b.questions = int(DevQuestionBank::questions(b.bankId, topic(b), b.questions).size());
    return b;
}

QJsonObject DevLearningStore::topic(const Bank& b) const
{
    // The first topic of the subject that names the lesson (or its unit), else the subject's
    // topic that names none.
    QJsonObject fallback;
    // Topics of the bank's subject in seed order. A bank whose subject has no topics gets the
    // empty object.
    for (const QJsonObject& t : items(m_s, kTopic, b.subjectName)) {
        const QJsonArray names = t.value(QStringLiteral("match")).toArray();
        // Only the first topic with no "match" names is kept as the fallback.
        if (names.isEmpty() && fallback.isEmpty())
            fallback = t;
        for (const QJsonValue name : names)
            if (b.lessonName.contains(name.toString()) || b.unitName.contains(name.toString()))
                return t;
    }
    return fallback;
}

QList<DevQuestion> DevLearningStore::questions(const QString& bankId) const
{
    const Bank b = bank(bankId);
    // The questions are generated from the bank id, its topic and its count, the same inputs
    // `sized` used.
    return DevQuestionBank::questions(bankId, topic(b), b.questions);
}

// Goes through `bank`, so it works for seeded and cloud-teaching banks alike.
int DevLearningStore::questionCount(const QString& bankId) const { return bank(bankId).questions; }

} // namespace dev
