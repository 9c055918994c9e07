// The my-info screen of the side menu, the account screen its header opens, the about screen
// with its documents and the share page.
#include "AlertController.h"
#include "Button.h"
#include "CollectionView.h"
#include "ImagePickerController.h"
#include "ImageView.h"
#include "Label.h"
#include "NotificationCenter.h"
#include "PhotoPickerCell.h"
#include "PhotoPickerController.h"
#include "PhotoPickerGridController.h"
#include "ScreenHarness.h"
#include "ShellSupport.h"
#include "TableView.h"
#include "TableViewCell.h"
#include "HUDView.h"
#include "TestSupport.h"
#include "UnreliableNetwork.h"
#include "ZVError.h"

#include <QPointer>
#include "WebView.h"
#include "ZVAccountInfoViewController.h"
#include "ZVAccountSecurityViewController.h"
#include "ZVBaseWebViewController.h"
#include "ZVCommonVariable.h"
#include "ZVConfig.h"
#include "ZVMyAboutViewController.h"
#include "ZVMyInfoTopView.h"
#include "ZVMyInfoViewController.h"
#include "ZVNavigationController.h"
#include "ZVScreenRegistry.h"
#include "model/DevSchoolStore.h"
#include "ZVUnansweredRequests.h"
#include "ZVLostChanges.h"
#include "ZVKeptAccountFields.h"
#include "LostAnswers.h"

#include <QDateTime>
#include <ctime>

