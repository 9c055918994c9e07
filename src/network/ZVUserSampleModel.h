#pragma once
#include "ZVModel.h"

// A user as the server describes it.
class ZVUserSampleModel : public ZVModel {
    ZV_MODEL(ZVUserSampleModel, ZVModel)
    ZV_FIELD(QString, userId);
    ZV_FIELD(QString, userName);
    ZV_FIELD(QString, userHead);
    ZV_FIELD(QString, dutyId);   // "TEACHER", "STUDENT", "PARENT" or a manager's duty
    ZV_FIELD(QString, dutyName);
    ZV_FIELD(QString, positionId);
    ZV_FIELD(QString, positionName);
    ZV_FIELD(QString, relativeId);
    ZV_FIELD(QString, relativeName);
    ZV_FIELD(QString, status);   // "1" active, "2" needs first-time set-up, "0" left school
    ZV_FIELD(QString, isHaveValidChild);
};
