// Every transition a user meets, in a real window: after each one the screen shows exactly what a
// fresh paint of the window draws.
#include "RealWindow.h"

#include "AlertController.h"
#include "BarButtonItem.h"
#include "Button.h"
#include "ColumnTab.h"
#include "DevPush.h"
#include "HUDView.h"
#include "Label.h"
#include "NavigationBar.h"
#include "NavigationItem.h"
#include "NotificationBanner.h"
#include "RefreshHeader.h"
#include "TableView.h"
#include "TextView.h"
#include "ZVCloudHomeworkViewController.h"
#include "ZVCloudTeachScreens.h"
#include "ZVCloudTeachViewController.h"
#include "PdfView.h"
#include "TestDocuments.h"
#include "ZVCloudWorkWebViewController.h"
#include "ZVConfig.h"
#include "ZVCloudWorkScreens.h"
#include "ZVContentViewController.h"
#include "ZVHomeInviteViewController.h"
#include "ZVHomeworkScreens.h"
#include "ZVLearnScreens.h"
#include "ZVLeftMenuViewController.h"
#include "ZVLoginViewController.h"
#include "ZVNotificationScreens.h"
#include "ZVNotificationViewController.h"
#include "ZVSelectClassViewController.h"
#include "ZVSendAccessoryViewController.h"
#include "UnreliableNetwork.h"
#include "ZVTextField.h"
#include "ZVWorkInfoView.h"
#include "ZVWorkListTableViewCell.h"
#include "ZVWorkManageViewController.h"
#include "ZVWork.h"

#include <QElapsedTimer>
#include <algorithm>
#include <QWindow>

namespace {

using windowtest::RealWindow;

class Transitions : public RealWindow {
protected:
    void SetUp() override
    {
        RealWindow::SetUp();
        registerHomeworkScreens();
        registerCloudTeachScreens();
        registerCloudWorkScreens();
        registerNotificationScreens();
        registerLearnScreens();
    }

    // From the sign-in screen to the role's home, typing as the user does.
    void signInAs(const QString& account)
    {
        launch();
        auto* stack = qobject_cast<ui::NavigationController*>(root());
        ASSERT_NE(stack, nullptr);
        auto* login = qobject_cast<ZVLoginViewController*>(stack->topViewController());
        ASSERT_NE(login, nullptr);
        expectFresh(QStringLiteral("sign-in screen"));
        typeInto(login->NameTextField(), account);
        expectFresh(QStringLiteral("keyboard shown for the name"));
        typeInto(login->PasswordTextField(), QStringLiteral("123456"));
        tap(login->loginButton());
        ASSERT_TRUE(waitUntil([&] { return home() != nullptr && shownScreen() != nullptr; }));
        frames(1);
        ASSERT_TRUE(waitUntil([&] { return HUDVisible() == false; }));
        frames(platform::Keyboard::animationDuration + 0.1);
        expectFresh(QStringLiteral("home of ") + account);
    }
    bool HUDVisible() const { return !ui::HUDView::visibleHUDs(window()).isEmpty(); }