namespace myinfotest {

const QString kUpdate = QStringLiteral("member/updateUserInfo");
const QString kAvatar = QStringLiteral("icons/SaveIconMobile");
const QString kInfo = QStringLiteral("member/getUserInfo");
using Loss = zvtest::UnreliableNetwork::Loss;

TEST(ZVMyInfoRows, OnlyATeacherManagesTheTeaching)
{
    const QList<QPair<QString, QStringList>> cases{
        {QStringLiteral("TEACHER"), {QStringLiteral("授课管理"), QStringLiteral("账户安全")}},
        {QStringLiteral("STUDENT"), {QStringLiteral("账户安全")}},
        {QStringLiteral("PARENT"), {QStringLiteral("账户安全")}},
        {QStringLiteral("PRINCIPAL"), {QStringLiteral("账户安全")}},
        {QString(), {QStringLiteral("账户安全")}},
    };
    for (const auto& [duty, titles] : cases) {
        QStringList got;
        for (const auto& row : ZVMyInfoViewController::getArray(duty))
            got << row.value(QStringLiteral("title"));
        EXPECT_EQ(got, titles) << duty.toStdString();
    }
}

TEST(ZVAccountInfoValues, GenderShownAndSent)
{
    using VC = ZVAccountInfoViewController;
    // stored, shown, sent on "男", sent on "女" (empty: nothing is sent)
    const QList<std::tuple<QString, QString, QString, QString>> cases{
        {QString(), QString(), QStringLiteral("0"), QStringLiteral("1")},
        {QStringLiteral("0"), QStringLiteral("男"), QString(), QStringLiteral("1")},
        {QStringLiteral("1"), QStringLiteral("女"), QStringLiteral("0"), QString()},
        {QStringLiteral("2"), QStringLiteral("男"), QString(), QStringLiteral("1")},
    };
    for (const auto& [stored, shown, male, female] : cases) {
        EXPECT_EQ(VC::sexText(stored), shown) << stored.toStdString();
        EXPECT_EQ(VC::sexToSend(stored, false), male) << stored.toStdString();
        EXPECT_EQ(VC::sexToSend(stored, true), female) << stored.toStdString();
    }
}

// What a script reads from the page the web screen shows, once the engine has loaded it.
QString pageValue(ZVBaseWebViewController* web, const QString& script)
{
    if (!zvtest::waitUntil([&] { return !web->webView()->isLoading() && !web->webView()->title().isEmpty(); }, zvtest::kPageWaitMs))
        return QStringLiteral("<not loaded>");
    return zvtest::pageText(web->webView(), script).value_or(QString());
}
const QString kHeadingText = QStringLiteral("document.getElementById('heading').textContent");

TEST(ZVBaseWebViewNavigation, OnlyWebAddressesAreFollowed)
{
    const QList<QPair<QString, bool>> cases{
        {QStringLiteral("http://127.0.0.1:8260/appcard.html"), true},
        {QStringLiteral("https://example.org/protocol/privacy_protocol.html"), true},
        {QStringLiteral("HTTPS://EXAMPLE.ORG/"), true},
        {QStringLiteral("about:blank"), true},
        {QStringLiteral("file:///etc/passwd"), false},
        {QStringLiteral("ios://topic?17"), false},
        {QStringLiteral("javascript:alert(1)"), false},
        {QStringLiteral("data:text/html,<b>x</b>"), false},
        {QStringLiteral("about:config"), false},
    };
    for (const auto& [address, allowed] : cases)
        EXPECT_EQ(ZVBaseWebViewController::allowsNavigation(QUrl(address)), allowed) << address.toStdString();
}

class ZVMyInfoTest : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        zvtest::ServerTest::SetUp();
        zvtest::usePhotoLibraryWithOnePicture(48, 32, 0x1e8cdc);
    }

    template <class Screen>
    Screen* openInStack(Screen* vc)
    {
        nav = new ZVNavigationController(vc);
        h.open(nav);
        h.settle();
        return vc;
    }
    ZVMyInfoViewController* openMyInfo()
    {
        auto* vc = qobject_cast<ZVMyInfoViewController*>(ZVScreenRegistry::create(QStringLiteral("ZVMyInfoViewController")));
        EXPECT_NE(vc, nullptr);
        return vc ? openInStack(vc) : nullptr;
    }
    ZVAccountInfoViewController* openAccount() { return openInStack(new ZVAccountInfoViewController()); }
    ui::TableViewCell* cell(ui::TableView* table, int section, int row) { return table->cellForRowAtIndexPath({row, section}); }
    void tapRow(ZVMyInfoViewController* vc, int section, int row)
    {
        h.tap(cell(vc->tableView(), section, row));
        h.advance(0.5);
    }
    QString valueOf(ZVAccountInfoViewController* vc, int row)
    {
        auto* label = qobject_cast<ui::Label*>(cell(vc->tableView(), 0, row)->contentView()->viewWithTag(ZVAccountInfoViewController::kValueTag));
        return label ? label->text() : QStringLiteral("<none>");
    }

    // The home, 我的信息 chosen in its side menu, and 账户管理 opened from its header, as the user goes.
    struct AccountRoad {
        shelltest::Home home;
        ZVMyInfoViewController* info = nullptr;
        ZVAccountInfoViewController* account = nullptr;
        ui::ImageView* menuAvatar = nullptr;
    };
    AccountRoad openAccountFromTheMenu()
    {
        AccountRoad road{shelltest::openHome(h)};
        road.menuAvatar = qobject_cast<ui::ImageView*>(road.home.menu->profileView()->viewWithTag(1));
        EXPECT_NE(road.menuAvatar, nullptr);
        EXPECT_TRUE(shelltest::chooseMenuRow(h, road.home, QStringLiteral("我的信息")));
        road.info = qobject_cast<ZVMyInfoViewController*>(shelltest::shownScreen(road.home));
        if (!road.info)
            return road;
        h.tap(road.info->topView()->detailLabel());
        h.advance(0.5);
        road.account = qobject_cast<ZVAccountInfoViewController*>(shelltest::shownScreen(road.home));
        return road;
    }
    // 头像 → 选择相册 → the library's one picture, on the account screen of the road.
    void pickThePicture(const AccountRoad& road)
    {
        h.tap(cell(road.account->tableView(), 0, 0));
        h.advance(0.5);
        ASSERT_TRUE(h.tapAlertAction(QStringLiteral("选择相册")));
        h.advance(0.5);
        auto* picker = qobject_cast<ui::ImagePickerController*>(road.home.container->presentedViewController());
        if (!picker)
            picker = qobject_cast<ui::ImagePickerController*>(road.account->navigationController()->presentedViewController());
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(h.tap(picker->gridController()->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0))));
    }
    // Whether the view shows the library's one picture (blue), not the placeholder.
    static bool showsThePicture(const ui::ImageView* view)
    {
        const QImage shown = view ? view->image().qimage() : QImage();
        if (shown.isNull())
            return false;
        const QColor c = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        return std::abs(c.red() - 0x1e) < 24 && std::abs(c.green() - 0x8c) < 24 && std::abs(c.blue() - 0xdc) < 24;
    }

    zvtest::ScreenHarness h{{375, 667}};
    ZVNavigationController* nav = nullptr;
};

