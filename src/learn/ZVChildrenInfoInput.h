#pragma once
#include "ZVChildrenInfo.h"

#include <memory>

// The chosen child, handed to every learning-app screen that the hub or the app centre opens.
// Those screens are made by class name through ZVScreenRegistry and derive from this interface,
// so that the opener can give them the child before their view loads. The record is the one the
// hub holds, shared, not a copy.
class ZVChildrenInfoInput {
public:
    virtual ~ZVChildrenInfoInput() = default;
    virtual void setChildrenInfo(std::shared_ptr<ZVChildrenInfo> childrenInfo) = 0;
};