    ZVLeftMenuViewController* menu() const { return qobject_cast<ZVLeftMenuViewController*>(home()->menuViewController()); }
    // The title bar's menu button of the screen shown.
    void openMenu()
    {
        const auto lefts = contentStack()->navigationBar()->leftItemViews();
        ASSERT_FALSE(lefts.isEmpty());
        tap(lefts.first());
        frames(ui::SideMenuContainer::animationDuration + 0.1);
    }
    // Every row of the side menu, one after the other, as the user taps them.
    void goThroughTheMenu()
    {
        const auto sections = menu()->dataArray();
        for (int s = 0; s < sections.size(); ++s) {
            for (int r = 0; r < sections.at(s).size(); ++r) {
                openMenu();
                expectFresh(QStringLiteral("menu open"));
                ui::TableViewCell* cell = menu()->tableView()->cellForRowAtIndexPath({r, s});
                ASSERT_NE(cell, nullptr);
                tap(cell);
                frames(ui::SideMenuContainer::animationDuration + 0.1);
                ASSERT_TRUE(waitUntil([&] { return !HUDVisible(); }));
                frames(0.5);
                expectFresh(QStringLiteral("menu row ") + sections.at(s).at(r)->title);
            }
        }
    }
    // Opens the screen of that menu row.
    void choose(const QString& title)
    {
        const auto sections = menu()->dataArray();
        for (int s = 0; s < sections.size(); ++s)
            for (int r = 0; r < sections.at(s).size(); ++r)
                if (sections.at(s).at(r)->title == title) {
                    openMenu();
                    tap(menu()->tableView()->cellForRowAtIndexPath({r, s}));
                    frames(ui::SideMenuContainer::animationDuration + 0.1);
                    ASSERT_TRUE(waitUntil([&] { return !HUDVisible(); }));
                    frames(0.5);
                    return;
                }
        FAIL() << "no menu row " << title.toStdString();
    }
    void tapBarItem(ui::BarButtonItem* item)
    {
        for (ui::NavigationBar* bar : window()->findChildren<ui::NavigationBar*>())
            if (bar->isVisibleOnScreen())
                if (ui::View* v = bar->viewForItem(item)) {
                    tap(v);
                    return;
                }
        FAIL() << "no such bar item on screen";
    }
    // The teacher signed in, on 云教学 with its cards loaded.
    void signInToTheTeachersHome(ZVCloudTeachViewController** teachOut)
    {
        signInAs(QStringLiteral("teacher"));
        auto* teach = qobject_cast<ZVCloudTeachViewController*>(shownScreen());
        ASSERT_NE(teach, nullptr);
        ASSERT_TRUE(waitUntil([&] { return !teach->lists().isEmpty(); }));
        frames(0.5);
        *teachOut = teach;
    }
    // The teacher signed in, on 云教学, with a composer of a synchronous classroom pushed over it
    // as the pickers push it, its class chosen in the class picker and its description typed.
    void openComposerReadyToPublish(const QString& description, ZVCloudTeachViewController** teachOut,
                                    ZVSendAccessoryViewController** composerOut)
    {
        ZVCloudTeachViewController* teach = nullptr;
        ASSERT_NO_FATAL_FAILURE(signInToTheTeachersHome(&teach));

        ZVSendAccessoryHandOff handOff;
        handOff.taskType = QStringLiteral("3");
        handOff.unitIdStr = QStringLiteral("70005");
        auto* composer = new ZVSendAccessoryViewController(handOff);
        contentStack()->pushViewController(composer, true);
        frames(0.6);
        expectFresh(QStringLiteral("composer pushed"));

        tap(composer->classView());
        frames(0.6);
        auto* picker = qobject_cast<ZVSelectClassViewController*>(shownScreen());
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(waitUntil([&] { return !HUDVisible(); }));
        frames(0.3);
        tap(picker->mainTableView()->cellForRowAtIndexPath({1, 0}));
        tapBarItem(picker->navigationItem()->rightBarButtonItem());
        frames(0.6);
        ASSERT_EQ(shownScreen(), composer);
        expectFresh(QStringLiteral("class picker popped"));

        tap(composer->placeholderView());
        frames(platform::Keyboard::animationDuration + 0.1);
        QTest::keyClicks(QApplication::focusWidget(), description);
        settle();
        expectFresh(QStringLiteral("describing, keyboard up"));
        // The field gives up the focus (as a tap beside it does): the keyboard goes down.
        QApplication::focusWidget()->clearFocus();
        frames(platform::Keyboard::animationDuration + 0.1);
        ASSERT_FALSE(platform::Keyboard::shared().isVisible());
        expectFresh(QStringLiteral("keyboard down"));
        tap(composer->placeholderView());
        frames(platform::Keyboard::animationDuration + 0.1);
        *teachOut = teach;
        *composerOut = composer;
    }
    void tapBack()
    {
        ui::Button* back = contentStack()->navigationBar()->backButton();
        if (back && back->isVisibleOnScreen())
            return tap(back);
        // A left item standing in for the back button.
        const auto lefts = contentStack()->navigationBar()->leftItemViews();
        ASSERT_FALSE(lefts.isEmpty());
        tap(lefts.first());
    }
};

TEST_F(Transitions, TheTeacherSignsInAndTakesEveryMenuRow)
{
    signInAs(QStringLiteral("teacher"));
    goThroughTheMenu();
}

TEST_F(Transitions, TheStudentSignsInTakesEveryMenuRowAndSwitchesTabs)
{
    signInAs(QStringLiteral("student"));
    goThroughTheMenu();
    choose(QStringLiteral("云作业"));
    auto* list = qobject_cast<ZVCloudHomeworkViewController*>(shownScreen());
    ASSERT_NE(list, nullptr);
    for (int tab : {1, 2, 0}) {
        tap(list->columnTab()->buttons()[tab]);
        ASSERT_TRUE(waitUntil([&] { return !HUDVisible(); }));
        frames(0.5);
        expectFresh(QStringLiteral("云作业 tab %1").arg(tab));
    }
}

TEST_F(Transitions, TheParentSignsInAndTakesEveryMenuRow)
{
    signInAs(QStringLiteral("parent"));
    goThroughTheMenu();
}

TEST_F(Transitions, TheNotificationDrawerOpensAndCloses)
{
    signInAs(QStringLiteral("teacher"));
    auto* screen = qobject_cast<ZVContentViewController*>(shownScreen());
    ASSERT_NE(screen, nullptr);
    tapBarItem(screen->navigationItem()->rightBarButtonItem());
    ASSERT_TRUE(waitUntil([&] { return !HUDVisible(); }));
    frames(ZVContentViewController::kSlideDuration + 0.1);
    expectFresh(QStringLiteral("drawer open"));
    tap(screen->smallerView());
    frames(ZVContentViewController::kSlideDuration + 0.1);
    expectFresh(QStringLiteral("drawer closed"));
}

TEST_F(Transitions, ManageTabsPushPopSheetAlertPullAndScroll)
{
    signInAs(QStringLiteral("teacher"));
    choose(QStringLiteral("作业管理"));
    auto* manage = qobject_cast<ZVWorkManageViewController*>(shownScreen());
    ASSERT_NE(manage, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !manage->listOfTab(0).isEmpty(); }));
    frames(0.5);

    for (int tab : {1, 2, 0}) {
        tap(manage->columnTab()->buttons()[tab]);
        ASSERT_TRUE(waitUntil([&] { return !HUDVisible(); }));
        frames(0.5);
        expectFresh(QStringLiteral("作业管理 tab %1").arg(tab));
    }

    // A push and a pop, animated: a card's completion detail, and back.
    auto* card = dynamic_cast<ZVWorkListTableViewCell*>(manage->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(card, nullptr);
    tap(card->checkWork());
    frames(0.2);
    expectFresh(QStringLiteral("push, half way"));
    ASSERT_TRUE(waitUntil([&] { return !HUDVisible(); }));
    frames(0.6);
    ASSERT_NE(shownScreen(), manage);
    expectFresh(QStringLiteral("pushed"));
    tapBack();
    frames(0.6);
    ASSERT_EQ(shownScreen(), manage);
    expectFresh(QStringLiteral("popped"));

    // An action sheet (the card's operations), shown and dismissed.
    card = dynamic_cast<ZVWorkListTableViewCell*>(manage->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(card, nullptr);
    tap(card->workInfoView()->operateButton());
    frames(0.5);
    ASSERT_NE(visibleAlert(), nullptr);
    expectFresh(QStringLiteral("sheet shown"));
    ASSERT_TRUE(tapAlertAction(QStringLiteral("取消")));
    frames(0.5);
    ASSERT_EQ(visibleAlert(), nullptr);
    expectFresh(QStringLiteral("sheet dismissed"));

    // An alert, shown and dismissed.
    auto* alert = ui::AlertController::alertControllerWithTitle(QStringLiteral("提示"), QStringLiteral("确定要退出吗?"),
                                                                ui::AlertController::Style::Alert);
    alert->addAction(ui::AlertAction::action(QStringLiteral("取消"), ui::AlertAction::Style::Cancel));
    manage->presentViewController(alert, true);
    frames(0.5);
    expectFresh(QStringLiteral("alert shown"));
    ASSERT_TRUE(tapAlertAction(QStringLiteral("取消")));
    frames(0.5);
    ASSERT_EQ(visibleAlert(), nullptr);
    expectFresh(QStringLiteral("alert dismissed"));

    // Pull to refresh: while the finger is down, and after the list came back.
    ui::TableView* table = manage->tableView();
    const ui::Rect t = table->frameInWindow();
    const ui::Point from{t.midX(), t.y() + 40};
    drag(from, {from.x, from.y + 120}, 12, false);
    expectFresh(QStringLiteral("pulling"));
    lift({from.x, from.y + 120});
    frames(0.3);
    ASSERT_TRUE(waitUntil([&] { return !table->refreshHeader()->isRefreshing(); }));
    frames(0.6);
    expectFresh(QStringLiteral("after the pull"));

    // Scrolls by whole points and by parts of a point.
    for (double dy : {1.0, 7.0, 40.0, 0.5, 0.25, 13.75, -3.5, -20.0}) {
        table->setContentOffset({0, std::max(0.0, table->contentOffset().y + dy)});
        settle();
        expectFresh(QStringLiteral("scrolled by %1").arg(dy));
    }
    drag({t.midX(), t.maxY() - 40}, {t.midX(), t.y() + 80}, 10);
    frames(1);
    expectFresh(QStringLiteral("dragged and let go"));
}

// The family invitation's delete sheet rises over the green 马上加入 and the red 拒绝邀请: on
// screen, its rows are their own white, with nothing of those buttons or their words in them.
TEST_F(Transitions, ASheetOverTheInvitationsButtonsShowsNothingOfThem)
{
    signInAs(QStringLiteral("parent"));
    auto* screen = qobject_cast<ZVContentViewController*>(shownScreen());
    ASSERT_NE(screen, nullptr);
    tapBarItem(screen->navigationItem()->rightBarButtonItem());
    ui::TableView* drawer = screen->noVC() ? screen->noVC()->tableView() : nullptr;
    ASSERT_NE(drawer, nullptr);
    ASSERT_TRUE(waitUntil([&] { return drawer->numberOfSections() > 0 && drawer->numberOfRowsInSection(0) > 0; }));
    frames(ZVContentViewController::kSlideDuration + 0.1);
    tap(drawer->cellForRowAtIndexPath({0, 0}));
    ZVHomeInviteViewController* invite = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        invite = qobject_cast<ZVHomeInviteViewController*>(shownScreen());
        return invite && invite->addButton() && invite->addButton()->isVisibleOnScreen();
    }));
    frames(0.6);
    expectFresh(QStringLiteral("invitation"));
    tap(invite->moreButton());
    frames(0.5);
    ui::AlertController* sheet = visibleAlert();
    ASSERT_NE(sheet, nullptr);
    expectFresh(QStringLiteral("sheet shown"));
    const QImage shot = onScreen();
    const double dpr = shot.devicePixelRatio();
    const ui::Rect under = invite->addButton()->frameInWindow();
    for (const QString& title : {QStringLiteral("删除"), QStringLiteral("取消")}) {
        SCOPED_TRACE(title.toStdString());
        ui::Button* row = sheet->buttonForAction(title);
        ASSERT_NE(row, nullptr);
        const ui::Rect r = row->frameInWindow();
        for (const double x : {r.x() + 16, r.maxX() - 16}) {
            const QPoint p = QPointF(x * dpr, r.center().y * dpr).toPoint();
            EXPECT_EQ(shot.pixelColor(p).name().toStdString(), "#ffffff") << "at " << x << ", " << r.center().y;
        }
        if (title == QStringLiteral("删除")) {
            ASSERT_TRUE(r.intersects(under)) << "the row lies over 马上加入";
            // Across the row through the middle of 马上加入 and its words, on either side of 删除.
            const ui::Rect words = row->titleLabel()->frameInWindow();
            const double y = std::clamp(under.center().y, r.y() + 2, r.maxY() - 2);
            for (double x = r.x() + 16; x < r.maxX() - 16; x += 2) {
                if (x > words.x() - 4 && x < words.maxX() + 4)
                    continue;
                const QColor c = shot.pixelColor(QPointF(x * dpr, y * dpr).toPoint());
                EXPECT_EQ(c.name().toStdString(), "#ffffff") << "at " << x << ", " << y;
            }
        }
    }
    ASSERT_TRUE(tapAlertAction(QStringLiteral("取消")));
    frames(0.5);
    ASSERT_EQ(visibleAlert(), nullptr);
    expectFresh(QStringLiteral("sheet dismissed"));
}

