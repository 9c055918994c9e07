/*
 * One child's record as the server sends it: school, grade, class, contact details and student
 * identity, with every field kept as text.
 */
#pragma once
#include "ZVModel.h"

// A child of the signed-in parent.
class ZVChild : public ZVModel {
    ZV_MODEL(ZVChild, ZVModel)
    ZV_FIELD(QString, schoolId);
    ZV_FIELD(QString, gradeName);
    ZV_FIELD(QString, mobile);
    ZV_FIELD(QString, className);
    ZV_FIELD(QString, studentId);
    ZV_FIELD(QString, schoolName);
    ZV_FIELD(QString, email);
    ZV_FIELD(QString, studentName);
    ZV_FIELD(QString, gradeNum);
    ZV_FIELD(QString, classId);
};
