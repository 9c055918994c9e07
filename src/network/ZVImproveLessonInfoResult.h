#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVImproveLessonInfo.h"
#include "ZVLessonWorkInfo.h"

// The lessons of a score-improvement course with the course's current totals.
class ZVImproveLessonInfoResult : public ZVBaseHTTPResult {
    ZV_MODEL(ZVImproveLessonInfoResult, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVImproveLessonInfo>>, magicWorkLessonInfos);
    ZV_FIELD(std::shared_ptr<ZVLessonWorkInfo>, workInfo);
};