// Back on a list of cards (each with its round avatar) after a pop, and after a pop of two
// screens at once: nothing of the screens that slid away stays on screen, and the whole window
// looks as a paint of all of it has it. Both lists are loaded once first, so that each pop comes
// back to cards already there.
TEST_F(Transitions, PopsBackToAListOfCards)
{
    ZVCloudTeachViewController* teach = nullptr;
    ASSERT_NO_FATAL_FAILURE(signInToTheTeachersHome(&teach));
    choose(QStringLiteral("作业管理"));
    auto* manage = qobject_cast<ZVWorkManageViewController*>(shownScreen());
    ASSERT_NE(manage, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !manage->listOfTab(0).isEmpty(); }));
    frames(0.5);
    choose(QStringLiteral("云教学"));
    teach = qobject_cast<ZVCloudTeachViewController*>(shownScreen());
    ASSERT_NE(teach, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !teach->lists().isEmpty(); }));
    frames(0.5);

    struct List {
        QString name;
        std::function<ui::ViewController*()> screen;
        std::function<ui::TableView*()> table;
    };
    const List lists[] = {
        {QStringLiteral("作业管理"),
         [&]() -> ui::ViewController* {
             choose(QStringLiteral("作业管理"));
             return shownScreen();
         },
         [&] { return qobject_cast<ZVWorkManageViewController*>(shownScreen())->tableView(); }},
        {QStringLiteral("云教学"),
         [&]() -> ui::ViewController* {
             choose(QStringLiteral("云教学"));
             return shownScreen();
         },
         [&] { return qobject_cast<ZVCloudTeachViewController*>(shownScreen())->tableView(); }},
    };
    for (const List& list : lists) {
        SCOPED_TRACE(list.name.toStdString());
        ui::ViewController* screen = list.screen();
        ASSERT_NE(screen, nullptr);
        frames(0.5);
        for (bool toRoot : {false, true}) {
            auto* card = dynamic_cast<ZVWorkListTableViewCell*>(list.table()->cellForRowAtIndexPath({0, 0}));
            ASSERT_NE(card, nullptr);
            tap(card->checkWork());
            ASSERT_TRUE(waitUntil([&] { return !HUDVisible(); }));
            frames(0.6);
            ASSERT_NE(shownScreen(), screen);
            if (toRoot) {
                contentStack()->pushViewController(new ui::ViewController(), true);
                frames(0.6);
                contentStack()->popToRootViewControllerAnimated(true);
            } else {
                tapBack();
            }
            frames(0.6);
            ASSERT_EQ(shownScreen(), screen);
            expectFresh(list.name + (toRoot ? QStringLiteral(" after a pop to the root") : QStringLiteral(" after a pop")));
        }
    }
}

