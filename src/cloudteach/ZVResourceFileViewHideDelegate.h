#pragma once

namespace ui {
class ViewController;
}

// Asked to put away a screen shown over the resource home and go back to the start of the
// navigation stack.
class ZVResourceFileViewHideDelegate {
public:
    virtual ~ZVResourceFileViewHideDelegate() = default;
    virtual void dissmissViewController(ui::ViewController* /*viewController*/) {}
};