TEST_F(ZVMyInfoTest, ATeacherSeesTheTeachingRowAndTheHeaderOpensTheAccount)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    ZVMyInfoViewController* vc = openMyInfo();
    ASSERT_NE(vc, nullptr);
    EXPECT_TRUE(h.hasText(QStringLiteral("授课管理")));
    EXPECT_TRUE(h.hasText(QStringLiteral("账户安全")));
    for (const char* title : {"设置", "关于", "分享软件", "版本更新"})
        EXPECT_TRUE(h.hasText(QString::fromUtf8(title))) << title;
    EXPECT_FALSE(vc->topView()->textLabel()->text().isEmpty());
    h.screenshot(QStringLiteral("main_my_info"));

    // The avatar itself opens nothing; the rest of the header opens the account.
    h.tap(vc->topView()->imageView());
    h.advance(0.5);
    EXPECT_EQ(nav->topViewController(), vc);
    h.tap(vc->topView()->detailLabel());
    h.advance(0.5);
    EXPECT_NE(qobject_cast<ZVAccountInfoViewController*>(nav->topViewController()), nullptr);
    h.tapBack(nav);
    h.advance(0.5);
    h.tap(cell(vc->tableView(), 0, 1));
    h.advance(0.5);
    EXPECT_NE(qobject_cast<ZVAccountSecurityViewController*>(nav->topViewController()), nullptr);
}

// Each row of the second group has a picture of its own: sharing and updating are not one icon.
TEST_F(ZVMyInfoTest, EveryRowOfTheSecondGroupHasItsOwnPicture)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    ZVMyInfoViewController* vc = openMyInfo();
    ASSERT_NE(vc, nullptr);
    QList<QImage> pictures;
    for (int row = 0; row < vc->tableView()->numberOfRowsInSection(1); ++row) {
        ui::TableViewCell* c = cell(vc->tableView(), 1, row);
        const QImage picture = c->imageView()->image().qimage();
        ASSERT_FALSE(picture.isNull()) << row;
        for (int other = 0; other < pictures.size(); ++other)
            EXPECT_NE(picture, pictures[other]) << c->textLabel()->text().toStdString() << " looks like row " << other;
        pictures.append(picture);
    }
    EXPECT_EQ(pictures.size(), 4);
}

TEST_F(ZVMyInfoTest, AStudentSeesOnlyAccountSecurityInTheFirstGroup)
{
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    ZVMyInfoViewController* vc = openMyInfo();
    ASSERT_NE(vc, nullptr);
    EXPECT_FALSE(h.hasText(QStringLiteral("授课管理")));
    EXPECT_EQ(vc->tableView()->numberOfRowsInSection(0), 1);
}

TEST_F(ZVMyInfoTest, ChoosingTheStoredGenderSendsNothingAndTheOtherIsSaved)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    ZVCommonVariable::sharedZVCommonVariable().user()->sex = QStringLiteral("0");
    ZVAccountInfoViewController* vc = openAccount();
    EXPECT_EQ(valueOf(vc, 2), QStringLiteral("男"));
    h.tap(cell(vc->tableView(), 0, 2));
    h.advance(0.5);
    ASSERT_NE(h.visibleAlert(), nullptr);
    h.tapAlertAction(QStringLiteral("男"));
    h.advance(1);
    EXPECT_EQ(server().requestCount(kUpdate), 0);

    h.tap(cell(vc->tableView(), 0, 2));
    h.advance(0.5);
    h.tapAlertAction(QStringLiteral("女"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return valueOf(vc, 2) == QStringLiteral("女"); }));
    const QJsonObject keys = server().lastRequest(kUpdate).keys;
    EXPECT_EQ(keys.value(QStringLiteral("sex")).toString(), QStringLiteral("1"));
    EXPECT_EQ(keys.value(QStringLiteral("userId")).toString(), QStringLiteral("10001"));
    EXPECT_FALSE(keys.contains(QStringLiteral("signature")));
    EXPECT_EQ(ZVCommonVariable::sharedZVCommonVariable().user()->sex, QStringLiteral("1"));
    h.screenshot(QStringLiteral("main_account_info"));
}

