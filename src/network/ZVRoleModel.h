#pragma once
#include "ZVUserModel.h"

// One account of the person; the role-switching screen marks the one that is signed in.
class ZVRoleModel : public ZVUserModel {
    ZV_MODEL(ZVRoleModel, ZVUserModel)

public:
    bool check = false; // never in an answer
    bool isCheck() const { return check; }
};
