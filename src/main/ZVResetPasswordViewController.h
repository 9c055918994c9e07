#pragma once
#include "ViewController.h"
#include "ZVBaseHTTPParam.h"
#include "ZVLostChanges.h"

class ZVTextField;

namespace ui {
class Button;
} // namespace ui

// Changes the sign-in password: the current one, then the new one twice. A change whose answer
// was lost is settled by asking the school whether it holds the new password.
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

    // The change of the signed-in user's password: its draft, and whether the school holds the
    // lost change's new password.
    static QString passwordDraft();
    static ZVLostChanges::Ask passwordAsk();

private:
    void send(const QString& oldPassword, const QString& newPassword);
    void changedTo(const QString& password);
    static ZVBaseHTTPParam passwordParam(const QString& oldPassword, const QString& newPassword);

    ZVTextField* m_textField = nullptr;
    ZVTextField* m_textField1 = nullptr;
    ZVTextField* m_textField2 = nullptr;
    ui::Button* m_confirmButton = nullptr;
};
