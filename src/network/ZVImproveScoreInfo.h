#pragma once
#include "ZVLessonWorkInfo.h"
#include "ZVModel.h"

// One subject of score improvement with its courses.
class ZVImproveScoreInfo : public ZVModel {
    ZV_MODEL(ZVImproveScoreInfo, ZVModel)
    ZV_FIELD(QString, subjectName);
    ZV_FIELD(QList<std::shared_ptr<ZVLessonWorkInfo>>, workInfos);
};