// The user leaves the account screen while a change of it is on its way: once the school has
// taken it, the signed-in user's record holds it, and the account screen opened again shows it;
// a change whose answer never came is told on the window and changes nothing.
TEST_F(ZVMyInfoTest, AChangeAnsweredAfterTheAccountScreenIsGoneIsKeptOrTold)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    ZVCommonVariable::sharedZVCommonVariable().user()->sex = QStringLiteral("0");
    ZVMyInfoViewController* info = openMyInfo();
    ASSERT_NE(info, nullptr);
    for (const bool fail : {true, false}) {
        SCOPED_TRACE(fail ? "no answer" : "accepted");
        auto* vc = new ZVAccountInfoViewController();
        nav->pushViewController(vc, false);
        h.settle();
        ASSERT_EQ(valueOf(vc, 2), QStringLiteral("男"));
        // 我的信息's own refresh of the user is in before the network in between is laid: laying
        // it drops the connections the app keeps, and a request still on one would be lost.
        ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
        zvtest::UnreliableNetwork network(server());
        network.holdAnswers(kUpdate);
        if (fail)
            server().queueFault(kUpdate, dev::Fault::Http500);
        const int sent = server().requestCount(kUpdate);
        h.tap(cell(vc->tableView(), 0, 2));
        h.advance(0.5);
        ASSERT_TRUE(h.tapAlertAction(QStringLiteral("女")));
        ASSERT_TRUE(answerOnceGone(network, kUpdate, sent, vc, [&] {
            h.advance(0.5);
            EXPECT_TRUE(h.tapBack(nav));
        }));
        h.settle();
        EXPECT_EQ(ZVCommonVariable::sharedZVCommonVariable().user()->sex, fail ? QStringLiteral("0") : QStringLiteral("1"));
        if (fail) {
            EXPECT_EQ(h.hudText(), ZVError::unansweredChangeText());
        }
        EXPECT_TRUE(ui::HUDView::visibleHUDs(info->view()).isEmpty()) << "no veil is left on 我的信息";
        h.advance(5);
        auto* again = new ZVAccountInfoViewController();
        nav->pushViewController(again, false);
        h.settle();
        EXPECT_EQ(valueOf(again, 2), fail ? QStringLiteral("男") : QStringLiteral("女"));
        nav->popViewControllerAnimated(false);
        h.settle();
    }
}

// The disclosure arrow's strip is outside the content view, which clips: a value reaching into
// it loses its last characters.
TEST_F(ZVMyInfoTest, EveryValueStopsShortOfTheDisclosureArrow)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    user->signature = QStringLiteral("学而不厌,诲人不倦");
    user->sex = QStringLiteral("0");
    user->birthday = QString::number(QDateTime(QDate(1989, 12, 31), QTime(12, 0)).toMSecsSinceEpoch());
    ZVAccountInfoViewController* vc = openAccount();
    ASSERT_EQ(valueOf(vc, 1), QStringLiteral("学而不厌,诲人不倦"));
    ASSERT_EQ(valueOf(vc, 2), QStringLiteral("男"));
    ASSERT_EQ(valueOf(vc, 3), QStringLiteral("1989-12-31"));
    for (int row = 1; row <= 3; ++row) {
        ui::TableViewCell* c = cell(vc->tableView(), 0, row);
        auto* label = qobject_cast<ui::Label*>(c->contentView()->viewWithTag(ZVAccountInfoViewController::kValueTag));
        ASSERT_NE(label, nullptr);
        EXPECT_LE(label->frame().maxX(), c->contentView()->bounds().width()) << row;
        // What fits is shown whole; the rest is cut with an ellipsis, not at the edge.
        EXPECT_LE(label->sizeThatFits({0, 0}).width, label->frame().width()) << row;
        EXPECT_EQ(label->lineBreakMode(), ui::LineBreakMode::ByTruncatingTail) << row;
    }
    h.screenshot(QStringLiteral("main_account_info_values"));
}

