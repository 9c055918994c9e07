#pragma once
#include "ZVModel.h"

// One file attached to a task, an answer or a cloud resource.
class ZVResourceModel : public ZVModel {
    ZV_MODEL(ZVResourceModel, ZVModel)
    ZV_FIELD(QString, fileKey);
    ZV_FIELD(QString, resourceType);
    ZV_FIELD(QString, fileType); // "6" image, "5" audio, "4" anything else
    ZV_FIELD(QString, fileExtension);
    ZV_FIELD(QString, fileSize); // bytes
    ZV_FIELD(QString, fileName);
    ZV_FIELD(QString, totalTime);
    ZV_FIELD(QString, resolution);
    ZV_FIELD(QString, smallUrl);
    ZV_FIELD(QString, url);
    ZV_FIELD(QString, diskId); // the file's id in the teacher's cloud disk
};
