/*
 * An elite-school class: ids, names and blurbs for the class, the school and the head teacher,
 * each with an image URL, plus a gallery of remote pictures. Every scalar, ids and years included,
 * is kept as text.
 */
#pragma once
#include "ZVModel.h"
#include "ZVRemoteImage.h"

// An elite-school class with its school, head teacher and pictures.
class ZVSchoolClassInfo : public ZVModel {
    ZV_MODEL(ZVSchoolClassInfo, ZVModel)
    ZV_FIELD(QString, eliteId);
    ZV_FIELD(QString, chargeName);
    ZV_FIELD(QString, chargeAbstract);
    ZV_FIELD(QString, schoolId);
    ZV_FIELD(QString, chargeImg);
    ZV_FIELD(QString, className);
    ZV_FIELD(QString, schoolAbstract);
    ZV_FIELD(QString, chargeId);
    ZV_FIELD(QString, classAbstract);
    ZV_FIELD(QString, schoolName);
    ZV_FIELD(QList<std::shared_ptr<ZVRemoteImage>>, images);
    ZV_FIELD(QString, schoolImg);
    ZV_FIELD(QString, classId);
    ZV_FIELD(QString, classImg);
    ZV_FIELD(QString, years);
};