// The phone's clock set to another zone for the life of the object.
class ZoneOfTheClock {
public:
    explicit ZoneOfTheClock(const char* zone) : m_before(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneOfTheClock()
    {
        qputenv("TZ", m_before);
        tzset();
    }

private:
    QByteArray m_before;
};

// A date of birth is a calendar day: the same day shows, and the same day is sent back, on a
// phone whose clock is in any zone.
TEST_F(ZVMyInfoTest, TheBirthdayIsTheSameDayInEveryZone)
{
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    const QString newYear = QStringLiteral("1420041600000"); // 2015-01-01, the school's midnight
    for (const char* zone : {"Asia/Shanghai", "UTC", "America/Los_Angeles", "Pacific/Kiritimati"}) {
        SCOPED_TRACE(zone);
        ZoneOfTheClock clock(zone);
        ZVCommonVariable::sharedZVCommonVariable().user()->birthday = newYear;
        ZVAccountInfoViewController* vc = openAccount();
        EXPECT_EQ(valueOf(vc, 3), QStringLiteral("2015-01-01"));

        // The sheet opens on that day; "确定" sends the day as the school keeps it.
        const int sent = server().requestCount(kUpdate);
        h.tap(cell(vc->tableView(), 0, 3));
        h.advance(0.5);
        ZVKeyPickerBottomView* sheet = vc->datePicker();
        EXPECT_EQ(sheet->date().date(), QDate(2015, 1, 1));
        h.tap(sheet->sureButton());
        ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(kUpdate) == sent + 1; }));
        EXPECT_EQ(server().lastRequest(kUpdate).keys.value(QStringLiteral("birthday")).toString(), newYear);
        h.settle();
    }
}

TEST_F(ZVMyInfoTest, ANewAvatarIsSavedAndAnnouncedAQuarterSecondLater)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    const QString before = ZVCommonVariable::sharedZVCommonVariable().user()->userHead;
    ZVAccountInfoViewController* vc = openAccount();
    int announced = 0;
    QObject owner;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, QStringLiteral("ZVUserHeadChange"),
                                                              [&](const platform::Notification&) { ++announced; });
    h.tap(cell(vc->tableView(), 0, 0));
    h.advance(0.5);
    h.tapAlertAction(QStringLiteral("选择相册"));
    h.advance(0.5);
    auto* picker = qobject_cast<ui::ImagePickerController*>(nav->presentedViewController());
    ASSERT_NE(picker, nullptr);
    auto* tile = static_cast<ui::PhotoPickerCell*>(
        picker->gridController()->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0)));
    ASSERT_TRUE(h.tap(tile));
    h.advance(0.5);
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(kUpdate) > 0; }, 30000));
    const QString head = server().lastRequest(kUpdate).keys.value(QStringLiteral("userHead")).toString();
    EXPECT_FALSE(head.isEmpty());
    EXPECT_EQ(vc->iconImage().width(), vc->iconImage().height());
    // The answer comes over the local network; the clock stands still meanwhile.
    zvtest::waitUntil([] { return false; }, 300);
    EXPECT_EQ(announced, 0);
    h.advance(0.2);
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(ZVCommonVariable::sharedZVCommonVariable().user()->userHead, before);
    h.advance(0.1);
    EXPECT_EQ(announced, 1);
    EXPECT_NE(ZVCommonVariable::sharedZVCommonVariable().user()->userHead, before);
    EXPECT_FALSE(ZVCommonVariable::sharedZVCommonVariable().user()->userHead.isEmpty());
}

// The road of a new avatar: chosen on the account screen reached from the side menu, it is
// what the side menu's header shows afterwards.
TEST_F(ZVMyInfoTest, ANewAvatarIsSeenInTheSideMenu)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    const AccountRoad road = openAccountFromTheMenu();
    ASSERT_NE(road.account, nullptr);
    ASSERT_NO_FATAL_FAILURE(pickThePicture(road));
    h.advance(0.5);
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(kUpdate) > 0; }, 30000));
    // The answer comes over the local network; the new head is taken a moment after it.
    ASSERT_TRUE(zvtest::waitUntil([&] {
        h.advance(0.1);
        return !ZVCommonVariable::sharedZVCommonVariable().user()->userHead.isEmpty();
    }, 30000));
    // The header shows the picture chosen (the library's one blue picture), not the placeholder.
    road.home.container->presentMenuViewController();
    EXPECT_TRUE(zvtest::waitUntil([&] {
        h.advance(0.1);
        return showsThePicture(road.menuAvatar);
    }, 30000)) << ZVCommonVariable::sharedZVCommonVariable().user()->userHead.toStdString();
    h.advance(1);
    h.screenshot(QStringLiteral("main_side_menu_new_avatar"));
}

