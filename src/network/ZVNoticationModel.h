#pragma once
#include "ZVModel.h"

// One received notification. inBoxId names this user's copy: marking read and deleting send it.
class ZVNoticationModel : public ZVModel {
    ZV_MODEL(ZVNoticationModel, ZVModel)
    ZV_FIELD(QString, notificationId);
    ZV_FIELD(QString, title);
    ZV_FIELD(QString, content);
    ZV_FIELD(QString, time);
    ZV_FIELD(QString, action);
    ZV_FIELD(QString, img);
    ZV_FIELD(QString, contentType);
    ZV_FIELD(QString, inBoxId);

public:
    bool select = false;  // chosen on screen; never in an answer
};
