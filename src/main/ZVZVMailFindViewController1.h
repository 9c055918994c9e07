#pragma once
#include "ViewController.h"

class ZVCheckCodeLabel;
class ZVTextField;

// Recovery by e-mail: the address and a picture code; the server mails a reset link.
class ZVZVMailFindViewController1 : public ui::ViewController {
    Q_OBJECT
public:
    static constexpr int kCodeLabelTag = 1000;

    ZVTextField* mailTextField() const { return m_mailTextField; }
    ZVTextField* codeTextField() const { return m_codeTextField; }
    ZVCheckCodeLabel* codeLabel() const { return m_codeLabel; }
    ui::View* nextButton() const { return m_nextButton; }

    void viewDidLoad() override;
    void nextClick();
    // The whole text against the address rule of the reset mail.
    static bool validateEmail(const QString& text);
    void postMail();

private:
    ZVTextField* m_mailTextField = nullptr;
    ZVTextField* m_codeTextField = nullptr;
    ZVCheckCodeLabel* m_codeLabel = nullptr;
    ui::View* m_nextButton = nullptr;
};
