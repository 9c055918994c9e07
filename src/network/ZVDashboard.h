#pragma once
#include "ZVModel.h"

// Counts of one homework.
class ZVDashboard : public ZVModel {
    ZV_MODEL(ZVDashboard, ZVModel)
    ZV_FIELD(QString, workId);
    ZV_FIELD(qint64, workCorrectStudentNum);
    ZV_FIELD(qint64, workStudentNum);
    ZV_FIELD(qint64, workSubStudentPect); // per cent who handed in
    ZV_FIELD(qint64, workSubStudentNum);
};
