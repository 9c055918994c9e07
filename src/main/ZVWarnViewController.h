#pragma once
#include "ViewController.h"

namespace ui {
class Label;
}

// The administrator notice: accounts of other duties (school and education managers) are
// supported in a later version; the only action is signing out.
class ZVWarnViewController : public ui::ViewController {
    Q_OBJECT
public:
    ui::Label* label() const { return m_label; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void exitClick();

private:
    ui::Label* m_label = nullptr;
};
