#pragma once

namespace ui {
class View;
class ViewController;
class PanGestureRecognizer;
} // namespace ui

// What the shell needs of the side-menu container that holds a screen: find it, open and
// close its menu, drag it with a pan gesture, and show a stack as its content.
namespace ZVSideMenuAccess {
// The view of the container that holds the screen, or nullptr.
ui::View* containerView(ui::ViewController* vc);
void presentLeftMenu(ui::ViewController* vc);
void hideMenu(ui::ViewController* vc);
void panGestureRecognized(ui::ViewController* vc, ui::PanGestureRecognizer* gesture);
ui::ViewController* contentViewController(ui::ViewController* vc);
void setContentViewController(ui::ViewController* vc, ui::ViewController* content);
} // namespace ZVSideMenuAccess