// The user picks a new avatar and leaves the account screen while the picture is on its way:
// the avatar server's answer still makes it the user's avatar, announced to 我的信息 and the side
// menu, or is told on the window when the picture did not arrive.
TEST_F(ZVMyInfoTest, AnAvatarUploadedAfterTheAccountScreenIsGoneIsStillTheUsersOrTold)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    const QString avatarURL = ZVConfig::avatarURL();
    // One network for both rounds, made before 我的信息 asks for the user (as it does whenever
    // it shows): a request out while a network is made would be left unanswered.
    zvtest::HeldRoute route = zvtest::heldRoute(server(), kAvatar);
    ZVConfig::setAvatarURL(route.url);
    route.network->releaseAnswers();
    ASSERT_NE(openMyInfo(), nullptr);
    int announced = 0;
    QObject owner;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, QStringLiteral("ZVUserHeadChange"),
                                                              [&](const platform::Notification&) { ++announced; });
    for (const bool fail : {true, false}) {
        SCOPED_TRACE(fail ? "the picture did not arrive" : "accepted");
        // The picture's path: the host and port follow the address the user was read through.
        const auto headPath = [] { return QUrl(ZVCommonVariable::sharedZVCommonVariable().user()->userHead).path(); };
        const QString before = headPath();
        const int announcedBefore = announced;
        const int updates = server().requestCount(kUpdate);
        route.network->holdAnswers(kAvatar);
        if (fail)
            route.network->cutAnswer(kAvatar, 1, zvtest::UnreliableNetwork::Loss::ServerError);
        QPointer<ZVAccountInfoViewController> vc = new ZVAccountInfoViewController();
        nav->pushViewController(vc, false);
        h.settle();
        h.tap(cell(vc->tableView(), 0, 0));
        h.advance(0.5);
        ASSERT_TRUE(h.tapAlertAction(QStringLiteral("选择相册")));
        h.advance(0.5);
        auto* picker = qobject_cast<ui::ImagePickerController*>(nav->presentedViewController());
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(h.tap(picker->gridController()->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0))));
        h.advance(0.5);
        ASSERT_TRUE(zvtest::waitUntil([&] { return route.network->answersHeld() == 1; }));
        ASSERT_TRUE(h.tapBack(nav));
        h.advance(1);
        EXPECT_FALSE(vc.isNull()) << "the screen is kept until the avatar server has answered";
        route.network->releaseAnswers();
        if (fail) {
            ASSERT_TRUE(zvtest::waitUntil([&] { return h.hudText() == QStringLiteral("头像上传失败"); }));
        } else {
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kUpdate, updates); }));
            h.advance(ZVAccountInfoViewController::kHeadChangeDelay + 0.1);
        }
        ASSERT_TRUE(zvtest::waitUntil([&] {
            h.advance(0.1);
            return vc.isNull();
        }));
        h.settle();
        EXPECT_EQ(server().requestCount(kUpdate), updates + (fail ? 0 : 1));
        EXPECT_EQ(announced, announcedBefore + (fail ? 0 : 1));
        const QString head = headPath();
        if (fail) {
            EXPECT_EQ(head, before);
        } else {
            EXPECT_NE(head, before);
            EXPECT_FALSE(head.isEmpty());
        }
        h.advance(5);
        ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
    }
    ZVConfig::setAvatarURL(avatarURL);
}

TEST_F(ZVMyInfoTest, AFailedAvatarUploadTellsTheUser)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    ZVAccountInfoViewController* vc = openAccount();
    server().queueFault(kAvatar, dev::Fault::Drop);
    h.tap(cell(vc->tableView(), 0, 0));
    h.advance(0.5);
    h.tapAlertAction(QStringLiteral("选择照相机"));
    h.advance(0.5);
    auto* picker = qobject_cast<ui::ImagePickerController*>(nav->presentedViewController());
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(h.tap(picker->gridController()->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0))));
    h.advance(0.5);
    ASSERT_TRUE(zvtest::waitUntil([&] { return h.hudText() == QStringLiteral("头像上传失败"); }, 30000));
    EXPECT_EQ(server().requestCount(kUpdate), 0);
}

