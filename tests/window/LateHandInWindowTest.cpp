// A hand-in whose answer comes after the student has left its form, in a real window: the
// student previews 《秋天的雨》, hands in a text and a picture while the school is slow, goes
// back before it answers, and once it does, 提交成功 shows on the window, the detail no longer
// offers 交作业 and the list's card no longer says 开始学习, without a pull-down; after each step
// the screen shows what a fresh paint of the window draws.
#include "RealWindow.h"

#include "Button.h"
#include "CollectionView.h"
#include "HUDView.h"
#include "PhotoLibrary.h"
#include "PhotoPickerController.h"
#include "RefreshHeader.h"
#include "TableView.h"
#include "TextView.h"
#include "UnreliableNetwork.h"
#include "ZVCloudHomeworkViewController.h"
#include "ZVCloudWorkScreens.h"
#include "ZVNavigationController.h"
#include "ZVSubmitHomeWorkViewController.h"
#include "ZVWork.h"
#include "ZVWorkDetailViewController.h"
#include "ZVWorkListTableViewCell.h"
#include "ZVWorkTextView.h"

#include <QPointer>
#include <QTemporaryDir>

namespace latehandinwindow {

using windowtest::OwnWindow;

const QString kHandIn = QStringLiteral("cloudWork/CommitCloudWork");

class LateHandInWindow : public OwnWindow {
protected:
    void SetUp() override
    {
        OwnWindow::SetUp();
        registerCloudWorkScreens();
        ASSERT_TRUE(library.isValid());
        zvtest::fillPhotoLibrary(library.path(), 2, false);
        platform::PhotoLibrary::setFolderForTesting(library.path());
    }
    void TearDown() override
    {
        platform::PhotoLibrary::setFolderForTesting({});
        OwnWindow::TearDown();
    }
    bool HUDVisible() const { return !ui::HUDView::visibleHUDs(window()).isEmpty(); }
    QStringList toasts() const
    {
        QStringList texts;
        for (ui::HUDView* hud : ui::HUDView::visibleHUDs(window()))
            texts.append(hud->labelText());
        return texts;
    }
    // The row of the first tab that holds the preview of 《秋天的雨》, or -1.
    int autumnRow() const
    {
        const auto& works = list->listOfTab(0);
        for (int row = 0; row < works.size(); ++row)
            if (works[row] && works[row]->content().startsWith(QStringLiteral("预习《秋天的雨》")))
                return row;
        return -1;
    }
    ZVWorkListTableViewCell* autumnCard() const
    {
        const int row = autumnRow();
        return row < 0 ? nullptr : dynamic_cast<ZVWorkListTableViewCell*>(list->tableView()->cellForRowAtIndexPath({row, 0}));
    }

    QTemporaryDir library;
    ZVCloudHomeworkViewController* list = nullptr;
    ZVNavigationController* stack = nullptr;
};

TEST_F(LateHandInWindow, AHandInAnsweredAfterTheStudentWentBackShowsEverywhere)
{
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    list = new ZVCloudHomeworkViewController();
    stack = new ZVNavigationController(list);
    ASSERT_NO_FATAL_FAILURE(openOwnWindow({375, 667}, stack));
    ASSERT_TRUE(waitUntil([&] { return autumnRow() >= 0 && !list->tableView()->refreshHeader()->isRefreshing() && !HUDVisible(); }));
    frames(0.5);
    ZVWorkListTableViewCell* card = autumnCard();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->startLearn()->isVisibleOnScreen());
    expectFresh(QStringLiteral("the list"));

    // 开始学习, then 交作业 on the detail.
    tap(card->startLearn());
    frames(0.6);
    auto* detail = qobject_cast<ZVWorkDetailViewController*>(stack->topViewController());
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(waitUntil([&] { return detail->hasData() && !HUDVisible(); }));
    frames(0.5);
    ASSERT_NE(detail->commitButton(), nullptr);
    ASSERT_TRUE(detail->commitButton()->isVisibleOnScreen());
    tap(detail->commitButton());
    frames(0.6);
    QPointer<ZVSubmitHomeWorkViewController> form = qobject_cast<ZVSubmitHomeWorkViewController*>(stack->topViewController());
    ASSERT_FALSE(form.isNull());

    // A text and a picture.
    tap(form->textView()->textView());
    frames(platform::Keyboard::animationDuration + 0.1);
    h->typeText(form->textView()->textView(), QStringLiteral("圈出了生字，读了三遍"));
    form->textView()->textView()->resignFirstResponder();
    frames(platform::Keyboard::animationDuration + 0.1);
    tap(form->myCollectionView()->cellForItemAtIndexPath({0, 1}));
    frames(0.6);
    auto* picker = qobject_cast<ui::PhotoPickerController*>(stack->presentedViewController());
    ASSERT_NE(picker, nullptr);
    picker->togglePickAtIndex(0);
    picker->done();
    frames(0.6);
    ASSERT_EQ(stack->presentedViewController(), nullptr);
    expectFresh(QStringLiteral("the form filled in"));

    // The school is slow: the hand-in goes out and its answer waits; the student goes back.
    auto network = std::make_unique<zvtest::UnreliableNetwork>(server());
    network->holdAnswers(kHandIn);
    const int handIns = server().requestCount(kHandIn);
    tap(form->submitButton());
    ASSERT_TRUE(waitUntil([&] { return network->answersHeld() == 1; }));
    frames(0.3);
    ASSERT_TRUE(h->tapBack(stack));
    frames(0.6);
    ASSERT_EQ(stack->topViewController(), detail);
    ASSERT_TRUE(waitUntil([&] { return form.isNull(); }));
    // (No picture of the screen is compared here: that waits for every request to be answered.)
    EXPECT_NE(detail->commitButton(), nullptr) << "nothing is known of the hand-in yet";

    // The school answers.
    network->releaseAnswers();
    ASSERT_TRUE(waitUntil([&] { return answeredSince(kHandIn, handIns); }));
    settle();
    EXPECT_TRUE(toasts().contains(QStringLiteral("提交成功"))) << toasts().join(u'|').toStdString();
    ASSERT_TRUE(waitUntil([&] {
        frames(0.1);
        return detail->isFinish() && pendingReplies().isEmpty() && !HUDVisible();
    }));
    frames(0.5);
    EXPECT_EQ(detail->commitButton(), nullptr);
    EXPECT_FALSE(h->hasText(QStringLiteral("交作业")));
    expectFresh(QStringLiteral("the detail after the answer"));

    // Back on the list: the homework handed in is no longer to be started.
    ASSERT_TRUE(h->tapBack(stack));
    frames(0.6);
    ASSERT_EQ(stack->topViewController(), list);
    ASSERT_TRUE(waitUntil([&] {
        frames(0.1);
        return !list->tableView()->refreshHeader()->isRefreshing() && pendingReplies().isEmpty() && !HUDVisible();
    }));
    frames(0.5);
    // 待完成 no longer holds it: no card of it says 开始学习.
    EXPECT_EQ(autumnRow(), -1) << "the preview is still to be started";
    EXPECT_EQ(autumnCard(), nullptr);
    expectFresh(QStringLiteral("the list after the answer"));
    network.reset();
}

} // namespace latehandinwindow
