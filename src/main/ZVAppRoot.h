#pragma once
#include <functional>

// The root kinds the application object chooses between.
enum ZVRootType { ZVRootTypeLogin = 0, ZVRootTypeHome = 1, ZVRootTypeInit = 2, ZVRootTypeLeftSchool = 3 };

// How screens of the shell ask the application object for a new window root: the application
// installs its handler at start-up; the screens only name the kind.
class ZVAppRoot {
public:
    using Handler = std::function<void(int type)>;
    static void setHandler(Handler handler);
    // Does nothing while no application object has installed a handler.
    static void setRootViewControllerWithType(int type);
};
