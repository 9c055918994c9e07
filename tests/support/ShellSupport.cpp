/*
 * Sets up signed-in states and app restarts for screen tests by calling the app's own sign-in,
 * settings and home code. signInLocally writes a user and token straight into the shared
 * ZVCommonVariable state. signInAnew goes through ZVSignIn and waits for its handlers. The restart
 * helpers drop in-memory state in a fixed order before they reopen the store. The sign-out helpers
 * drive the settings screen through a ScreenHarness and watch ZVAppRoot's handler for a request to
 * show the sign-in screen.
 */
#include "ShellSupport.h"

#include "Dispatch.h"
#include "NavigationController.h"
#include "SideMenuContainer.h"
#include "TableView.h"
#include "TestSupport.h"
#include "ZVCommonVariable.h"
#include "ZVCoreData.h"
#include "ZVHttpTool.h"
#include "ZVLeftMenuViewController.h"
#include "ZVLostChanges.h"
#include "ZVModel.h"
#include "ZVMySettingViewController.h"
#include "ZVAppRoot.h"
#include "ZVNavigationController.h"
#include "ZVSignIn.h"
#include "ZVUnansweredRequests.h"

#include <gtest/gtest.h>

namespace shelltest {

namespace {
// The account signs in as the sign-in screen and the automatic sign-in at start do.
bool signInAnew(const QString& account, const QString& password, ZVSignIn::Credentials credentials)
{
    // Shared with the handlers: an answer later than the wait must land somewhere.
    struct Outcome {
        bool done = false, signedIn = false;
    };
    // The outcome is held by a shared pointer and copied into each handler, so an answer that
    // arrives after waitUntil gives up still writes to live memory and not to this finished frame.
    const auto outcome = std::make_shared<Outcome>();
    ZVSignIn::Handlers handlers;
    // Success sets both flags, while failure only ends the wait. The result therefore stays false
    // on failure, and also when waitUntil times out.
    handlers.succeeded = [outcome](int) { outcome->done = outcome->signedIn = true; };
    handlers.failed = [outcome](const ZVSignIn::Failure&) { outcome->done = true; };
    ZVSignIn::signIn(account, password, credentials, handlers);
    zvtest::waitUntil([&] { return outcome->done; });
    return outcome->signedIn;
}
} // namespace

std::shared_ptr<ZVUserModel> signInLocally(const QString& duty, const QString& status, const QString& name,
                                           const QString& position)
{
    auto user = ZVModel::objectWithKeyValues<ZVUserModel>(QJsonObject{{QStringLiteral("userId"), QStringLiteral("10001")},
                                                                      {QStringLiteral("userName"), name},
                                                                      {QStringLiteral("dutyId"), duty},
                                                                      {QStringLiteral("positionName"), position},
                                                                      {QStringLiteral("status"), status}});
    // No server is asked: the user and a fixed token go straight into the shared state the app
    // reads.
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    state.setUser(user);
    state.setToken(QStringLiteral("local-token"));
    return user;
}

ZVHome openHome(zvtest::ScreenHarness& h, bool whiteMenu)
{
    ZVHome home = ZVHome::make(whiteMenu);
    h.open(home.root);
    return home;
}

void chooseMenuRow(zvtest::ScreenHarness& h, const ZVHome& home, int section, int row)
{
    // The menu is opened and its animation is run to the end first, so the table has cells laid
    // out. Note that the index path takes the row before the section.
    home.container->presentMenuViewController();
    h.advance(ui::SideMenuContainer::animationDuration);
    ui::TableViewCell* cell = home.menu->tableView()->cellForRowAtIndexPath({row, section});
    // A failed assertion returns only from this function, so a caller that must stop has to wrap
    // the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_NE(cell, nullptr) << section << "-" << row;
    ASSERT_TRUE(h.tap(cell));
    h.advance(ui::SideMenuContainer::animationDuration);
}

bool chooseMenuRow(zvtest::ScreenHarness& h, const ZVHome& home, const QString& title)
{
    const auto& sections = home.menu->dataArray();
    for (int s = 0; s < sections.size(); ++s) {
        for (int r = 0; r < sections.at(s).size(); ++r) {
            // When two rows share a title, the first match wins. True means a row was found, even
            // if the tap inside then failed an assertion.
            if (sections.at(s).at(r)->title == title) {
                chooseMenuRow(h, home, s, r);
                return true;
            }
        }
    }
    return false;
}

ui::ViewController* shownScreen(const ZVHome& home)
{
    auto* stack = qobject_cast<ui::NavigationController*>(home.container->contentViewController());
    // Returns null when the home's content is not a navigation stack.
    return stack ? stack->topViewController() : nullptr;
}

bool restartAppSignedOut()
{
    // What the last run still had on its way finishes before it ends.
    platform::dispatch::waitForGlobal();
    // Events posted by that finishing work are delivered here, before the in-memory state below is
    // dropped.
    zvtest::processEvents();
    ZVHttpTool::clearConnections();
    ZVUnansweredRequests::forgetInMemory();
    ZVLostChanges::forgetInMemory();
    auto& store = ZVCoreData::instance();
    const bool storeWasOpen = store.isAvailable();
    // The store is closed before the shared state is reset, then reopened under the same model and
    // file names, so the files on disk are kept.
    if (storeWasOpen)
        store.close();
    ZVCommonVariable::sharedZVCommonVariable().resetForTesting();
    // Returns true without reopening anything when the store was not open.
    return !storeWasOpen || store.setupEnvModel(store.modelName(), store.dbFileName());
}

bool restartApp(const QString& account, const QString& password)
{
    // The sign-in is skipped when the store failed to reopen.
    return restartAppSignedOut() && signInAnew(account, password, ZVSignIn::Credentials::LeaveAsTheyAre);
}

bool signOut(zvtest::ScreenHarness& h)
{
    bool signedOut = false;
    // The flag latches: once the login root is asked for, later root requests cannot clear it.
    ZVAppRoot::setHandler([&signedOut](int type) { signedOut = signedOut || type == ZVRootTypeLogin; });
    auto* settings = new ZVMySettingViewController();
    h.open(new ZVNavigationController(settings));
    // Row 0 of section 3 is scrolled to without animation, so the sign-out button is laid out on
    // screen before the text search runs.
    settings->tableView()->scrollToRowAtIndexPath({0, 3}, ui::TableViewScrollPosition::Top, false);
    h.settle();
    if (ui::View* button = h.findViewWithText(QStringLiteral("退出账号"))) {
        h.tap(button);
        zvtest::waitUntil([&] { return signedOut; });
    }
    // The handler is cleared before returning, because it holds a reference to the local flag.
    ZVAppRoot::setHandler({});
    return signedOut;
}

bool signOutAndSignIn(zvtest::ScreenHarness& h, const QString& account, const QString& password)
{
    const bool signedOut = signOut(h);
    // A plain screen replaces the settings, so the window shows nothing of the home. The sign-in
    // runs only after a successful sign-out.
    h.open(new ui::ViewController());
    h.settle();
    return signedOut && signInAnew(account, password, ZVSignIn::Credentials::Keep);
}

} // namespace shelltest
