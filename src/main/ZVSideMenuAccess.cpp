#include "ZVSideMenuAccess.h"

#include "ViewController.h"

#if __has_include("SideMenuContainer.h")
#include "SideMenuContainer.h"
#define ZV_HAVE_SIDE_MENU 1
#endif

namespace ZVSideMenuAccess {

#ifdef ZV_HAVE_SIDE_MENU
namespace {
ui::SideMenuContainer* find(ui::ViewController* vc)
{
    for (ui::ViewController* p = vc; p; p = p->parentViewController())
        if (auto* c = qobject_cast<ui::SideMenuContainer*>(p))
            return c;
    return nullptr;
}
} // namespace
ui::View* containerView(ui::ViewController* vc)
{
    auto* c = find(vc);
    return c ? c->view() : nullptr;
}
void presentLeftMenu(ui::ViewController* vc)
{
    if (auto* c = find(vc))
        c->presentLeftMenuViewController();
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
        c->setContentViewController(content, true);
}
#else
ui::View* containerView(ui::ViewController*) { return nullptr; }
void presentLeftMenu(ui::ViewController*) {}
void hideMenu(ui::ViewController*) {}
void panGestureRecognized(ui::ViewController*, ui::PanGestureRecognizer*) {}
ui::ViewController* contentViewController(ui::ViewController*) { return nullptr; }
void setContentViewController(ui::ViewController*, ui::ViewController*) {}
#endif

} // namespace ZVSideMenuAccess
