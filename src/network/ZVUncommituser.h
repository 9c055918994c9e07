#pragma once
#include "ZVModel.h"

// A student who has not handed in.
class ZVUncommituser : public ZVModel {
    ZV_MODEL(ZVUncommituser, ZVModel)
    ZV_FIELD(QString, workId);
    ZV_FIELD(QString, icon);
    ZV_FIELD(QString, userId);
    ZV_FIELD(QString, classId);
    ZV_FIELD(QString, userName);
};
