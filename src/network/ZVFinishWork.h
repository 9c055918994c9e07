#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVCommituser.h"
#include "ZVDashboard.h"
#include "ZVUncommituser.h"

#include <memory>

// The completion detail of one homework in one class.
class ZVFinishWork : public ZVBaseHTTPResult {
    ZV_MODEL(ZVFinishWork, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVCommituser>>, commitUsers);
    ZV_FIELD(std::shared_ptr<ZVDashboard>, dashboard);
    ZV_FIELD(QList<std::shared_ptr<ZVUncommituser>>, unCommitUsers);
};
