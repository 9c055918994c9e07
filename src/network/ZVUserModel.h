#pragma once
#include "ZVUserSampleModel.h"

// The signed-in user.
class ZVUserModel : public ZVUserSampleModel {
    ZV_MODEL(ZVUserModel, ZVUserSampleModel)
    ZV_FIELD(QString, birthday);   // milliseconds since 1970
    ZV_FIELD(QString, sex);
    ZV_FIELD(QString, signature);
    ZV_FIELD(QString, mobile);
    ZV_FIELD(QString, email);
    ZV_FIELD(QString, emailStatus); // "2" bound, "3" waiting for confirmation
};