// What a pop leaves behind does not come with every pop: the same kind of card opened and closed
// ten times in a row, each pop against a fresh paint.
class TenPops : public Transitions {
protected:
    // The card's button that opens its homework: 检查作业 for the teacher, 查看详情 (finished) or
    // 开始学习 for the student.
    static ui::Button* opener(ZVWorkListTableViewCell* card)
    {
        for (ui::Button* b : {card->checkWork(), card->checkDetail(), card->startLearn()})
            if (b->isVisibleOnScreen())
                return b;
        return nullptr;
    }
    void popTenTimes(const QString& account, const QString& row, bool atTheEnd)
    {
        signInAs(account);
        choose(row);
        ui::ViewController* list = shownScreen();
        ASSERT_NE(list, nullptr);
        auto* table = list->view()->findChild<ui::TableView*>();
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(waitUntil([&] { return table->numberOfSections() > 0 && table->numberOfRowsInSection(0) > 0; }));
        frames(0.5);
        if (atTheEnd) {
            const ui::Rect t = table->frameInWindow();
            drag({t.midX(), t.maxY() - 20}, {t.midX(), t.y() + 20}, 10);
            table->setContentOffset({0, std::max(0.0, table->contentSize().height - table->height())});
            quiesce();
            frames(1);
        }
        for (int pop = 1; pop <= 10; ++pop) {
            ZVWorkListTableViewCell* card = nullptr;
            for (const ui::IndexPath& p : table->indexPathsForVisibleRows()) {
                auto* c = dynamic_cast<ZVWorkListTableViewCell*>(table->cellForRowAtIndexPath(p));
                ui::Button* open = c ? opener(c) : nullptr;
                // The first card from the top, or the last one, whose button is wholly in view.
                const ui::Rect b = open ? open->frameInWindow() : ui::Rect{};
                const ui::Rect t = table->frameInWindow();
                if (open && open->isVisibleOnScreen() && b.minY() >= t.minY() && b.maxY() <= t.maxY() && (atTheEnd || !card))
                    card = c;
            }
            ASSERT_NE(card, nullptr) << "no card to open";
            tap(opener(card));
            ASSERT_TRUE(waitUntil([&] { return !HUDVisible() && shownScreen() != list; }));
            frames(0.6);
            quiesce();
            tapBack();
            // A real screen's frames do not come at the same moments of every slide: each pop
            // is painted a tenth of a frame later than the one before, so that the popped
            // screen's edge passes the cards' avatars at other places.
            zvtest::advance(pop / 600.0);
            frames(0.6);
            ASSERT_EQ(shownScreen(), list);
            expectFresh(QStringLiteral("%1, pop %2").arg(row).arg(pop));
        }
    }
};

