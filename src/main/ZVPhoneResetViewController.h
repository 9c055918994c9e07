#pragma once
#include "TextField.h"
#include "ViewController.h"
#include "ZVLostChanges.h"

class ZVTextField;

namespace ui {
class Button;
class Label;
} // namespace ui

// Phone number and SMS code: recovers the password (code type 0), or binds a phone to the
// signed-in account (1) or changes it (2, which behaves as 1).
class ZVPhoneResetViewController : public ui::ViewController, public ui::TextFieldDelegate {
    Q_OBJECT
public:
    static constexpr int kCountdownSeconds = 59;
    // The number of the users' exchange group in the help lines.
    static const QString kUserGroup;

    unsigned codeType() const { return m_codeType; }
    void setCodeType(unsigned type) { m_codeType = type; }

    ui::Label* label() const { return m_label; }
    ZVTextField* phoneTextField() const { return m_phoneTextField; }
    ui::Button* codeButton() const { return m_codeButton; }
    ZVTextField* codeTextField() const { return m_codeTextField; }
    ui::Button* nextButton() const { return m_nextButton; }

    void viewDidLoad() override;
    bool touchesBegan(ui::Point p) override;

    void codeClick();
    void nextClick();
    void postPhone(const QString& number);
    void postCheck();
    void codeTime();
    // The number bound to the account as the school holds it, when a binding of another number
    // after a lost one was refused: under the button, and in the refusal's text.
    ui::Label* boundLabel() const { return m_boundLabel; }
    void showBound(const QString& mobile);
    static QString boundText(const QString& mobile);
    static QString maskedMobile(const QString& mobile);

    // True for exactly 11 characters beginning with "1".
    static bool isPhoneNumber(const QString& text);
    // The three lines on what to do when neither way works; the last one's top at bottomY.
    static void addHelpLines(ui::View* view, double bottomY);

private:
    unsigned m_codeType = 0;
    ui::Label* m_label = nullptr;
    ZVTextField* m_phoneTextField = nullptr;
    ui::Button* m_codeButton = nullptr;
    ZVTextField* m_codeTextField = nullptr;
    ui::Button* m_nextButton = nullptr;
    ui::Label* m_boundLabel = nullptr;
};