TEST_F(ZVMyInfoTest, TheAboutButtonsStandSideBySideAboveTheVersion)
{
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    ZVMyInfoViewController* info = openMyInfo();
    tapRow(info, 1, 1);
    auto* about = qobject_cast<ZVMyAboutViewController*>(nav->topViewController());
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->title(), QStringLiteral("关于"));
    const double h0 = about->view()->height();
    EXPECT_DOUBLE_EQ(about->serviceButton()->frame().x(), 52.5);
    EXPECT_DOUBLE_EQ(about->privacyButton()->frame().x(), 197.5);
    EXPECT_DOUBLE_EQ(about->serviceButton()->frame().width(), 125);
    // Laid out on the final view, so that the buttons and the version stay on screen.
    EXPECT_DOUBLE_EQ(about->serviceButton()->frame().maxY(), h0 - 91);
    EXPECT_DOUBLE_EQ(about->versionLabel()->frame().maxY(), h0 - 20);
    EXPECT_EQ(about->versionLabel()->text(), QStringLiteral("version 1.0.0"));
    EXPECT_EQ(about->nameLabel()->text(), QStringLiteral("Zarvo"));
    EXPECT_TRUE(h.hasText(QStringLiteral("为您优化教与学")));
    EXPECT_EQ(about->serviceButton()->currentTitle(), QStringLiteral("服务协议"));
    EXPECT_EQ(about->privacyButton()->currentTitle(), QStringLiteral("隐私权"));
    h.screenshot(QStringLiteral("main_about"));
}

TEST_F(ZVMyInfoTest, EachDocumentLoadsFromTheHelpServer)
{
    ASSERT_TRUE(signIn(QStringLiteral("parent")));
    auto* about = openInStack(new ZVMyAboutViewController());
    struct Case {
        bool service;
        QString title, path, heading;
    };
    const QList<Case> cases{
        {true, QStringLiteral("服务协议"), QStringLiteral("protocol/service_protocol.html"), QStringLiteral("Zarvo 服务协议")},
        {false, QStringLiteral("隐私权"), QStringLiteral("protocol/privacy_protocol.html"), QStringLiteral("Zarvo 隐私权政策")},
    };
    for (const Case& c : cases) {
        h.tap(c.service ? about->serviceButton() : about->privacyButton());
        h.advance(0.5);
        auto* web = qobject_cast<ZVBaseWebViewController*>(nav->topViewController());
        ASSERT_NE(web, nullptr) << c.path.toStdString();
        EXPECT_EQ(web->title(), c.title);
        EXPECT_EQ(web->url(), ZVConfig::helpURL() + QStringLiteral("/") + c.path);
        EXPECT_EQ(pageValue(web, kHeadingText), c.heading);
        // The documents share their style sheet.
        EXPECT_EQ(pageValue(web, QStringLiteral("getComputedStyle(document.getElementById('heading')).textAlign")),
                  QStringLiteral("center"));
        EXPECT_GE(server().requestCount(c.path), 1);
        if (c.service)
            h.screenshot(QStringLiteral("main_about_service"));
        h.tapBack(nav);
        h.advance(0.5);
        EXPECT_EQ(nav->topViewController(), about);
    }
}

TEST_F(ZVMyInfoTest, SharingOpensTheShareCardOfTheWebSiteFullSize)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    ZVMyInfoViewController* info = openMyInfo();
    tapRow(info, 1, 2);
    auto* web = qobject_cast<ZVBaseWebViewController*>(nav->topViewController());
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->title(), QStringLiteral("软件分享"));
    EXPECT_EQ(web->url(), ZVConfig::webSiteURL() + QStringLiteral("/appcard.html"));
    EXPECT_EQ(pageValue(web, kHeadingText), QStringLiteral("Zarvo"));
    EXPECT_EQ(server().requestCount(QStringLiteral("appcard.html")), 1);
    EXPECT_EQ(web->webView()->frame(), web->view()->bounds());
    h.screenshot(QStringLiteral("main_share_card"));
}

TEST_F(ZVMyInfoTest, TheTeachingRowAsksForTheTeachingManagementScreen)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    QStringList asked;
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVTeachManageViewController"), [&](const ZVScreenArgs&) -> ui::ViewController* {
        asked << QStringLiteral("ZVTeachManageViewController");
        return new ui::ViewController();
    });
    ZVMyInfoViewController* info = openMyInfo();
    tapRow(info, 0, 0);
    EXPECT_EQ(asked, QStringList{QStringLiteral("ZVTeachManageViewController")});
    EXPECT_NE(nav->topViewController(), info);
    ZVScreenRegistry::unregisterScreen(QStringLiteral("ZVTeachManageViewController"));
}

