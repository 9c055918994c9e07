#pragma once
#include "ZVSubjectModel.h"

// The subject-list answer names its subjects this way; they are the same subject record the
// other answers carry, so a subject chosen from one list can be handed to any screen.
using ZVCourseModel = ZVSubjectModel;
