#pragma once
#include "ViewController.h"

// "上传记录": the teacher's upload history, a white page with nothing on it yet.
class ZVResourceHistoryViewController : public ui::ViewController {
    Q_OBJECT
public:
    void viewDidLoad() override;
};
