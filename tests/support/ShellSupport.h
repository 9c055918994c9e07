#pragma once
// What the screen tests of the shell and of every feature share: a signed-in user without a
// server round trip, the signed-in home built by the start-up's own code, choosing a side-menu
// row as the user does, and the app's next start.
#include "ScreenHarness.h"
#include "SideMenuContainer.h"
#include "ZVCommonVariable.h"
#include "ZVHome.h"
#include "ZVLeftMenuViewController.h"
#include "ZVNavigationController.h"
#include "ZVScreenRegistry.h"

#include <QString>
#include <memory>

namespace shelltest {

using Home = ZVHome;

// Puts a user of that duty and status, and a token, into the signed-in state.
std::shared_ptr<ZVUserModel> signInLocally(const QString& duty, const QString& status = QStringLiteral("1"),
                                           const QString& name = QStringLiteral("王老师"),
                                           const QString& position = QStringLiteral("语文老师"));

// The signed-in user's home as the window's root.
ZVHome openHome(zvtest::ScreenHarness& h, bool whiteMenu = true);

// Opens the menu, taps the row as the user does and lets the menu close. The title form is
// false when the menu has no row of that title.
void chooseMenuRow(zvtest::ScreenHarness& h, const ZVHome& home, int section, int row);
bool chooseMenuRow(zvtest::ScreenHarness& h, const ZVHome& home, const QString& title);

// The screen on top of the home's content stack.
ui::ViewController* shownScreen(const ZVHome& home);

// The app's next start on the same phone, against the same school: the data folder, the
// settings, the keychain and the local store are as the last run left them (the store is opened
// anew when it was open); nothing the process held in memory is left (the signed-in state, the
// requests awaiting another try, kept connections, the store's objects). The test drops its
// screens first. Nobody is signed in, as after a sign-out: the sign-in screen is what the app
// shows. True when the store, if it was open, opened again.
bool restartAppSignedOut();
// restartAppSignedOut, then the account signs in anew, as the automatic sign-in at start does,
// and gets a new token. True once signed in.
bool restartApp(const QString& account, const QString& password = QStringLiteral("123456"));

// The signed-in user signs out as from 退出账号 of the settings, opened over what `h` shows, and
// `account` signs in by hand on the sign-in screen, in the same run: the process forgets only what
// a sign-out forgets. The window shows nothing of the home then. True once signed in.
// 退出账号 in the settings, opened on the harness's window, as the user taps it: true once the
// sign-in screen was asked for. The window is left as it is, with whatever the sign-out told on it.
bool signOut(zvtest::ScreenHarness& h);
bool signOutAndSignIn(zvtest::ScreenHarness& h, const QString& account, const QString& password = QStringLiteral("123456"));

} // namespace shelltest
