// The member window of the class picker and the sent detail's read request and card of receivers:
// what they lay over the screen, what a tap on a member does, what the close buttons give back,
// and what the read request sends and the local server answers.
#include "Button.h"
#include "CollectionView.h"
#include "ComposeTest.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationBar.h"
#include "NavigationItem.h"
#include "BarButtonItem.h"
#include "Screen.h"
#include "ZVBaseHTTPParam.h"
#include "ZVChooseSendNotCollectionViewCell.h"
#include "ZVClassUnReadAndReadModel.h"
#include "ZVCommonVariable.h"
#include "ZVNotMemberPopup.h"
#include "ZVNotStudentCollectionViewCell.h"
#include "ZVNoticationHTTPTool.h"
#include "ZVSendNotParentsViewController.h"
#include "ZVSendNotificationDetailViewController.h"

namespace ZVMemberWindowsTest {

using namespace notificationtest;

QJsonObject oneGrade()
{
    return {{"state", "1"},
            {"grades", QJsonArray{QJsonObject{{"gradeId", "3"}, {"gradeName", "三年级"},
                                              {"classes", QJsonArray{QJsonObject{{"classId", "c1"}, {"className", "一班"}},
                                                                     QJsonObject{{"classId", "c2"}, {"className", "二班"}}}}}}}};
}

QJsonObject members(const QStringList& names, const char* state = "1")
{
    QJsonArray users;
    for (const QString& n : names)
        users.append(QJsonObject{{"userId", "u" + n}, {"userName", n}, {"userHead", ""}});
    return {{"state", state}, {"users", users}};
}

class MemberWindows : public ComposeTest {
protected:
    ZVSendNotParentsViewController* picker()
    {
        server().queueAnswer("member/GetClasses", oneGrade());
        auto* p = new ZVSendNotParentsViewController();
        p->setTitleString(QStringLiteral("选择家长"));
        show(p);
        waitFor("member/GetClasses");
        return p;
    }
    void tapClass(ZVSendNotParentsViewController* p, int row, const QJsonObject& answer)
    {
        server().queueAnswer("member/GetUsersByClass", answer);
        ASSERT_TRUE(h.tap(p->tableView()->cellForRowAtIndexPath({row, 0})));
        waitFor("member/GetUsersByClass", ++memberLoads);
    }
    // The names shown by a grid, and which of its items show a check (when it has them).
    template <class Cell>
    QStringList names(ui::CollectionView* grid)
    {
        QStringList out;
        for (int i = 0; i < grid->numberOfItemsInSection(0); ++i) {
            grid->scrollToItemAtIndexPath({i, 0}, false);
            h.settle();
            auto* cell = qobject_cast<Cell*>(grid->cellForItemAtIndexPath({i, 0}));
            out << (cell ? cell->nameLabel()->text() : QStringLiteral("?"));
        }
        grid->scrollToItemAtIndexPath({0, 0}, false);
        h.settle();
        return out;
    }
    bool checkShown(ZVSendNotParentsViewController* p, int item)
    {
        auto* cell = qobject_cast<ZVChooseSendNotCollectionViewCell*>(p->studentCollectionView()->cellForItemAtIndexPath({item, 0}));
        return cell && cell->chooseButton()->isSelected();
    }
    // The popup covers the whole stack and the screen's own list and title bar take no touches.
    void expectShown(const ZVNotMemberPopup& popup, ui::View* list, ui::Rect card = {})
    {
        const ui::Size screen = ui::Screen::mainScreen().size();
        if (card == ui::Rect())
            card = ui::Rect(15, 120, screen.width - 30, screen.height - 160);
        ASSERT_TRUE(popup.isShown());
        EXPECT_EQ(popup.veil()->superview(), nav->view());
        EXPECT_EQ(popup.card()->superview(), nav->view());
        EXPECT_EQ(popup.veil()->frame(), ui::Rect(0, 0, screen.width, screen.height));
        EXPECT_DOUBLE_EQ(popup.veil()->alpha(), 0.5);
        EXPECT_EQ(popup.card()->frame(), card);
        EXPECT_FALSE(nav->navigationBar()->isUserInteractionEnabled());
        EXPECT_FALSE(list->isUserInteractionEnabled());
    }
    void expectClosed(const ZVNotMemberPopup& popup, ui::View* list)
    {
        EXPECT_FALSE(popup.isShown());
        EXPECT_TRUE(nav->navigationBar()->isUserInteractionEnabled());
        EXPECT_TRUE(list->isUserInteractionEnabled());
    }
    int memberLoads = 0;
};

// The window shows the members of the class tapped last; a tap on a member toggles its check,
// "确定" does nothing, and the close button takes the window away and gives back the touches.
TEST_F(MemberWindows, ClassPickerMemberWindowShowsTheLastClassesMembersWithChecks)
{
    auto* p = picker();
    tapClass(p, 0, members({"李雷", "韩梅梅"}));
    tapClass(p, 1, members({"张三", "李四", "王五"}));
    ASSERT_EQ(p->userArr().size(), 3);

    p->drawClassStudent();
    h.settle();
    expectShown(p->studentPopup(), p->tableView());
    ASSERT_NE(p->studentCollectionView(), nullptr);
    EXPECT_EQ(names<ZVChooseSendNotCollectionViewCell>(p->studentCollectionView()), QStringList({"张三", "李四", "王五"}));
    EXPECT_EQ(p->studentCollectionView()->frameForItem({0, 0}), ui::Rect(20, 50, 60, 90)) << "the name fits in the item";

    struct Tap {
        int item;
        QList<bool> checked;
    };
    const Tap taps[] = {{1, {false, true, false}}, {2, {false, true, true}}, {1, {false, false, true}}};
    for (const Tap& t : taps) {
        SCOPED_TRACE(t.item);
        ASSERT_TRUE(h.tap(p->studentCollectionView()->cellForItemAtIndexPath({t.item, 0})));
        h.settle();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(p->isStudentChecked(i), t.checked[i]) << i;
            EXPECT_EQ(checkShown(p, i), t.checked[i]) << i;
        }
    }
    h.screenshot(QStringLiteral("class_picker_member_window"));

