#include "ZVWorkItems.h"

#include "ZVCommonVariable.h"
#include "ZVWorkDetailCard.h"

std::shared_ptr<ZVWork> ZVWorkItems::work() const
{
    auto w = zvWorkDetailCard(*this);
    if (const auto user = ZVCommonVariable::sharedZVCommonVariable().user()) {
        w->userId = user->userId;
        w->userName = user->userName;
        w->userIcon = user->userHead;
        w->userPosition = user->positionName;
    }
    return w;
}
