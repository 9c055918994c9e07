#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVSetTextbookModel.h"

// The subject-and-textbook pairs the teacher has set up.
class ZVGetSetTextbookModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVGetSetTextbookModel, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVSetTextbookModel>>, books);
};
