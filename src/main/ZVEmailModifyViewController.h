#pragma once
#include "ViewController.h"

namespace ui {
class Button;
class Label;
class TextField;
} // namespace ui

// The e-mail address to bind. Bound mode shows the confirmed address read-only and offers to
// change it; entry mode takes a new address and goes on to the verification mail.
class ZVEmailModifyViewController : public ui::ViewController {
    Q_OBJECT
public:
    bool isTied() const { return m_tied; }
    void setTied(bool tied) { m_tied = tied; }

    ui::TextField* textField() const { return m_textField; }
    ui::Button* comfirmButton() const { return m_comfirmButton; }
    ui::Label* verifyLabel() const { return m_verifyLabel; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void loadViewEnable();
    void buttonClick();

private:
    bool m_tied = false;
    ui::TextField* m_textField = nullptr;
    ui::Button* m_comfirmButton = nullptr;
    ui::Label* m_verifyLabel = nullptr;
};
