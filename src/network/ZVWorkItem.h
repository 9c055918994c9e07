/*
 * One homework item as the server sends it: its id, its text and its attached resource files.
 */
#pragma once
#include "ZVResourceModel.h"

#include <memory>

// One item of a homework.
class ZVWorkItem : public ZVModel {
    ZV_MODEL(ZVWorkItem, ZVModel)
    ZV_FIELD(QString, itemId);
    ZV_FIELD(QString, itemContext);
    ZV_FIELD(QList<std::shared_ptr<ZVResourceModel>>, files);
};
