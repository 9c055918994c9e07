#include "ZVWorkItems.h"

#include "ZVCommonVariable.h"
#include "ZVWorkDetailCard.h"
#include "ZVWorkFormat.h"

std::shared_ptr<ZVWork> ZVWorkItems::work() const
{
    auto w = zvWorkDetailCard(*this);
    // A homework without item text (a preview with no items) shows its own text.
    w->context = context;
    // The homework's own publisher: a student opening an elite class's task is not its author.
    if (user && !ZVWorkFormat::isBlank(user->userName)) {
        w->userId = user->userId;
        w->userName = user->userName;
        w->userIcon = user->userIcon;
    } else if (const auto signedIn = ZVCommonVariable::sharedZVCommonVariable().user()) {
        w->userId = signedIn->userId;
        w->userName = signedIn->userName;
        w->userIcon = signedIn->userHead;
        w->userPosition = signedIn->positionName;
    }
    return w;
}
