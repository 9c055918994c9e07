#pragma once
#include "TextField.h"
#include "ViewController.h"
#include "ZVLostChanges.h"

class ZVTextField;

namespace ui {
class Button;
class Label;
} // namespace ui

// The new password, typed twice, after the SMS code was accepted.
class ZVPasswordResetViewController : public ui::ViewController, public ui::TextFieldDelegate {
    Q_OBJECT
public:
    QString mobile() const { return m_mobile; }
    void setMobile(const QString& mobile) { m_mobile = mobile; }
    QString mobileCode() const { return m_mobileCode; }
    void setMobileCode(const QString& code) { m_mobileCode = code; }

    ZVTextField* passwordTextField() const { return m_passwordTextField; }
    ZVTextField* SecPassWordTextField() const { return m_secPassWordTextField; }
    ui::Button* SureButton() const { return m_sureButton; }
    ui::Label* label1() const { return m_label1; }
    ui::Label* label2() const { return m_label2; }
    ui::Label* label3() const { return m_label3; }

    void viewDidLoad() override;
    void sureClick();
    // Sends the new password with the code. A change whose answer was lost is settled by whether
    // the school takes the new password for the number; the next try asks first.
    void post();
    static ZVLostChanges::Ask recoveredAsk();
    bool textFieldShouldReturn(ui::TextField* field) override;

private:
    QString m_mobile;
    QString m_mobileCode;
    ZVTextField* m_passwordTextField = nullptr;
    ZVTextField* m_secPassWordTextField = nullptr;
    ui::Button* m_sureButton = nullptr;
    ui::Label* m_label1 = nullptr;
    ui::Label* m_label2 = nullptr;
    ui::Label* m_label3 = nullptr;
};