    const int requestsBefore = server().requestCount("member/GetUsersByClass");
    ASSERT_TRUE(h.tap(p->studentSureButton()));
    h.settle();
    EXPECT_TRUE(p->studentPopup().isShown()) << "确定 has no action";
    h.tapBack(nav);
    h.advance(0.5);
    EXPECT_EQ(nav->topViewController(), p) << "the veil covers the back button";

    ASSERT_TRUE(h.tap(p->studentPopup().closeButton()));
    h.settle();
    expectClosed(p->studentPopup(), p->tableView());
    EXPECT_EQ(p->studentCollectionView(), nullptr);
    // The table is the teacher's again: a row tap picks and asks for members.
    tapClass(p, 0, members({"李雷"}));
    EXPECT_EQ(p->gradeAndClassIDArr(), QStringList({"c2"})) << "the tap unpicked 一班";
    EXPECT_EQ(server().requestCount("member/GetUsersByClass"), requestsBefore + 1);
}

// The member list follows every reply, refused or not; a window drawn again starts unchecked, and a
// reply that arrives while a window shows does not change it.
TEST_F(MemberWindows, ClassPickerMemberWindowFollowsEveryReplyAndKeepsWhatItWasDrawnWith)
{
    auto* p = picker();
    tapClass(p, 0, members({"李雷", "韩梅梅"}));
    p->drawClassStudent();
    h.settle();
    ASSERT_TRUE(h.tap(p->studentCollectionView()->cellForItemAtIndexPath({0, 0})));
    h.settle();
    EXPECT_TRUE(p->isStudentChecked(0));

    // A reply landing while the window shows (a tap made just before it opened).
    server().queueAnswer("member/GetUsersByClass", members({"张三"}));
    p->postGetStudent(QStringLiteral("c2"));
    waitFor("member/GetUsersByClass", ++memberLoads);
    EXPECT_EQ(p->userArr().size(), 1);
    EXPECT_EQ(names<ZVChooseSendNotCollectionViewCell>(p->studentCollectionView()), QStringList({"李雷", "韩梅梅"}));

    p->drawClassStudent();
    h.settle();
    EXPECT_EQ(names<ZVChooseSendNotCollectionViewCell>(p->studentCollectionView()), QStringList({"张三"}));
    EXPECT_FALSE(p->isStudentChecked(0)) << "a new window starts unchecked";
    EXPECT_EQ(nav->view()->subviews().count(p->studentPopup().veil()), 1);
    ASSERT_TRUE(h.tap(p->studentPopup().closeButton()));
    h.settle();
    expectClosed(p->studentPopup(), p->tableView());

    // A refused reply without members empties the list; a failed request keeps it.
    tapClass(p, 1, members({}, "0"));
    EXPECT_TRUE(p->userArr().isEmpty());
    tapClass(p, 1, members({"李雷"}));
    server().queueFault("member/GetUsersByClass", dev::Fault::Http500);
    ASSERT_TRUE(h.tap(p->tableView()->cellForRowAtIndexPath({0, 0})));
    waitFor("member/GetUsersByClass", ++memberLoads);
    EXPECT_EQ(p->userArr().size(), 1);
    p->drawClassStudent();
    h.settle();
    EXPECT_EQ(names<ZVChooseSendNotCollectionViewCell>(p->studentCollectionView()), QStringList({"李雷"}));
    EXPECT_EQ(h.hudText(), QString()) << "the member request shows nothing";
}

