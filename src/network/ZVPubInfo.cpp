/*
 * Builds the detail card's record, then stamps the publishing teacher's identity onto it.
 */
#include "ZVPubInfo.h"

#include "ZVWorkDetailCard.h"

std::shared_ptr<ZVWork> ZVPubInfo::work() const
{
    auto w = zvWorkDetailCard(*this);
    w->userId = userId;
    w->userName = userName;
    w->userIcon = userIcon;
    w->userPosition = userPosition;
    return w;
}
