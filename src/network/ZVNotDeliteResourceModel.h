/*
 * One notification attachment, described by key, type, extension and size strings, with a
 * thumbnail URL beside the full one. Every field is text.
 */
#pragma once
#include "ZVModel.h"

// A file attached to a notification.
class ZVNotDeliteResourceModel : public ZVModel {
    ZV_MODEL(ZVNotDeliteResourceModel, ZVModel)
    ZV_FIELD(QString, fileKey);
    ZV_FIELD(QString, fileType);
    ZV_FIELD(QString, fileExtension);
    ZV_FIELD(QString, fileSize);
    ZV_FIELD(QString, totalTime);
    ZV_FIELD(QString, resolution);
    ZV_FIELD(QString, smallUrl);
    ZV_FIELD(QString, url);
};
