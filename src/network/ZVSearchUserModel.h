/*
 * The search answer: the base result plus one shared record per matching colleague.
 */
#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVSearchUserArrModel.h"

// Colleagues found by name.
class ZVSearchUserModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVSearchUserModel, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVSearchUserArrModel>>, users);
};
