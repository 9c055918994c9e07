#pragma once
// What the tests that correct from 作业管理 share: the teacher's list opened against the local
// server, waited for until loaded, and the card that still offers a quick correction.
#include "Button.h"
#include "RefreshHeader.h"
#include "ScreenHarness.h"
#include "TableView.h"
#include "TestSupport.h"
#include "ZVNavigationController.h"
#include "ZVWork.h"
#include "ZVWorkListTableViewCell.h"
#include "ZVWorkManageViewController.h"

#include <gtest/gtest.h>
#include <memory>

class WorkManageListTest : public zvtest::ServerTest {
protected:
    // The teacher signed in and 作业管理 at the root of a new phone-sized window, loaded.
    void openList()
    {
        h = std::make_unique<zvtest::ScreenHarness>(ui::Size{375, 667});
        ASSERT_TRUE(signIn(QStringLiteral("teacher")));
        showList();
    }
    // 作业管理 at the root of the window open, loaded.
    void showList()
    {
        list = new ZVWorkManageViewController();
        nav = new ZVNavigationController(list);
        h->open(nav);
        waitLoaded();
    }
    // Once the list has asked for its page and every answer is in and shown.
    void waitLoaded()
    {
        ASSERT_TRUE(zvtest::waitUntil([&] {
            return server().requestCount(QStringLiteral("workManager/getMyWorks")) >= 1 && pendingReplies().isEmpty()
                   && !list->tableView()->refreshHeader()->isRefreshing();
        }));
        h->settle();
    }
    ZVWorkListTableViewCell* card(int row)
    {
        return static_cast<ZVWorkListTableViewCell*>(list->tableView()->cellForRowAtIndexPath({row, 0}));
    }
    // The first card that still offers a quick correction, scrolled to the top; null when none.
    std::shared_ptr<ZVWork> uncorrected(int* row)
    {
        for (int r = 0; r < list->listOfTab(0).size(); ++r) {
            list->tableView()->scrollToRowAtIndexPath({r, 0}, ui::TableViewScrollPosition::Top, false);
            h->settle();
            ZVWorkListTableViewCell* c = card(r);
            if (c && !c->fastCheck()->isHidden() && c->fastCheck()->isEnabled()) {
                *row = r;
                return list->listOfTab(0)[r];
            }
        }
        return nullptr;
    }

    std::unique_ptr<zvtest::ScreenHarness> h;
    ZVWorkManageViewController* list = nullptr;
    ZVNavigationController* nav = nullptr;
};
