// The homework folder's screens reach the user through the side menu: what the folder's
// register function puts under a row's class name is what that row opens.
#include "BarButtonItem.h"
#include "NavigationItem.h"
#include "ShellSupport.h"
#include "ZVContentViewController.h"
#include "ZVHomeworkScreens.h"
#include "ZVPlaceholderViewController.h"

#include <gtest/gtest.h>

namespace {

// The class a shown screen stands for: a placeholder stands for the class its row names.
QString screenClass(const ui::ViewController* screen)
{
    if (const auto* placeholder = qobject_cast<const ZVPlaceholderViewController*>(screen))
        return placeholder->className();
    return QString::fromLatin1(screen->metaObject()->className());
}

TEST(HomeworkScreens, TheTeachersHomeworkRowOpensTheScreenRegisteredUnderItsClass)
{
    registerHomeworkScreens();
    shelltest::signInLocally(QStringLiteral("TEACHER"));
    zvtest::ScreenHarness h{{320, 568}};
    const auto home = shelltest::openHome(h);
    ui::ViewController* before = shelltest::shownScreen(home);

    ASSERT_TRUE(shelltest::chooseMenuRow(h, home, QStringLiteral("作业管理")));

    EXPECT_FALSE(home.container->isMenuVisible());
    ui::ViewController* shown = shelltest::shownScreen(home);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, before);
    EXPECT_EQ(screenClass(shown), QStringLiteral("ZVWorkManageViewController"));
    EXPECT_EQ(home.container->contentViewController(), home.menu->controllerDict().value(QStringLiteral("0-1")));
    // A root screen of the menu: under the row's title, with the menu and notification buttons.
    auto* content = qobject_cast<ZVContentViewController*>(shown);
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(h.hasText(QStringLiteral("作业管理")));
    EXPECT_NE(content->navigationItem()->leftBarButtonItem(), nullptr);
    EXPECT_NE(content->navigationItem()->rightBarButtonItem(), nullptr);
}

} // namespace
