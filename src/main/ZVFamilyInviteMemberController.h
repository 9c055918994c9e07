#pragma once
#include "ViewController.h"

namespace ui {
class Button;
class TextField;
} // namespace ui

// "邀请成员": who to invite (phone or account number) and what they are called in the family.
class ZVFamilyInviteMemberController : public ui::ViewController {
    Q_OBJECT
public:
    ui::TextField* accountField() const { return m_accountField; }
    ui::TextField* titleField() const { return m_titleField; }
    ui::Button* submitButton() const { return m_submitButton; }

    void viewDidLoad() override;
    // Invitations are sent from the notification screens; this form keeps what was typed.
    void submitClick() {}

private:
    ui::TextField* addField(const QString& placeholder, double top);

    ui::TextField* m_accountField = nullptr;
    ui::TextField* m_titleField = nullptr;
    ui::Button* m_submitButton = nullptr;
};
