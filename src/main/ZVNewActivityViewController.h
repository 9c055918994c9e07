#pragma once
#include "ZVContentViewController.h"

// A content screen with only what every content screen has: the title bar's menu and
// notification buttons and the drawer.
class ZVNewActivityViewController : public ZVContentViewController {
    Q_OBJECT
};
