#pragma once
#include "ZVClassModel.h"
#include "ZVResourceModel.h"

#include <memory>
#include <optional>

// The card's layout record; it comes with the homework card.
class ZVWorkFrames;

// Where a homework card or answer cell stands.
enum ZVWorkScene : qint64 {
    ZVWorkSceneList = 1,         // a row of a homework list
    ZVWorkSceneDetailHeader = 2, // the head of a detail screen
    ZVWorkSceneSubmission = 3,   // the one-answer screen
    ZVWorkSceneEliteList = 4,    // the elite-class list
};

// One homework or teaching task as every homework list shows it. Answers name eight of its
// facts in one of two ways (taskId or workId, content or context, ...); the first name is read
// through an accessor that takes over the second name's value the first time it is read while
// the first is absent, and keeps it, so a card reads one set of names whichever filled it.
class ZVWork : public ZVModel {
    ZV_MODEL(ZVWork, ZVModel)
    ZV_FIELD(QString, userId); // the publishing teacher
    ZV_FIELD(QString, userName);
    ZV_FIELD(QString, userIcon);
    ZV_FIELD(QString, userPosition);
    ZV_FIELD_AS(QString, m_courseName, "courseName");
    ZV_FIELD(QString, subjectName);
    ZV_FIELD_AS(QString, m_studentCount, "studentCount");
    ZV_FIELD(QString, workStudentNum);
    ZV_FIELD(QList<std::shared_ptr<ZVClassModel>>, classes);
    ZV_FIELD_AS(QString, m_finishedCount, "finishedCount");
    ZV_FIELD(QString, workSubStudentNum);
    ZV_FIELD_AS(QString, m_taskType, "taskType"); // "1" to "7"
    ZV_FIELD(QString, workType);
    ZV_FIELD_AS(QString, m_audio, "audio"); // the teacher's voice recording
    ZV_FIELD(QString, tapeFileUrl);
    ZV_FIELD_AS(QString, m_lessonName, "lessonName");
    ZV_FIELD(QString, unitName);
    ZV_FIELD(QString, taskCount);
    ZV_FIELD(QString, endTime); // deadline, milliseconds since 1970
    ZV_FIELD_AS(QString, m_expireStatus, "expireStatus"); // "1" open, "0" past the deadline
    ZV_FIELD_AS(QString, m_taskId, "taskId");
    ZV_FIELD(QString, workId);
    ZV_FIELD(QString, publishTime); // milliseconds since 1970; the lists page by it
    ZV_FIELD(QList<std::shared_ptr<ZVResourceModel>>, resources);
    ZV_FIELD(QString, englishWords); // read aloud in spoken-English tasks
    ZV_FIELD_AS(QString, m_content, "content");
    ZV_FIELD(QString, context);
    ZV_FIELD(QString, finishStatus);  // truth value: the listed student has handed in
    ZV_FIELD(QString, correctStatus); // 2: corrected

public:
    // Set by the showing screen.
    bool contentExpand = false;
    std::shared_ptr<ZVWorkFrames> frames;
    qint64 scene = 0;
    qint64 role = 0; // 1 teacher, 2 student, 3 parent

    QString courseName();
    QString studentCount();
    QString finishedCount();
    QString taskType();
    QString audio();
    QString lessonName();
    QString taskId();
    QString content();
    void setCourseName(const QString& v) { m_courseName = v; }
    void setStudentCount(const QString& v) { m_studentCount = v; }
    void setFinishedCount(const QString& v) { m_finishedCount = v; }
    void setTaskType(const QString& v) { m_taskType = v; }
    void setAudio(const QString& v) { m_audio = v; }
    void setLessonName(const QString& v) { m_lessonName = v; }
    void setTaskId(const QString& v) { m_taskId = v; }
    void setContent(const QString& v) { m_content = v; }

    // The stored value, or "1" (kept from then on) when it is blank.
    QString expireStatus();
    void setExpireStatus(const QString& v) { m_expireStatus = v; }

    // These look at the first names as stored, without taking a fallback.
    bool isEnglish() const;       // a spoken-English task
    bool hasShortDetail() const;  // courseware or blackboard notes
    bool hasAudio() const;
    bool syncClassHasData() const; // course and lesson names are both present

    // The classes' names, collected on the first read and kept.
    QStringList classNames();
    void setClassNames(const QStringList& names) { m_classNames = names; }

    // Date texts, computed on the first read and kept (a later change of the time does not
    // change them).
    QString formatEndTime();     // "最晚提交时间:yyyy-MM-dd"
    QString formatPublishTime(); // "yyyy-MM-dd"
    void setFormatEndTime(const QString& v) { m_formatEndTime = v; }
    void setFormatPublishTime(const QString& v) { m_formatPublishTime = v; }

private:
    std::optional<QStringList> m_classNames;
    QString m_formatEndTime;
    QString m_formatPublishTime;
};
