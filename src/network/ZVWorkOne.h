#pragma once
#include "ZVClassModel.h"
#include "ZVResourceModel.h"
#include "ZVWork.h"

#include <memory>

// One homework of the list of students and parents, in the second names of its facts.
class ZVWorkOne : public ZVModel {
    ZV_MODEL(ZVWorkOne, ZVModel)
    ZV_FIELD(QString, userPosition);
    ZV_FIELD(QString, englishWords);
    ZV_FIELD(QString, workStudentNum);
    ZV_FIELD(QList<std::shared_ptr<ZVClassModel>>, classes);
    ZV_FIELD(QString, workId);
    ZV_FIELD(QString, tapeFileUrl);
    ZV_FIELD(QString, context);
    ZV_FIELD(QString, userIcon);
    ZV_FIELD(QList<std::shared_ptr<ZVResourceModel>>, files);
    ZV_FIELD(QString, userId);
    ZV_FIELD(QString, userName);
    ZV_FIELD(QString, workType);
    ZV_FIELD(QString, subjectName);
    ZV_FIELD(QString, publishTime);
    ZV_FIELD(QString, requireCommitTime); // deadline, milliseconds since 1970
    ZV_FIELD(QString, unitName);
    ZV_FIELD(QString, workSubStudentNum);
    ZV_FIELD(QString, workItemNum);
    ZV_FIELD(QString, finishStatus);
    ZV_FIELD(QString, expireStatus);

public:
    // A new card record in the first names; the lists are shared, not copied.
    std::shared_ptr<ZVWork> work() const;
};
