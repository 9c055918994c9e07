#pragma once
#include "ZVGetGraderModelUserArrModel.h"

// A member of a colleague group, as the group-members answer lists it: the same colleague record
// the group list carries, so both pickers mark the same kind of row.
using ZVGetUserByUserArrClassModel = ZVGetGraderModelUserArrModel;
