#pragma once
#include "ZVEliteClassHomeViewController.h"

// "课堂重现": the class timeline of the child's own class (class type 1). Its header names the
// class with its graduation year, its size and its head teacher; it has no about page, and a
// task's detail button opens the child's own homework detail.
class ZVRecurrenceViewController : public ZVEliteClassHomeViewController {
    Q_OBJECT
public:
    ZVRecurrenceViewController();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
};
