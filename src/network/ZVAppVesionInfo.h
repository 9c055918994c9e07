#pragma once
#include "ZVModel.h"

// The newest version as the server describes it.
class ZVAppVesionInfo : public ZVModel {
    ZV_MODEL(ZVAppVesionInfo, ZVModel)
    ZV_FIELD(QString, upgradeUrl); // opened by the optional update
    ZV_FIELD(QString, ver);
    ZV_FIELD(QString, force);      // "1": the update is required
    ZV_FIELD(QString, guideUrl);   // opened by the required update
    ZV_FIELD(QString, upgrade);    // "1": an update exists
    ZV_FIELD(QString, upExplain);
};