// The teacher checks the homework of the top card of 作业管理.
TEST_F(TenPops, TheTeacherChecksHomeworkAndComesBack)
{
    popTenTimes(QStringLiteral("teacher"), QStringLiteral("作业管理"), false);
}

// The student reads a homework at the end of 云作业, scrolled there.
TEST_F(TenPops, TheStudentReadsAFinishedHomeworkAndComesBack)
{
    popTenTimes(QStringLiteral("student"), QStringLiteral("云作业"), true);
}

// Looks at the screen just before the app's window is painted or shown anew: a window made
// anew is on screen, unpainted, until its first frame, too briefly for a look between two steps
// of a test.
class FrameWatch : public QObject {
public:
    explicit FrameWatch(std::function<void()> look) : m_look(std::move(look)) { qApp->installEventFilter(this); }
    ~FrameWatch() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if ((t == QEvent::Expose || t == QEvent::UpdateRequest || t == QEvent::Show) && o->isWindowType()
            && static_cast<QWindow*>(o)->isTopLevel() && o->inherits("QWidgetWindow"))
            m_look();
        return false;
    }

private:
    std::function<void()> m_look;
};

// The first web page after start-up loads the web engine, whose view may need the window drawn
// another way: the window must not go black on the way, title bar included, in any frame.
TEST_F(Transitions, TheFirstWebPageOpensWithoutTheWindowGoingBlack)
{
    ZVCloudTeachViewController* teach = nullptr;
    ASSERT_NO_FATAL_FAILURE(signInToTheTeachersHome(&teach));
    QString url;
    for (const auto& work : teach->lists())
        for (const auto& resource : work->resources)
            if (url.isEmpty() && resource && !resource->url.isEmpty())
                url = ZVCloudTeachViewController::fullSizeAddress(resource->url);
    ASSERT_FALSE(url.isEmpty()) << "no picture on the teacher's cards";

    // Near black. A picture opened on its own has a page that dark around it, up to all of the
    // window under the title bar: a black frame is one whose title bar is black.
    const auto blackShare = [](const QImage& image, int top, int bottom) {
        qint64 black = 0;
        for (int y = top; y < bottom; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                black += qRed(line[x]) < 24 && qGreen(line[x]) < 24 && qBlue(line[x]) < 24;
        }
        return double(black) / (double(bottom - top) * image.width());
    };
    int frameCount = 0, blackFrames = 0;
    const auto look = [&] {
        const QImage frame = onScreen();
        ++frameCount;
        const double all = blackShare(frame, 0, frame.height());
        const double bar = blackShare(frame, 0, 64);
        if (bar > 0.5 || all > 0.97) {
            if (blackFrames++ == 0)
                frame.save(zvtest::ScreenHarness::screenshotDir() + QStringLiteral("/window-black-frame.png"));
            ADD_FAILURE() << "frame " << frameCount << " is black: " << int(all * 100) << "% of the window, "
                          << int(bar * 100) << "% of the title bar";
        }
    };
    settle();
    look();
    ASSERT_EQ(blackFrames, 0);

    auto* web = new ZVCloudWorkWebViewController();
    web->setUrlStr(url);
    web->setFileName(QStringLiteral("照片"));
    {
        FrameWatch watch(look);
        contentStack()->pushViewController(web, true);
        // The slide, frame by frame, then until the page has loaded and a while after, in real
        // time: the engine works on its own.
        for (int i = 0; i < 40 && blackFrames == 0; ++i) {
            frames(1.0 / 60);
            look();
        }
        ASSERT_EQ(shownScreen(), web);
        auto* page = web->webView();
        ASSERT_NE(page, nullptr);
        QElapsedTimer clock;
        clock.start();
        bool loaded = false;
        for (int after = 0; after < 20 && blackFrames == 0 && clock.elapsed() < 30000;) {
            settle();
            look();
            loaded = loaded || (!page->isLoading() && !page->url().isEmpty());
            after += loaded;
            QTest::qWait(20);
        }
        EXPECT_TRUE(loaded || blackFrames > 0) << "the page did not load";
    }
    EXPECT_EQ(blackFrames, 0) << "see " << zvtest::ScreenHarness::screenshotDir().toStdString() << "/window-black-frame.png";
}

