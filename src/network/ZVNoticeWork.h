/*
 * Ids of the work a push refers to, and of its publisher.
 */
#pragma once
#include "ZVModel.h"

class ZVNoticeWork : public ZVModel {
    ZV_MODEL(ZVNoticeWork, ZVModel)
    ZV_FIELD(QString, workId);
    ZV_FIELD(QString, workType);
    ZV_FIELD(QString, publishUserId);
};
