/*
 * A textbook unit: its id, its name and the lessons it holds, as shared pointers.
 */
#pragma once
#include "ZVLessonModel.h"
#include "ZVModel.h"

// A unit of a textbook.
class ZVUnitModel : public ZVModel {
    ZV_MODEL(ZVUnitModel, ZVModel)
    ZV_FIELD(QString, unitId);
    ZV_FIELD(QString, unitName);
    ZV_FIELD(QList<std::shared_ptr<ZVLessonModel>>, lessons);
};
