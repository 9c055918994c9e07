/*
 * Adds to the base result one record, recordInfo, filled from the nested JSON object under that
 * same key.
 */
#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVMAgicRecordModelRecArr.h"

#include <memory>

class ZVMAgicRecordModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVMAgicRecordModel, ZVBaseHTTPResult)
    ZV_FIELD(std::shared_ptr<ZVMAgicRecordModelRecArr>, recordInfo);
};
