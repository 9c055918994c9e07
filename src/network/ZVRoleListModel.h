/*
 * An answer listing the person's accounts as shared role records.
 */
#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVRoleModel.h"

#include <memory>

class ZVRoleListModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVRoleListModel, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVRoleModel>>, users);
};
