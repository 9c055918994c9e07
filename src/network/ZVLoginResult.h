#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVUserModel.h"

#include <memory>

// Sign-in, role change and user information (which fills only `user`).
class ZVLoginResult : public ZVBaseHTTPResult {
    ZV_MODEL(ZVLoginResult, ZVBaseHTTPResult)
    ZV_FIELD(QString, token);
    ZV_FIELD(std::shared_ptr<ZVUserModel>, user);
};
