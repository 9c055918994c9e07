#pragma once
#include "ZVWork.h"
#include "ZVWorkItem.h"

#include <memory>

// A homework as the teacher published it, the first part of the homework detail.
class ZVPubInfo : public ZVModel {
    ZV_MODEL(ZVPubInfo, ZVModel)
    ZV_FIELD(QString, userId);
    ZV_FIELD(QString, userName);
    ZV_FIELD(QString, userIcon);
    ZV_FIELD(QString, userPosition);
    ZV_FIELD(QString, publishTime);
    ZV_FIELD(QString, requireCommitTime);
    ZV_FIELD(QString, requireCommitType); // mask: photo 1, voice 2, video 4
    ZV_FIELD(QString, subjectName);
    ZV_FIELD(QString, unitName);
    ZV_FIELD(QString, context);
    ZV_FIELD(QString, englishWords);
    ZV_FIELD(QString, workItemNum);
    ZV_FIELD(QString, workStudentNum);
    ZV_FIELD(QString, workSubStudentNum);
    ZV_FIELD(QString, tapeFileUrl);
    ZV_FIELD(QString, finishStatus);
    ZV_FIELD(QString, correctStatus);
    ZV_FIELD(QList<std::shared_ptr<ZVWorkItem>>, workItems);
    ZV_FIELD(QString, bankId);
    ZV_FIELD(QString, taskType);
    ZV_FIELD(QString, unitId);
    ZV_FIELD(QString, isExpire); // "1" open, "0" past the deadline

public:
    // A new card record for the head of the detail; it has no id, classes or resources.
    std::shared_ptr<ZVWork> work() const;
};
