/*
 * Picks the home screen from the signed-in user's left-menu data. The first entry of the first
 * group under the user's menu key names a registered screen, which becomes the root of a stack
 * inside a left side-menu container. When no screen name is found, the root is a stack holding the
 * warning screen and the other members stay null.
 */
#include "ZVHome.h"

#include "SideMenuContainer.h"
#include "ZVCommonVariable.h"
#include "ZVLeftMenuViewController.h"
#include "ZVNavigationController.h"
#include "ZVPlaceholderViewController.h"
#include "ZVScreenRegistry.h"
#include "ZVWarnViewController.h"

#include <QJsonArray>

ZVHome ZVHome::make(bool whiteMenu)
{
    ZVHome home;
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    const auto user = state.user();
    // A user whose status is 0 reads the USERLEFT menu; any other user reads the menu under their
    // duty id.
    const QString key = user && user->status == u"0" ? QStringLiteral("USERLEFT") : (user ? user->dutyId : QString());
    // A missing key or an empty array yields an empty object through at(0) and toObject, so destVC
    // is empty and the warning branch runs.
    const QJsonObject first = state.leftMenu().value(key).toArray().at(0).toArray().at(0).toObject();
    const QString destVC = first.value(QStringLiteral("destVC")).toString();
    if (destVC.isEmpty()) {
        home.root = new ZVNavigationController(new ZVWarnViewController());
        return home;
    }
    ZVScreenArgs args;
    args.title = first.value(QStringLiteral("title")).toString();
    ui::ViewController* screen = ZVScreenRegistry::create(destVC, args);
    // A name the registry does not know still opens, as a placeholder showing that name and the
    // title.
    if (!screen)
        screen = new ZVPlaceholderViewController(destVC, args.title);
    home.firstStack = new ZVNavigationController(screen);
    home.menu = new ZVLeftMenuViewController();
    home.container = new ui::SideMenuContainer(home.firstStack, home.menu);
    home.container->setDirection(ui::SideMenuDirection::Left);
    home.container->setLiveBlur(true);
    home.container->setLiveBlurBackgroundStyle(ui::SideMenuBlurStyle::Light);
    home.container->setMenuWidthFraction(0.85);
    if (whiteMenu)
        home.menu->view()->setBackgroundColor(QColor(255, 255, 255));
    home.root = home.container;
    return home;
}
