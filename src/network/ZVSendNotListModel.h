#pragma once
#include "ZVModel.h"

// One sent notification, or one entry of the local outbox shown among them.
class ZVSendNotListModel : public ZVModel {
    ZV_MODEL(ZVSendNotListModel, ZVModel)
    ZV_FIELD(QString, notificationId);
    ZV_FIELD(QString, title);
    ZV_FIELD(QString, content);
    ZV_FIELD(QString, time);
    ZV_FIELD(QString, contentType);

public:
    bool select = false;  // chosen on screen; never in an answer

    // A row for an outbox entry, from the entry's own values. The entry's number becomes the
    // row's id as decimal text, which is how the sent list tells outbox rows apart; its text
    // becomes the content and the content type stays empty.
    static std::shared_ptr<ZVSendNotListModel> modelWithOtherModel(qint64 notficId, const QString& title, const QString& time,
                                                                   const QString& detail);
};