// A popup whose owner goes away while it shows does not leave the stack covered and untouchable.
TEST_F(MemberWindows, APopupGoneWithItsOwnerLeavesTheStackUsable)
{
    show(new ui::ViewController());
    auto* list = new ui::View(ui::Rect(0, 0, 10, 10));
    nav->topViewController()->view()->addSubview(list);
    QPointer<ui::View> veil;
    {
        ZVNotMemberPopup popup;
        ASSERT_NE(popup.show(nav, list, ui::Rect(15, 120, 100, 100), 30, [] {}), nullptr);
        veil = popup.veil();
        expectShown(popup, list, ui::Rect(15, 120, 100, 100));
    }
    EXPECT_TRUE(veil.isNull() || veil->superview() == nullptr);
    EXPECT_TRUE(nav->navigationBar()->isUserInteractionEnabled());
    EXPECT_TRUE(list->isUserInteractionEnabled());
}

using Detail = ZVSendNotificationDetailViewController;

class SentDetailExtras : public MemberWindows {
protected:
    Detail* openSent()
    {
        keep = new Detail();
        showSentDetail(keep.get(), QStringLiteral("9001"));
        waitFor("notify/GetNotificationDetail");
        return keep.get();
    }
    ui::Strong<Detail> keep;
};

// The read request names the notification as "rangId"; whatever comes back, or nothing, the
// screen stays as it was.
TEST_F(SentDetailExtras, ReadRequestSendsTheNotificationAsRangeAndIgnoresTheAnswer)
{
    Detail* d = openSent();
    const QString title = d->title();
    const int rows = d->tableView()->numberOfRowsInSection(0);
    ASSERT_FALSE(title.isEmpty());

    struct Case {
        const char* what;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"the local server's answer", [] {}},
        {"a refusal", [this] { server().queueAnswer("notify/GetNotificationSnapshotDetail", QJsonObject{{"state", "0"}, {"message", "无权查看"}}); }},
        {"a failed request", [this] { server().queueFault("notify/GetNotificationSnapshotDetail", dev::Fault::Http500); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        d->postRead();
        waitFor("notify/GetNotificationSnapshotDetail", ++n);
        EXPECT_EQ(last("notify/GetNotificationSnapshotDetail"),
                  (QJsonObject{{"userId", "10001"}, {"token", ZVCommonVariable::sharedZVCommonVariable().token()}, {"rangId", "9001"}}));
        EXPECT_EQ(d->title(), title);
        EXPECT_EQ(d->tableView()->numberOfRowsInSection(0), rows);
        EXPECT_EQ(h.hudText(), QString());
        EXPECT_EQ(nav->topViewController(), d);
    }
}

// The local server answers the read request by range id with the receivers and their read marks,
// and only to the notification's sender.
TEST_F(SentDetailExtras, LocalServerAnswersTheReadRequestByRangeId)
{
    struct Case {
        const char* rangId;
        const char* state;
    };
    for (const Case& c : {Case{"9001", "1"}, Case{"9101", "0"}}) {
        SCOPED_TRACE(c.rangId);
        ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
        param.addDictionary({{"userId", "10001"}, {"token", ZVCommonVariable::sharedZVCommonVariable().token()}, {"rangId", c.rangId}});
        std::shared_ptr<ZVClassUnReadAndReadModel> answer;
        ZVNoticationHTTPTool::sendReadWithParam(param, [&](std::shared_ptr<ZVClassUnReadAndReadModel> a) { answer = a; }, [](const ZVError&) {});
        ASSERT_TRUE(zvtest::waitUntil([&] { return answer != nullptr; }));
        EXPECT_EQ(answer->state, QString::fromLatin1(c.state));
        if (QLatin1String(c.state) == u"1") {
            ASSERT_FALSE(answer->notifyUsers.isEmpty());
            for (const auto& u : answer->notifyUsers) {
                EXPECT_FALSE(u->userName.isEmpty());
                EXPECT_TRUE(u->state == u"0" || u->state == u"1") << u->state.toStdString();
            }
        }
    }
}

// The card of receivers: twenty placeholder cells over a veil; its close button takes it away and
// gives the title bar and the receivers list their touches back.
TEST_F(SentDetailExtras, CardOfReceiversShowsTwentyCellsAndCloses)
{
    Detail* d = openSent();
    d->drawClassStudent();
    h.settle();
    expectShown(d->classStudentPopup(), d->tableView());
    h.screenshot(QStringLiteral("sent_detail_receivers_card"));
    ui::CollectionView* grid = d->classStudentCollectionView();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(names<ZVNotStudentCollectionViewCell>(grid), QStringList(Detail::kClassStudentCount, Detail::kClassStudentName));
    EXPECT_EQ(grid->frameForItem({0, 0}), ui::Rect(19, 24, 61, 83));
    auto* first = qobject_cast<ZVNotStudentCollectionViewCell*>(grid->cellForItemAtIndexPath({0, 0}));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->imageView()->image().isNull());
    EXPECT_EQ(d->classStudentPopup().closeButton()->frame().size, ui::Size(30, 30));
    h.tapBarItem(d->navigationItem()->rightBarButtonItem());
    h.advance(0.5);
    EXPECT_EQ(h.visibleAlert(), nullptr) << "the veil covers the more button";

    const QPointer<ui::View> veil = d->classStudentPopup().veil();
    const QPointer<ui::View> card = d->classStudentPopup().card();
    ASSERT_TRUE(h.tap(d->classStudentPopup().closeButton()));
    h.settle();
    expectClosed(d->classStudentPopup(), d->tableView());
    EXPECT_EQ(d->classStudentCollectionView(), nullptr);
    for (ui::View* v : {veil.data(), card.data()})
        EXPECT_TRUE(!v || !nav->view()->subviews().contains(v));
    // The title bar works again: the more button shows its sheet.
    ASSERT_TRUE(h.tapBarItem(d->navigationItem()->rightBarButtonItem()));
    h.advance(0.5);
    EXPECT_NE(h.visibleAlert(), nullptr);
}

} // namespace ZVMemberWindowsTest
