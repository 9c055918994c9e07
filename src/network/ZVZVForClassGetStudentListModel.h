#pragma once
#include "ZVModel.h"

// One student in the older answer shape.
class ZVZVForClassGetStudentListModel : public ZVModel {
    ZV_MODEL(ZVZVForClassGetStudentListModel, ZVModel)
    ZV_FIELD(QString, userId);
    ZV_FIELD(QString, userName);
    ZV_FIELD(QString, userHead);
};
