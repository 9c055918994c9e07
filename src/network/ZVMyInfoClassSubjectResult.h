/*
 * A server answer with a teacher's own classes and subjects, kept as two separate lists of shared
 * records beside the base result.
 */
#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVClassModel.h"
#include "ZVSubjectModel.h"

#include <memory>

// The classes and subjects a teacher teaches.
class ZVMyInfoClassSubjectResult : public ZVBaseHTTPResult {
    ZV_MODEL(ZVMyInfoClassSubjectResult, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVClassModel>>, classes);
    ZV_FIELD(QList<std::shared_ptr<ZVSubjectModel>>, subjects);
};
