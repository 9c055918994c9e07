#pragma once
#include "ZVModel.h"

// One receiver range of a sent notification with its read count; a range of one person
// carries headUrl and a state of "1" once that person has read it.
class ZVNotDeliteRecListModel : public ZVModel {
    ZV_MODEL(ZVNotDeliteRecListModel, ZVModel)
    ZV_FIELD(QString, rangId);
    ZV_FIELD(QString, rangeType);
    ZV_FIELD(QString, rangName);
    ZV_FIELD(QString, sendCount);
    ZV_FIELD(QString, readCount);
    ZV_FIELD(QString, headUrl);
    ZV_FIELD(QString, position);
    ZV_FIELD(QString, state);
};
