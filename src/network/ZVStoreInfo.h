#pragma once
#include "ZVModel.h"
#include "ZVRemoteImage.h"
#include "ZVSchoolClassInfo.h"

// An app of the app centre; type says what it opens: "E" spoken English, "T" score
// improvement, "M" the elite class of eliteSchoolInfo.
class ZVStoreInfo : public ZVModel {
    ZV_MODEL(ZVStoreInfo, ZVModel)
    ZV_FIELD(QString, storeId);
    ZV_FIELD(QString, storeName);
    ZV_FIELD(QString, applyIcon);
    ZV_FIELD(QString, title);
    ZV_FIELD(QString, applyDesc);
    ZV_FIELD(QString, price);
    ZV_FIELD(QString, type);
    ZV_FIELD(std::shared_ptr<ZVSchoolClassInfo>, eliteSchoolInfo);
    ZV_FIELD(QList<std::shared_ptr<ZVRemoteImage>>, images);
};
