#pragma once
// What the tests of the subject, textbook and class set-up share: a screen opened for a demo
// account in a navigation container, taps on table rows and bar items, and the keys a path got.
#include "BarButtonItem.h"
#include "CloudTeachScreens.h"
#include "NavigationItem.h"
#include "TableView.h"
#include "TableViewCell.h"
#include "ZVAppRoot.h"

namespace teachsetuptest {

class TeachSetUpTest : public cloudteachtest::CloudTeachTest {
protected:
    void TearDown() override
    {
        ZVAppRoot::setHandler({});
        cloudteachtest::CloudTeachTest::TearDown();
    }
    // The account signed in, the screen as the root of a navigation container.
    void openAs(const QString& account, ui::ViewController* vc)
    {
        h = std::make_unique<zvtest::ScreenHarness>(ui::Size{375, 667});
        ASSERT_TRUE(signIn(account));
        ZVAppRoot::setHandler([this](int type) { roots.append(type); });
        nav = new ZVNavigationController(vc);
        h->open(nav);
        h->settle();
    }
    void tapRow(ui::TableView* table, int row)
    {
        table->scrollToRowAtIndexPath({row, 0}, ui::TableViewScrollPosition::Top, false);
        h->settle();
        ui::TableViewCell* cell = table->cellForRowAtIndexPath({row, 0});
        ASSERT_NE(cell, nullptr);
        h->tap(cell);
        h->settle();
    }
    void tapRight(ui::ViewController* vc)
    {
        ASSERT_NE(vc->navigationItem()->rightBarButtonItem(), nullptr);
        h->tapBarItem(vc->navigationItem()->rightBarButtonItem());
        h->settle();
    }
    template <class Screen>
    Screen* top()
    {
        return qobject_cast<Screen*>(nav->topViewController());
    }
    QJsonObject lastKeys(const QString& path) { return server().lastRequest(path).keys; }
    int count(const QString& path) { return server().requestCount(path); }

    QList<int> roots;
};

} // namespace teachsetuptest
