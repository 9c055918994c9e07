#pragma once
#include "ZVComment.h"
#include "ZVResourceModel.h"
#include "ZVSynClassScore.h"
#include "ZVWork.h"

#include <memory>

// The answer cell's layout record; it comes with the answer cell.
class ZVCommitFrames;

// One student's answer to a homework. `content`, `studentHeadIcon` and `studentName` take over
// their second name once, as ZVWork's first names do.
class ZVCommituser : public ZVModel {
    ZV_MODEL(ZVCommituser, ZVModel)
    ZV_FIELD(QString, userId);
    ZV_FIELD(QString, workType);
    ZV_FIELD_AS(QString, m_content, "content");
    ZV_FIELD(QString, context);
    ZV_FIELD(QString, score); // "1" to "4": grades A to D
    ZV_FIELD(QString, scorecontext);
    ZV_FIELD(QList<std::shared_ptr<ZVSynClassScore>>, synClassScores);
    ZV_FIELD(QList<std::shared_ptr<ZVComment>>, comments);
    ZV_FIELD_AS(QString, m_studentHeadIcon, "studentHeadIcon");
    ZV_FIELD(QString, userIcon);
    ZV_FIELD(QString, className);
    ZV_FIELD(QString, subTime); // milliseconds since 1970
    ZV_FIELD(QString, praiseCount);
    ZV_FIELD(QString, praiseStatus); // "1": the viewer has praised this answer
    ZV_FIELD(QString, answerId);
    ZV_FIELD_AS(QString, m_studentName, "studentName");
    ZV_FIELD(QString, userName);
    ZV_FIELD(QString, tapeFileUrl);
    ZV_FIELD(QList<std::shared_ptr<ZVResourceModel>>, files);

public:
    // Set by the showing screen.
    bool contentExpand = false;
    std::shared_ptr<ZVCommitFrames> frames;
    qint64 role = 0;
    qint64 scene = 0;
    bool scoreExpand = false;
    bool hasSectionHead = false;

    QString content();
    QString studentHeadIcon();
    QString studentName();
    void setContent(const QString& v) { m_content = v; }
    void setStudentHeadIcon(const QString& v) { m_studentHeadIcon = v; }
    void setStudentName(const QString& v) { m_studentName = v; }

    // "yyyy-MM-dd HH:mm", computed on the first read and kept.
    QString formatSubTime();
    void setFormatSubTime(const QString& v) { m_formatSubTime = v; }

    bool hasAudio() const;
    // Takes the answer's recording out of its files: the first audio file's address becomes
    // tapeFileUrl, and every audio file leaves `files`.
    void parseFiles();
    // A teacher may score preview and electronic homework.
    bool canScore() const;
    // One praise more, or one fewer (never below zero).
    void increasePraiseCount(bool increase);

private:
    QString m_formatSubTime;
};
