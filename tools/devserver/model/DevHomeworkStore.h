#pragma once
// Homework and what students hand in for it. A teaching task published from the cloud-teaching
// home is a homework too (flagged `isTask`, so that home lists only its own). Each homework
// reaches the students of its classes once its publish time has come; each student hands in at
// most one answer per homework, which a teacher may correct, score and praise, and anyone who
// sees it may praise and comment on.
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace dev {

struct DevState;

struct DevHomework {
    QString workId;
    QString publisherId;
    QString workType;          // "1" preview … "7" spoken English
    QString subjectId;         // the set-up's subject
    QString unitId;            // unit or lesson of the set-up
    QString unitName;          // as it was named when published
    QString content;
    QString englishWords;
    QString tapeUrl;           // voice note: a path of this server ("uploads/<key>", "files/…")
    QString requireCommitType; // answer form mask, "0" text only
    QString bankId;
    QJsonArray items;          // [{itemId, itemContext, files}]
    QJsonArray files;          // [{fileKey, fileType, …, url?}]
    QStringList classIds;
    qint64 publishTime = 0;
    qint64 deadline = 0;
    bool isTask = false;
    bool deleted = false;
    bool exists() const { return !workId.isEmpty(); }
};

struct DevSubmission {
    QString answerId;
    QString workId;
    QString studentId;
    QString classId;           // the student's class when handing in
    qint64 subTime = 0;
    QString content;
    QJsonArray files;
    QString score;             // a teacher's grade, or the score the student's own practice earned
    QString scoreText;
    QJsonArray synClassScores;
    QString challengeId;
    bool corrected = false;    // only a teacher's correction or grade sets it
    QString correction;
    bool correctionPraise = false;
    bool exists() const { return !answerId.isEmpty(); }
};

struct DevComment {
    QString userId;
    QString content;
    qint64 time = 0;
};

class DevHomeworkStore {
public:
    explicit DevHomeworkStore(const DevState& s) : m_s(s) {}

    static constexpr int kPageSize = 10;

    // The list a student (or their parent) pages through: homework of the class published by
    // `now` and not deleted, newest first, older than `before` (0: the first page). `tab` 1: still
    // open and not handed in by the student; 2: previews (type "1"); 3: all but previews; any
    // other: all.
    QList<DevHomework> studentPage(const QString& classId, const QString& studentId, int tab, qint64 before, qint64 now) const;
    // The class replay: homework and teaching tasks published to the class by `now` and not
    // deleted, of one subject unless `subjectId` is empty, newest first, older than `before`.
    QList<DevHomework> classPage(const QString& classId, const QString& subjectId, qint64 before, qint64 now) const;
    // 作业管理: the publisher's homework, newest first; `tab` 1 open, 2 previews, 3 all but
    // previews, any other all; optional subject and class filters.
    QList<DevHomework> publisherPage(const QString& publisherId, int tab, const QString& subjectId, const QString& classId, qint64 before,
                                     qint64 now) const;
    // The cloud-teaching home: the publisher's teaching tasks, newest first.
    QList<DevHomework> taskPage(const QString& publisherId, qint64 before) const;

    DevHomework homework(const QString& workId) const;
    // Stores a new homework (and its class links); `workId` must be new. A publish time another
    // homework has is moved by a millisecond until it is the homework's own.
    void add(DevHomework w) const;
    void markDeleted(const QString& workId) const;
    void addReminder(const QString& workId) const;
    int reminders(const QString& workId) const;

    // Students of the homework's classes (all, or one class).
    int studentCount(const DevHomework& w, const QString& classId = {}) const;
    int handedInCount(const QString& workId, const QString& classId = {}) const;
    // Hand-ins of the homework no teacher has corrected yet.
    int uncorrectedCount(const QString& workId) const;

    // Hand-ins of a homework, newest first (all, or of one class).
    QList<DevSubmission> submissions(const QString& workId, const QString& classId = {}) const;
    // The classmates' page: hand-ins of the class but the student's own, newest first, older than `before`.
    QList<DevSubmission> classmatesPage(const QString& workId, const QString& classId, const QString& studentId, qint64 before) const;
    DevSubmission submission(const QString& answerId) const;
    DevSubmission submissionOf(const QString& workId, const QString& studentId) const;
    // Hand-ins of the publisher's homework that no teacher has corrected yet (optionally of one
    // subject and class).
    QList<DevSubmission> uncorrected(const QString& publisherId, const QString& subjectId, const QString& classId) const;
    // Stores a hand-in (a new one gets its id); handing in again replaces the answer and clears
    // any correction; a time another answer to the homework has is moved on by a millisecond.
    // The id.
    QString handIn(DevSubmission a) const;
    void setScore(const QString& answerId, const QString& score) const;
    // A teacher's correction: the remark (also the teacher's comment on the answer), the praise
    // flag, and a grade when one is given.
    void correct(const QString& answerId, const QString& teacherId, const QString& remark, bool praise, const QString& score) const;

    QStringList praisers(const QString& answerId) const;
    void setPraise(const QString& answerId, const QString& userId, bool praise) const;
    QList<DevComment> comments(const QString& answerId) const;
    void addComment(const QString& answerId, const QString& userId, const QString& content, qint64 time) const;

    // A new id for an answer or a task.
    QString newAnswerId() const;
    QString newTaskId() const;

private:
    const DevState& m_s;
};

} // namespace dev
