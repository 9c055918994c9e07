#pragma once
#include "ZVContentViewController.h"

// The screen of the "用户离校" row: the title bar, its buttons and the drawer, and nothing else.
class ZVOutSchoolViewController : public ZVContentViewController {
    Q_OBJECT
public:
    void viewDidLoad() override;
};
