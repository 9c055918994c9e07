#pragma once
#include "ViewController.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// The notice that the reset link went out, with a resend button that then rests 30 seconds.
class ZVMaiilSenderViewController : public ui::ViewController {
    Q_OBJECT
public:
    static constexpr int kCountdownSeconds = 30;

    QString mail() const { return m_mail; }
    void setMail(const QString& mail) { m_mail = mail; }
    ui::Label* emailLabel() const { return m_emailLabel; }
    ui::Label* warnLabel() const { return m_warnLabel; }
    ui::Button* nextSendButton() const { return m_nextSendButton; }

    void viewDidLoad() override;
    void nextClick();
    void postMail();
    void codeView();

private:
    QString m_mail;
    ui::Label* m_emailLabel = nullptr;
    ui::Label* m_warnLabel = nullptr;
    ui::Button* m_nextSendButton = nullptr;
};
