#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVUser.h"
#include "ZVWork.h"
#include "ZVWorkItem.h"

#include <memory>

// The item rows' layout record; it comes with the item rows.
class ZVWorkItemFrames;

// The items of one homework, for the items tab of the completion detail.
class ZVWorkItems : public ZVBaseHTTPResult {
    ZV_MODEL(ZVWorkItems, ZVBaseHTTPResult)
    ZV_FIELD(QString, englishWords);
    ZV_FIELD(QString, requireCommitType); // answer-form mask "1" to "7"
    ZV_FIELD(QString, workStudentNum);
    ZV_FIELD(QString, tapeFileUrl);
    ZV_FIELD(QString, context);
    ZV_FIELD(QList<std::shared_ptr<ZVWorkItem>>, workItems);
    ZV_FIELD(QString, bankId);
    ZV_FIELD(QString, unitName);
    ZV_FIELD(QString, unitId);
    ZV_FIELD(QString, subjectName);
    ZV_FIELD(QString, publishTime);
    ZV_FIELD(QString, requireCommitTime);
    ZV_FIELD(QString, workSubStudentNum);
    ZV_FIELD(std::shared_ptr<ZVUser>, user);
    ZV_FIELD(QString, workItemNum);
    ZV_FIELD(QString, taskType);

public:
    std::shared_ptr<ZVWorkItemFrames> workItemFrames; // set by the screen

    // A new card record for the head of the items tab, naming the homework's publisher (the
    // signed-in user when the reply names none).
    std::shared_ptr<ZVWork> work() const;
};
