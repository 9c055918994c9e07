#pragma once
#include "ZVContentViewController.h"

// A content screen titled "孩子的作业" on white: the title bar, its buttons and the drawer.
class ZVChildHomeworkViewController : public ZVContentViewController {
    Q_OBJECT
public:
    void viewDidLoad() override;
};
