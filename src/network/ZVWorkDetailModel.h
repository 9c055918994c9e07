#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVCorrectInfo.h"
#include "ZVFinishInfo.h"
#include "ZVPubInfo.h"

#include <memory>

// Layout records of the detail's cells; they come with the detail screen.
class ZVMyWorkFrames;
class ZVWorkItemFrames;

// The detail of one homework for one student.
class ZVWorkDetailModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVWorkDetailModel, ZVBaseHTTPResult)
    ZV_FIELD(std::shared_ptr<ZVFinishInfo>, finishInfo);
    ZV_FIELD(std::shared_ptr<ZVCorrectInfo>, correctInfo);
    ZV_FIELD(std::shared_ptr<ZVPubInfo>, pubInfo);

public:
    // Set by the detail screen.
    std::shared_ptr<ZVMyWorkFrames> myWorkframes;
    std::shared_ptr<ZVWorkItemFrames> workItemFrames;
};
