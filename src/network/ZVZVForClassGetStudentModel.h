#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVZVForClassGetStudentListModel.h"

// Students of a class in the older answer shape; kept for the screens that name it.
class ZVZVForClassGetStudentModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVZVForClassGetStudentModel, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVZVForClassGetStudentListModel>>, users);
};