// A new avatar whose save got no answer (the picture itself reached the avatar server), and the
// school's record not to be read then. Wherever the user is when the school answers again, on
// 账户管理, back on 我的信息, or with the side menu open, the avatar shown becomes the picture the
// school holds, without leaving that screen.
TEST_F(ZVMyInfoTest, ALostAvatarShowsOnEveryScreenOnceTheSchoolCanBeAsked)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    enum class Where { Account, MyInfo, SideMenu };
    const std::pair<const char*, Where> places[] = {
        {"on 账户管理", Where::Account}, {"back on 我的信息", Where::MyInfo}, {"in the side menu", Where::SideMenu}};
    for (const auto& [name, where] : places) {
        SCOPED_TRACE(name);
        ZVUnansweredRequests::clear();
        ZVLostChanges::clear();
        // No avatar before.
        server().withState([&](dev::DevState& s) {
            dev::DevSchoolStore(s).setAccountValue(QStringLiteral("teacher"), QStringLiteral("user"), QStringLiteral("userHead"), QString());
        });
        ZVCommonVariable::sharedZVCommonVariable().user()->userHead.clear();
        const AccountRoad road = openAccountFromTheMenu();
        ZVAccountInfoViewController* account = road.account;
        ASSERT_NE(account, nullptr);
        ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
        const auto accountAvatar = [&] {
            ui::TableViewCell* cell = account->tableView()->cellForRowAtIndexPath({0, 0});
            return cell ? qobject_cast<ui::ImageView*>(cell->contentView()->viewWithTag(ZVAccountInfoViewController::kValueTag)) : nullptr;
        };
        const ui::ImageView* avatar = nullptr;
        {
            // The check after the lost answer, and the one the screen the user goes to makes as it
            // shows, unanswered.
            const int lostReads = where == Where::Account ? 1 : 2;
            zvtest::UnreliableNetwork network(server());
            network.cutAnswer(kUpdate, 1, Loss::CutAfterHead);
            network.cutAnswer(kInfo, lostReads, Loss::ServerError);
            const int updates = server().requestCount(kUpdate);
            ASSERT_NO_FATAL_FAILURE(pickThePicture(road));
            // The picture goes to the avatar server first; the toast of what follows is read at once.
            ASSERT_TRUE(zvtest::waitUntil([&] {
                h.advance(0.1);
                return server().requestCount(kUpdate) > updates;
            }, 30000));
            ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == 2 && pendingReplies().isEmpty(); }));
            h.settle();
            EXPECT_TRUE(h.hudTexts().contains(ZVError::unansweredChangeText()));
            QString held;
            server().withState([&](dev::DevState& s) {
                held = dev::DevSchoolStore(s).account(QStringLiteral("teacher"))->user.value(QStringLiteral("userHead")).toString();
            });
            EXPECT_TRUE(held.endsWith(server().lastRequest(kUpdate).keys.value(QStringLiteral("userHead")).toString())) << held.toStdString();
            EXPECT_TRUE(ZVCommonVariable::sharedZVCommonVariable().user()->userHead.isEmpty()) << "not known yet";
            avatar = accountAvatar();
            if (where == Where::MyInfo) {
                ASSERT_TRUE(h.tapBack(account->navigationController()));
                h.advance(0.5);
                ASSERT_EQ(shelltest::shownScreen(road.home), road.info);
                avatar = road.info->topView()->imageView();
            } else if (where == Where::SideMenu) {
                road.home.container->presentMenuViewController();
                h.advance(0.5);
                avatar = road.menuAvatar;
            }
            ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == 1 + lostReads && pendingReplies().isEmpty(); }));
            h.settle();
        }
        EXPECT_FALSE(showsThePicture(avatar));
        const int reads = server().requestCount(kInfo);
        h.advance(ZVKeptAccountFields::kLostRetryDelay);
        EXPECT_TRUE(zvtest::waitUntil([&] {
            h.advance(0.1);
            return answeredSince(kInfo, reads) && pendingReplies().isEmpty() && showsThePicture(where == Where::Account ? accountAvatar() : avatar);
        }, 30000));
        EXPECT_FALSE(ZVCommonVariable::sharedZVCommonVariable().user()->userHead.isEmpty());
        EXPECT_FALSE(ZVLostChanges::lostOf(ZVAccountInfoViewController::draftOf(QStringLiteral("userHead"))));
        h.open(new ui::ViewController());
        h.advance(5);
    }
}

} // namespace myinfotest
