#pragma once
#include "ZVModel.h"

// A spoken-English category; ekCode also keys its words in the local word store.
class ZVEnglishLearnType : public ZVModel {
    ZV_MODEL(ZVEnglishLearnType, ZVModel)
    ZV_FIELD(QString, ekName);
    ZV_FIELD(QString, ekCode);
    ZV_FIELD(QString, ekDesc);
    ZV_FIELD(QString, isHaveChild);
    ZV_FIELD(QString, childNum);
    ZV_FIELD(QString, percent);
    ZV_FIELD(QString, ekParentCode);
    ZV_FIELD(QString, smallUrl);

public:
    // Whether the words are on this phone: 0 not stored, 1 loading, 2 stored. Never in an answer.
    quint64 zipType = 0;
};
