#pragma once
// What the tests of the homework detail share: the cloud-work screens registered, and the
// detail opened in a phone-sized window as the homework list opens it.
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "ZVCloudWorkScreens.h"
#include "ZVNavigationController.h"
#include "ZVWorkDetailViewController.h"

#include <gtest/gtest.h>
#include <memory>

class WorkDetailTest : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        zvtest::ServerTest::SetUp();
        registerCloudWorkScreens();
    }
    // The account signed in and the homework's detail, for that student, at the root of a new
    // window's navigation; returns as soon as it is shown, before the school has answered.
    void showDetail(const QString& account, const QString& workId, const QString& workType,
                    const QString& studentId = QStringLiteral("20001"))
    {
        h = std::make_unique<zvtest::ScreenHarness>(ui::Size{375, 667});
        ASSERT_TRUE(signIn(account));
        vc = new ZVWorkDetailViewController();
        vc->setParam({{"workId", workId}, {"workType", workType}, {"pubUserId", "10001"}, {"studentId", studentId}});
        nav = new ZVNavigationController(vc);
        h->open(nav);
    }
    // The same, returning once the detail shows the homework the school gave.
    void openDetail(const QString& account, const QString& workId, const QString& workType,
                    const QString& studentId = QStringLiteral("20001"))
    {
        ASSERT_NO_FATAL_FAILURE(showDetail(account, workId, workType, studentId));
        ASSERT_TRUE(zvtest::waitUntil([&] { return vc->hasData(); }));
        h->settle();
    }

    std::unique_ptr<zvtest::ScreenHarness> h;
    ZVWorkDetailViewController* vc = nullptr;
    ZVNavigationController* nav = nullptr;
};
