// The two content screens that open only by class name: what the content base gives every
// root screen, and, for the child's homework, its title on white.
#include "NavigationItem.h"
#include "ScreenHarness.h"
#include "ShellSupport.h"
#include "TestSupport.h"
#include "ZVChildHomeworkViewController.h"
#include "ZVNewActivityViewController.h"
#include "ZVNotificationViewController.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

// Each case opens by class name in a fresh harness, with the parent signed in once before the
// loop.
class PlainContentScreens : public zvtest::ServerTest {};

TEST_F(PlainContentScreens, EachOpensByClassNameWithTheContentBaseAndItsOwnLook)
{
    // The title "" means the screen sets no title of its own. QColor(0, 0, 0, 0) is a fully
    // transparent background, as opposed to the opaque white of the homework screen.
    const struct {
        const char* className;
        const char* title;
        QColor background;
    } cases[] = {
        {"ZVChildHomeworkViewController", "孩子的作业", QColor(255, 255, 255)},
        {"ZVNewActivityViewController", "", QColor(0, 0, 0, 0)},
    };
    shelltest::signInLocally(QStringLiteral("PARENT"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        // Each case queues its own empty answer because each drawer opened below sends a fresh
        // notifications request.
        server().queueAnswer("notify/GetReceiveNotification", {{"state", "1"}, {"notifications", QJsonArray{}}});
        zvtest::ScreenHarness h{{320, 568}};
        // The registry returns null for an unknown class name, and the ASSERT stops that case
        // before the casts below.
        ui::ViewController* screen = ZVScreenRegistry::create(QLatin1String(c.className));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(QLatin1String(screen->metaObject()->className()), QLatin1String(c.className));
        // Both screens must be ZVContentViewController subclasses, since the bar items and the
        // drawer checked below come from that base.
        auto* content = qobject_cast<ZVContentViewController*>(screen);
        ASSERT_NE(content, nullptr);
        h.open(new ZVNavigationController(content));

        EXPECT_EQ(content->title(), QString::fromUtf8(c.title));
        // An empty title has no text to look for on screen, so only the title() equality above is
        // checked for it.
        if (*c.title) {
            EXPECT_TRUE(h.hasText(QString::fromUtf8(c.title)));
        }
        EXPECT_EQ(content->view()->backgroundColor(), c.background);
        EXPECT_TRUE(content->view()->subviews().isEmpty());
        EXPECT_NE(content->navigationItem()->leftBarButtonItem(), nullptr);
        ASSERT_NE(content->navigationItem()->rightBarButtonItem(), nullptr);
        // The notification button slides in the screen's own drawer.
        ASSERT_TRUE(h.tapBarItem(content->navigationItem()->rightBarButtonItem()));
        // The drawer animates, so the frame is only checked after the full slide duration has
        // passed.
        h.advance(ZVContentViewController::kSlideDuration);
        EXPECT_EQ(content->noVC()->view()->frame(), ZVContentViewController::drawerOpenFrame());
        EXPECT_TRUE(h.hasText(QStringLiteral("未读通知")));
    }
}

} // namespace
