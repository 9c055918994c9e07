#pragma once
#include "ViewController.h"

class ZVTextField;

namespace ui {
class Button;
} // namespace ui

// Changes the sign-in password: the current one, then the new one twice.
class ZVResetPasswordViewController : public ui::ViewController {
    Q_OBJECT
public:
    ~ZVResetPasswordViewController() override;

    ZVTextField* textField() const { return m_textField; }
    ZVTextField* textField1() const { return m_textField1; }
    ZVTextField* textField2() const { return m_textField2; }
    ui::Button* confirmButton() const { return m_confirmButton; }

    // 6 to 30 Latin letters or digits.
    static bool isValidPassword(const QString& text);

    void viewDidLoad() override;
    void textChange();
    void confirm();

private:
    ZVTextField* m_textField = nullptr;
    ZVTextField* m_textField1 = nullptr;
    ZVTextField* m_textField2 = nullptr;
    ui::Button* m_confirmButton = nullptr;
};
