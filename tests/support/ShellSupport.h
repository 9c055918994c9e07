#pragma once
// What the screen tests of the shell and of every feature share: a signed-in user without a
// server round trip, the signed-in home built by the start-up's own code, and choosing a
// side-menu row as the user does.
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

} // namespace shelltest