// A presentation attached to a homework opens as its slides, painted on screen, and stays right
// on screen while the slides are scrolled and when the page is left.
TEST_F(Transitions, APresentationOpensAsItsSlidesAndScrolls)
{
    signInAs(QStringLiteral("student"));
    dev::DevResponse response;
    response.body = zvtest::presentation({QStringLiteral("秋天的雨"), QStringLiteral("生字"), QStringLiteral("朗读")});
    response.contentType = "application/vnd.openxmlformats-officedocument.presentationml.presentation";
    server().queueResponse(QStringLiteral("files/docs/autumn.pptx"), response);
    auto* page = new ZVCloudWorkWebViewController();
    page->setUrlStr(ZVConfig::fileURL() + QStringLiteral("/files/docs/autumn.pptx"));
    page->setFileName(QStringLiteral("秋天的雨 教学课件.pptx"));
    contentStack()->pushViewController(page, true);
    frames(0.6);
    ASSERT_TRUE(zvtest::waitUntil([&] { return page->state() != ZVCloudWorkWebViewController::State::Loading; }, 110000));
    ASSERT_EQ(page->state(), ZVCloudWorkWebViewController::State::Shown);
    frames(0.5);
    expectFresh(QStringLiteral("slides shown"));

    // The first slide's dark band is on screen, where the page lies.
    ui::PdfView* pdf = page->pdfView();
    ASSERT_NE(pdf, nullptr);
    const QImage screen = shown();
    const ui::Rect slide = pdf->pageFrame(0).offsetBy(pdf->frameInWindow().minX(), pdf->frameInWindow().minY());
    int dark = 0, all = 0;
    for (int y = int(slide.minY()); y < int(slide.maxY()) && y < screen.height(); ++y)
        for (int x = int(slide.minX()); x < int(slide.maxX()); ++x, ++all)
            dark += qGray(screen.pixel(x, y)) < 120;
    EXPECT_GT(double(dark) / std::max(1, all), 0.2) << "the slide is painted on screen";

    drag({180, 500}, {180, 200}, 10);
    frames(1.5);
    EXPECT_GT(pdf->contentOffset().y, 0);
    expectFresh(QStringLiteral("slides scrolled"));
    tapBack();
    frames(0.6);
    expectFresh(QStringLiteral("back from the slides"));
}

