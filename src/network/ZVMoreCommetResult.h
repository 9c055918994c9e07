/*
 * An answer carrying a further batch of comments as shared comment records.
 */
#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVComment.h"

#include <memory>

class ZVMoreCommetResult : public ZVBaseHTTPResult {
    ZV_MODEL(ZVMoreCommetResult, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVComment>>, moreCommentList);
};
