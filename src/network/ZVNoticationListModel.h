/*
 * The received-list answer: the base result plus one shared record per notification.
 */
#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVNoticationModel.h"

// One page of received notifications.
class ZVNoticationListModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVNoticationListModel, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVNoticationModel>>, notifications);
};