TEST_F(Transitions, TheComposerPublishesAndPopsBackToTheHome)
{
    ZVCloudTeachViewController* teach = nullptr;
    ZVSendAccessoryViewController* composer = nullptr;
    ASSERT_NO_FATAL_FAILURE(openComposerReadyToPublish(QStringLiteral("read"), &teach, &composer));
    tapBarItem(composer->navigationItem()->rightBarButtonItem());
    ASSERT_TRUE(waitUntil([&] {
        zvtest::advance(0.05);
        return server().requestCount(QStringLiteral("cloudteach/PublishTask")) > 0;
    }));
    for (int i = 0; i < 60 && shownScreen() != teach; ++i)
        frames(0.1);
    ASSERT_EQ(shownScreen(), teach);
    // The success toast stays long enough to be read, on the clock the test moves.
    ASSERT_TRUE(waitUntil([&] {
        frames(0.05);
        return !HUDVisible() && !teach->tableView()->refreshHeader()->isRefreshing();
    }));
    frames(1);
    expectFresh(QStringLiteral("home after publishing"));
}

// 发布 while the school is slow, and the teacher goes back before its answer: once the school
// answers, the earlier task's 发布成功 with its deadline shows on the window over 云教学, which lists
// the new task without a pull-down.
TEST_F(Transitions, APublicationAnsweredAfterTheComposerIsLeftIsToldAndListedOnTheHome)
{
    const QString description = QStringLiteral("autumn rain");
    ZVCloudTeachViewController* teach = nullptr;
    ZVSendAccessoryViewController* composer = nullptr;
    ASSERT_NO_FATAL_FAILURE(openComposerReadyToPublish(description, &teach, &composer));
    const auto listed = [&] {
        for (const auto& w : teach->lists())
            if (w && w->content() == description)
                return true;
        return false;
    };
    ASSERT_FALSE(listed());

    const QString publish = QStringLiteral("cloudteach/PublishTask");
    zvtest::UnreliableNetwork network(server());
    network.holdAnswers(publish);
    const int asked = server().requestCount(publish);
    tapBarItem(composer->navigationItem()->rightBarButtonItem());
    // The record goes out a quarter second (virtual clock) after the tap.
    ASSERT_TRUE(waitUntil([&] {
        zvtest::advance(0.05);
        return network.answersHeld() == 1;
    }));
    frames(0.3);
    // No fresh-paint comparison while the answer is held: it waits for every answer first.
    QPointer<ZVSendAccessoryViewController> left(composer);
    composer = nullptr;
    tapBack();
    frames(0.6);
    ASSERT_EQ(shownScreen(), teach);
    ASSERT_TRUE(waitUntil([&] {
        frames(0.05);
        return left.isNull();
    }));
    // Told as the earlier task, with its deadline: the teacher is no longer on its form.
    const QString told = QStringLiteral("上次发布的任务发布成功，最晚提交时间:");
    EXPECT_FALSE(hudText().startsWith(told));

    network.releaseAnswers();
    ASSERT_TRUE(waitUntil([&] { return answeredSince(publish, asked); }));
    settle();
    EXPECT_TRUE(hudText().startsWith(told)) << hudText().toStdString();
    expectFresh(QStringLiteral("发布成功 over the home"));
    // The home loads again by itself and lists the task, the toast gone.
    ASSERT_TRUE(waitUntil([&] {
        frames(0.05);
        return listed() && !HUDVisible() && !teach->tableView()->refreshHeader()->isRefreshing() && pendingReplies().isEmpty();
    }));
    frames(0.5);
    const auto labels = teach->tableView()->findChildren<ui::Label*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const ui::Label* l) { return l->text() == description && l->isVisibleOnScreen(); }));
    expectFresh(QStringLiteral("the new task on the home"));
}

