#pragma once
// The students' learning apps: which apps each student has, the spoken-English catalogue (word
// categories and words) with every user's best score per word, the score booster's courses and
// the challenges played, the elite classes a student follows with their tasks, the class-replay
// tasks and subjects of the school's classes, and the app store. The catalogues are read-only
// after the seed; scores and challenges are written by the requests. A student's score-booster
// progress and badges are counted from the challenges that student played.
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "DevQuestionBank.h"

#include <optional>

namespace dev {

struct DevState;

// One played challenge: a student's attempt at a question bank, for a homework or on its own.
struct DevChallenge {
    QString challengeId;
    QString studentId;
    QString workId;  // empty for a course challenge
    QString bankId;
    qint64 beginTime = 0;
    qint64 endTime = 0;
    int total = 0;
    int right = 0;
    int score = 0;
    QString scoreText;
    // Question id → {answer, isRight} of each question answered, as the exercise page gives them.
    QJsonObject answers;
};

class DevLearningStore {
public:
    explicit DevLearningStore(const DevState& s) : m_s(s) {}

    // The learning apps a student has ({semester, isHaveMagicWork, isHaveEliteSchool,
    // isHaveSpokenEnglish}), or none.
    std::optional<QJsonObject> apps(const QString& studentId) const;

    // Spoken English: the categories under `parentCode` (the top ones for an empty code).
    QList<QJsonObject> wordTypes(const QString& parentCode) const;
    bool hasWords(const QString& ekCode) const;
    // The words of a category in order, each with the user's best score when the user has one.
    QList<QJsonObject> words(const QString& ekCode, const QString& userId) const;
    // Share in percent of the words of a category (or of its sub-categories) the user has a
    // score above zero on.
    int percentDone(const QString& ekCode, const QString& userId) const;
    // Keeps the score when it beats the user's best for the word.
    void addWordScore(const QString& userId, const QString& wordId, int score) const;
    // The user's best score for the word, 0 when none.
    int wordScore(const QString& userId, const QString& wordId) const;

    // The score booster as one student has played it: the courses by subject ([{subjectName,
    // workInfos}]), each with its lessons' count, how many the student has played, the share
    // done and, per badge, the challenges that earned it; and a course's lessons, each with the
    // student's best score and its grade.
    QJsonArray magicWorkInfos(const QString& studentId) const;
    std::optional<QJsonArray> lessons(const QString& bookId, const QString& studentId) const;
    QJsonObject magicWorkInfo(const QString& bookId, const QString& studentId) const;

    // Elite classes: an entry as the seed writes it (with "subjects" and "userCount"), and the
    // ones a student follows, in order.
    std::optional<QJsonObject> elite(const QString& eliteId) const;
    QList<QJsonObject> studentElites(const QString& studentId) const;
    // A page of tasks of an elite class, newest first, published before `before` (0: the first
    // page), of one subject unless empty. Each task holds "publishTime" (ms).
    QList<QJsonObject> eliteTasks(const QString& eliteId, const QString& subjectId, qint64 before, int pageSize) const;
    // A task of an elite class with the id of its class; none when no elite class has it.
    struct EliteTask {
        QString eliteId;
        QJsonObject task;
    };
    std::optional<EliteTask> eliteTask(const QString& taskId) const;
    // The pupils of an elite class, those who finished the task first (the latest first), then
    // the others in the class's order; `finished` is 0 for one who has not.
    struct ElitePupil {
        QString userId;
        QString name;
        qint64 finished = 0;
        QString content;
        QString score;  // a spoken task's score, as its hand-ins carry one
    };
    QList<ElitePupil> elitePupils(const QString& eliteId, const QString& taskId) const;
    // The teacher who manages a school class (else any of its teachers), or an empty text.
    QString classTeacher(const QString& classId) const;
    // [{subjectId, subjectName}] taught in a school class or an elite class.
    QJsonArray classSubjects(const QString& classId) const;

    QList<QJsonObject> storeEntries() const;

    // Challenges of a student, newest end first: those of a homework, or of a question bank.
    QList<DevChallenge> challengesOfWork(const QString& studentId, const QString& workId) const;
    QList<DevChallenge> challengesOfBank(const QString& studentId, const QString& bankId) const;
    // Files a new challenge and gives it its id.
    DevChallenge addChallenge(DevChallenge challenge) const;
    // A question bank: its size and what it asks about. A bank the score booster does not name
    // is a cloud-teaching lesson's (its subject, lesson and unit), of the default size or the
    // different questions its topic can make, when fewer.
    struct Bank {
        QString bankId;
        int questions = 0;
        QString subjectName, lessonName, unitName;
    };
    Bank bank(const QString& bankId) const;
    // The bank with no more questions than the different ones its topic can make.
    Bank sized(Bank bank) const;
    // The seed's topic for what the bank asks about ({} when the subject has none).
    QJsonObject topic(const Bank& bank) const;
    QList<DevQuestion> questions(const QString& bankId) const;
    // How many questions a question bank holds.
    int questionCount(const QString& bankId) const;

private:
    QJsonObject withProgress(QJsonObject course, const QString& studentId) const;
    QList<QJsonObject> tasks(const QString& kind, const QString& ownerId, const QString& subjectId, qint64 before, int pageSize) const;
    QList<DevChallenge> challenges(const QString& where, const QString& studentId, const QString& value) const;
    const DevState& m_s;
};

} // namespace dev
