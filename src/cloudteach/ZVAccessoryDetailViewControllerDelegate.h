#pragma once

class ZVAccessoryDetailViewController;

// The screen that lays the accessory picker over its navigation container (the lesson picker):
// it closes the panel when asked, and presents and pushes on the picker's behalf.
class ZVAccessoryDetailViewControllerDelegate {
public:
    virtual ~ZVAccessoryDetailViewControllerDelegate() = default;
    virtual void dismissVC(ZVAccessoryDetailViewController* accessoryDetailVC) = 0;
};
