#pragma once
#include "ZVModel.h"

// Base of every open-API answer: state "1" is success, message a text for the user.
class ZVBaseHTTPResult : public ZVModel {
    ZV_MODEL(ZVBaseHTTPResult, ZVModel)
    ZV_FIELD(QString, state);
    ZV_FIELD(QString, message);

public:
    bool isSuccess() const { return state == u"1"; }
};
