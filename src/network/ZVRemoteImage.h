#pragma once
#include "ZVModel.h"

// A remote picture and its thumbnail.
class ZVRemoteImage : public ZVModel {
    ZV_MODEL(ZVRemoteImage, ZVModel)
    ZV_FIELD(QString, smallUrl);
    ZV_FIELD(QString, url);
};
