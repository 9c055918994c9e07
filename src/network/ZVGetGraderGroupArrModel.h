#pragma once
#include "ZVGetGraderModelUserArrModel.h"
#include "ZVModel.h"

// A colleague group; its members come with it only when the answer lists them.
class ZVGetGraderGroupArrModel : public ZVModel {
    ZV_MODEL(ZVGetGraderGroupArrModel, ZVModel)
    ZV_FIELD(QString, groupId);
    ZV_FIELD(QString, groupName);
    ZV_FIELD(QList<std::shared_ptr<ZVGetGraderModelUserArrModel>>, users);

public:
    bool select = false;  // chosen on screen; never in an answer
};
