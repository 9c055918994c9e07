#pragma once
#include "ViewController.h"

namespace ui {
class Button;
} // namespace ui

// Sends the verification mail to the address as soon as it opens; the user may resend it
// once the 30-second rest is over.
class ZVTiedEmailViewController : public ui::ViewController {
    Q_OBJECT
public:
    static constexpr int kCountdownSeconds = 30;
    // The settings key of the record of verification mails sent, by user id.
    static constexpr const char* kBindingRecordKey = "emailBindingRecord";

    QString email() const { return m_email; }
    void setEmail(const QString& email) { m_email = email; }
    ui::Button* againButton() const { return m_againButton; }

    void viewDidLoad() override;
    // sender is none for the automatic first mail.
    void buttonClick(ui::Button* sender);
    void codeView();

private:
    QString m_email;
    ui::Button* m_againButton = nullptr;
};
