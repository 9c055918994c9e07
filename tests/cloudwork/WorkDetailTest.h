#pragma once
// What the tests of the homework detail share: the cloud-work screens registered, and the
// detail opened in a phone-sized window as the homework list opens it.
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "ZVCloudWorkScreens.h"
#include "ZVNavigationController.h"
#include "ZVWorkDetailViewController.h"
#include "model/DevHomeworkStore.h"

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

    // The student's own answer to the demo homework 9001 goes in at the school behind the screen,
    // which still shows the homework as it was loaded: classmates' answers are shown to a student
    // who has handed in.
    void handInTheStudentsAnswer()
    {
        server().withState([](dev::DevState& s) {
            dev::DevSubmission a;
            a.workId = QStringLiteral("9001");
            a.studentId = QStringLiteral("20001");
            a.classId = QStringLiteral("302");
            a.subTime = s.now() - 3600 * 1000 * 6;
            a.content = QStringLiteral("读了三遍");
            dev::DevHomeworkStore(s).handIn(a);
        });
    }

    std::unique_ptr<zvtest::ScreenHarness> h;
    ZVWorkDetailViewController* vc = nullptr;
    ZVNavigationController* nav = nullptr;
};
