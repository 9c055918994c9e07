/*
 * A subject as an id and a display name, both held as text.
 */
#pragma once
#include "ZVModel.h"

// One subject.
class ZVSubjectModel : public ZVModel {
    ZV_MODEL(ZVSubjectModel, ZVModel)
    ZV_FIELD(QString, subjectId);
    ZV_FIELD(QString, subjectName);
};
