#pragma once
#include "Scheduler.h"
#include "TextField.h"
#include "ViewController.h"
#include "ZVSignIn.h"
#include "ZVUserModel.h"

#include <memory>

class ZVCheckCodeLabel;
class ZVTextField;

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The sign-in screen: account (number, phone or e-mail) and password over the orange
// background. After the third failed attempt a picture code must be typed as well. A
// successful sign-in keeps the token and the user, keeps the credentials for the automatic
// sign-in of the next start, and lets the application choose the root the user's status
// calls for. Above the fields it tells which password to try after a change of it whose outcome
// is not known (ZVSignInNotice), until the next sign-in. While it is up, no one is signed in:
// what was sent meanwhile and carries a password or code goes once the school no longer takes it.
class ZVLoginViewController : public ui::ViewController, public ui::TextFieldDelegate {
    Q_OBJECT
public:
    static constexpr int kCodeLabelTag = 500;
    static constexpr int kCodeRowFrom = 3;

    ZVLoginViewController();
    ~ZVLoginViewController() override;

    ui::ImageView* imageView() const { return m_imageView; }
    ui::ImageView* ZVImageView() const { return m_logo; }
    ui::View* allView() const { return m_allView; }
    ZVTextField* NameTextField() const { return m_nameField; }
    ZVTextField* PasswordTextField() const { return m_passwordField; }
    ZVTextField* codeTextField() const { return m_codeField; }
    // Null until the code row is first shown.
    ZVCheckCodeLabel* codeLabel() const { return m_codeLabel; }
    ui::View* lineNameView() const { return m_lineNameView; }
    ui::View* lineCodeView() const { return m_lineCodeView; }
    ui::Button* loginButton() const { return m_loginButton; }
    ui::Button* fogetButton() const { return m_fogetButton; }
    // Which password to try; hidden when there is nothing to tell.
    ui::Label* noticeLabel() const { return m_noticeLabel; }
    // How often what no one signed in sent is looked at, to let go of what has run out.
    static constexpr double kLetGoEverySeconds = 60;
    int loginCount() const { return m_loginCount; }
    std::shared_ptr<ZVUserModel> userModel() const { return m_userModel; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool touchesBegan(ui::Point p) override;

    void userLogin();
    // "system/login" with the typed account and password, then the user information.
    void post();
    // The user information of the last accepted sign-in again.
    void getUserInfo();
    void forgrtClick();
    void forgetPassword();
    void keyboardShow(double keyboardHeight);
    void keyboardHidden();
    bool textFieldShouldReturn(ui::TextField* field) override;

private:
    void showCodeRow();
    void layoutResting();
    void showNotice();
    // In the room between the logo and the fields, wherever they stand, in the largest font it fits in.
    void layoutNotice();
    void letGoOutOfDate();
    double boxHeight() const;
    // What the screen does with each outcome of a sign-in: its busy message, toasts and picture code.
    ZVSignIn::Handlers signInHandlers();

    ui::ImageView* m_imageView = nullptr;
    ui::ImageView* m_logo = nullptr;
    ui::View* m_allView = nullptr;
    ZVTextField* m_nameField = nullptr;
    ZVTextField* m_passwordField = nullptr;
    ZVTextField* m_codeField = nullptr;
    ZVCheckCodeLabel* m_codeLabel = nullptr;
    ui::View* m_lineNameView = nullptr;
    ui::View* m_lineCodeView = nullptr;
    ui::Button* m_loginButton = nullptr;
    ui::Button* m_fogetButton = nullptr;
    ui::Label* m_noticeLabel = nullptr;
    platform::Scheduler::TaskId m_letGo = 0;
    int m_loginCount = 0;
    bool m_codeRowShown = false;
    std::shared_ptr<ZVUserModel> m_userModel;
};
