#pragma once
// What the shell's screen tests share: a signed-in user without a server round trip, and the
// signed-in home as the start-up builds it (a side-menu container whose content is the stack
// of the first menu row, and the menu).
#include "ScreenHarness.h"
#include "SideMenuContainer.h"
#include "Window.h"
#include "ZVCommonVariable.h"
#include "ZVLeftMenuModel.h"
#include "ZVLeftMenuViewController.h"
#include "ZVModel.h"
#include "ZVNavigationController.h"
#include "ZVPlaceholderViewController.h"
#include "ZVScreenRegistry.h"

#include <QJsonArray>

namespace shelltest {

inline std::shared_ptr<ZVUserModel> signInLocally(const QString& duty, const QString& status = QStringLiteral("1"),
                                                  const QString& name = QStringLiteral("王老师"),
                                                  const QString& position = QStringLiteral("语文老师"))
{
    auto user = ZVModel::objectWithKeyValues<ZVUserModel>(QJsonObject{
        {QStringLiteral("userId"), QStringLiteral("10001")},
        {QStringLiteral("userName"), name},
        {QStringLiteral("dutyId"), duty},
        {QStringLiteral("positionName"), position},
        {QStringLiteral("status"), status}});
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    state.setUser(user);
    state.setToken(QStringLiteral("local-token"));
    return user;
}

// The first row's screen of the signed-in user, as the start-up makes it.
inline ui::ViewController* firstScreen()
{
    const QJsonArray sections = ZVCommonVariable::sharedZVCommonVariable().leftMenuForCurrentUser();
    const auto model = ZVLeftMenuModel::initWithDictionary(sections.at(0).toArray().at(0).toObject());
    ZVScreenArgs args;
    args.title = model->title;
    if (ui::ViewController* vc = ZVScreenRegistry::create(model->destVC, args))
        return vc;
    return new ZVPlaceholderViewController(model->destVC, model->title);
}

struct Home {
    ui::SideMenuContainer* container = nullptr;
    ZVLeftMenuViewController* menu = nullptr;
    ZVNavigationController* firstStack = nullptr;
};

inline Home openHome(zvtest::ScreenHarness& h)
{
    Home home;
    home.firstStack = new ZVNavigationController(firstScreen());
    home.menu = new ZVLeftMenuViewController();
    home.menu->view()->setBackgroundColor(QColor(255, 255, 255));
    home.container = new ui::SideMenuContainer(home.firstStack, home.menu);
    home.container->setMenuWidthFraction(0.85);
    h.open(home.container);
    return home;
}

} // namespace shelltest
