/*
 * The result model for one notification's detail. It holds the sender's identity and the texts as
 * plain strings, plus three lists of shared records for receivers with read counts, attached files
 * and invited family members. Every scalar field, including the time and both statuses, is text.
 */
#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVNotDeliteModelFamilyArr.h"
#include "ZVNotDeliteRecListModel.h"
#include "ZVNotDeliteResourceModel.h"

// The detail of one notification, received or sent.
class ZVNotDeliteModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVNotDeliteModel, ZVBaseHTTPResult)
    ZV_FIELD(QString, notificationId);
    ZV_FIELD(QString, userid);
    ZV_FIELD(QString, content);
    ZV_FIELD(QString, title);
    ZV_FIELD(QString, time);
    ZV_FIELD(QString, eventId);
    ZV_FIELD(QList<std::shared_ptr<ZVNotDeliteRecListModel>>, receiverList);
    ZV_FIELD(QList<std::shared_ptr<ZVNotDeliteResourceModel>>, resources);
    ZV_FIELD(QList<std::shared_ptr<ZVNotDeliteModelFamilyArr>>, familyInfos);
    ZV_FIELD(QString, userName);
    ZV_FIELD(QString, userPosition);
    ZV_FIELD(QString, userIcon);
    ZV_FIELD(QString, sendType);
    ZV_FIELD(QString, eventStatus);
};
