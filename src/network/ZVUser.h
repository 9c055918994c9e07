/*
 * A user's icon, id and name, as model fields.
 */
#pragma once
#include "ZVModel.h"

class ZVUser : public ZVModel {
    ZV_MODEL(ZVUser, ZVModel)
    ZV_FIELD(QString, userIcon);
    ZV_FIELD(QString, userId);
    ZV_FIELD(QString, userName);
};