TEST_F(Transitions, APushBannerSlidesInAndOut)
{
    signInAs(QStringLiteral("teacher"));
    auto& push = platform::PushService::shared();
    dev::DevPush::queuePush(server(), QStringLiteral("10001"),
                            {{QStringLiteral("aps"), QJsonObject{{QStringLiteral("alert"), QStringLiteral("三年级二班有新作业提交")}}},
                             {QStringLiteral("userId"), QStringLiteral("10001")},
                             {QStringLiteral("notificationId"), QStringLiteral("77")},
                             {QStringLiteral("notificationType"), QStringLiteral("3")}});
    frames(platform::PushService::pollInterval);
    ASSERT_TRUE(waitUntil([&] { return push.handledRemoteNotifications().size() == 1; }));
    for (int i = 0; i < 300 && ui::NotificationBanner::bannersInWindow(window()).isEmpty(); ++i)
        frames(1.0 / 60);
    ASSERT_EQ(ui::NotificationBanner::bannersInWindow(window()).size(), 1);
    frames(0.1);
    expectFresh(QStringLiteral("banner sliding in"));
    frames(1);
    ASSERT_EQ(ui::NotificationBanner::bannersInWindow(window()).size(), 1);
    expectFresh(QStringLiteral("banner in"));
    frames(ui::NotificationBanner::showDuration + 1);
    ASSERT_TRUE(ui::NotificationBanner::bannersInWindow(window()).isEmpty());
    expectFresh(QStringLiteral("banner gone"));
}

} // namespace
