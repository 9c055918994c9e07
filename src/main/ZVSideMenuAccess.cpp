/*
 * Forwards the shell's requests to the ui::SideMenuContainer that holds a given view controller,
 * found again on each call through containerOf. Each function does nothing, or returns nullptr,
 * when the controller is null or no container holds it.
 */
#include "ZVSideMenuAccess.h"

#include "SideMenuContainer.h"
#include "ViewController.h"

namespace ZVSideMenuAccess {

namespace {
// The null check means containerOf is never called without a controller.
ui::SideMenuContainer* find(ui::ViewController* vc) { return vc ? ui::SideMenuContainer::containerOf(vc) : nullptr; }
} // namespace

ui::View* containerView(ui::ViewController* vc)
{
    auto* c = find(vc);
    return c ? c->view() : nullptr;
}

void presentLeftMenu(ui::ViewController* vc)
{
    if (auto* c = find(vc))
        c->presentMenuViewController();
}

void hideMenu(ui::ViewController* vc)
{
    if (auto* c = find(vc))
        c->hideMenuViewController();
}

void panGestureRecognized(ui::ViewController* vc, ui::PanGestureRecognizer* gesture)
{
    if (auto* c = find(vc))
        c->panGestureRecognized(gesture);
}

ui::ViewController* contentViewController(ui::ViewController* vc)
{
    auto* c = find(vc);
    return c ? c->contentViewController() : nullptr;
}

void setContentViewController(ui::ViewController* vc, ui::ViewController* content)
{
    if (auto* c = find(vc))
        c->setContentViewController(content);
}

} // namespace ZVSideMenuAccess
