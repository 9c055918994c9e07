#include "ZVAppRoot.h"

namespace {
ZVAppRoot::Handler& handler()
{
    static ZVAppRoot::Handler h;
    return h;
}
} // namespace

void ZVAppRoot::setHandler(Handler h) { handler() = std::move(h); }

void ZVAppRoot::setRootViewControllerWithType(int type)
{
    // A copy: the handler replaces the window's root, which may end the caller.
    if (Handler h = handler())
        h(type);
}
