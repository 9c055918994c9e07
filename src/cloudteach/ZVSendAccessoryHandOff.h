#pragma once
#include "ZVFileModel.h"
#include "ZVModel.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

// What the publishing road hands the task composer: the task type and lesson, the cloud items
// and local files the accessory picker gathered, and the form a previous composer saved. The
// composer calls sendAccessoryBlock with its form when the teacher goes back to change the
// accessories; a composer opened for spoken English has no block.
struct ZVSendAccessoryHandOff {
    QString taskType;
    QString unitIdStr;      // the lesson's id
    QString lessonName;     // the lesson's name, as the lists of tasks give it (none by the road's name)
    QString gradeNumStr;    // cloud-work tasks only
    QString subjectName;    // electronic homework only
    // ZVCloudWorkModel records (task types "1", "2", "3", "5") or ZVResourceModel records ("4").
    QList<std::shared_ptr<ZVModel>> requestResourceArray;
    QList<std::shared_ptr<ZVFileModel>> localResourceArray;
    // The picker's own dictionary (shared, not a copy): what a composer writes into it stays.
    std::shared_ptr<QVariantMap> saveDataDic;
    std::function<void(const QVariantMap& savedForm)> sendAccessoryBlock;
};
