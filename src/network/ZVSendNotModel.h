#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVSendNotListModel.h"

// One page of sent notifications.
class ZVSendNotModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVSendNotModel, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVSendNotListModel>>, notifications);
};
