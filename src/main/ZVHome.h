#pragma once

class ZVLeftMenuViewController;
class ZVNavigationController;

namespace ui {
class SideMenuContainer;
class ViewController;
} // namespace ui

// The signed-in home as the start-up shows it: a side-menu container whose content is a stack
// rooted at the screen of the first row of the signed-in user's menu, with the side menu
// beside it. An account whose menu has no first row gets the administrator notice instead.
class ZVHome {
public:
    // The window's new root: the container, or the notice's stack.
    ui::ViewController* root = nullptr;
    // Empty when the notice is the root.
    ui::SideMenuContainer* container = nullptr;
    ZVLeftMenuViewController* menu = nullptr;
    ZVNavigationController* firstStack = nullptr;

    // whiteMenu gives the menu's view a white background.
    static ZVHome make(bool whiteMenu);
};
