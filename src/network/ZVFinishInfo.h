#pragma once
#include "ZVResourceModel.h"

#include <memory>

// What the student handed in.
class ZVFinishInfo : public ZVModel {
    ZV_MODEL(ZVFinishInfo, ZVModel)
    ZV_FIELD(QString, tapeFileUrl);
    ZV_FIELD(QList<std::shared_ptr<ZVResourceModel>>, files);
    ZV_FIELD(QString, finishContent);
    ZV_FIELD(QString, finishTime); // milliseconds since 1970
    ZV_FIELD(QString, score);
    ZV_FIELD(QString, scorecontext);

public:
    // Set by the detail screen.
    bool isUnFold = false;
    QString audioStr;
    QList<std::shared_ptr<ZVResourceModel>> photoOrVideoFiles;
};
