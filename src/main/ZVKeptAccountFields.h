#pragma once
#include "ZVAskAgainLater.h"

#include <QPointer>
#include <QStringList>
#include <functional>

namespace ui {
class ViewController;
} // namespace ui

// The fields of the signed-in user's account whose save got no answer, as a screen that shows
// them (账户管理, 我的信息, the side menu's header; 账户安全 for the phone and the e-mail) learns
// what the school holds: as it comes into view, and while the school cannot be asked, every
// kLostRetryDelay seconds in view, until it can; so too once a save whose screen was left before
// its answer is left unknown (leftUnsettled). The signed-in user takes the school's record as it
// is read, and "ZVUserHeadChange" tells the screens showing it.
class ZVKeptAccountFields {
public:
    static constexpr double kLostRetryDelay = ZVAskAgainLater::kLostRetryDelay;

    // `shown` runs whenever the school has been asked about a field (the screen shows it again);
    // `keys` are the fields the screen shows (ZVAccountInfoViewController::draftOf, askHolds), by
    // default those of 账户管理.
    ZVKeptAccountFields(ui::ViewController* screen, std::function<void()> shown, QStringList keys = {});
    // From the screen's viewDidAppear.
    void appeared();
    // The school could not be asked about a field's save: asks again a while later.
    void askLater();
    // Said by whatever saved a field of the account, wherever its screen is, when the school
    // could not be asked about its lost answer: the screens that show the field ask again later.
    static void leftUnsettled();

private:
    void ask();

    QPointer<ui::ViewController> m_screen;
    std::function<void()> m_shown;
    QStringList m_keys;
    bool m_asking = false;
    ZVAskAgainLater m_askAgain;
};
