#pragma once
#include "ZVModel.h"

class ZVClassModel : public ZVModel {
    ZV_MODEL(ZVClassModel, ZVModel)
    ZV_FIELD(QString, classId);
    ZV_FIELD(QString, className);
    ZV_FIELD(QString, userCount);
    ZV_FIELD(QString, isManager); // truth value: the signed-in teacher manages this class

public:
    bool select = false; // the class pickers' choice; never in an answer
    bool isSelect() const { return select; }
};
