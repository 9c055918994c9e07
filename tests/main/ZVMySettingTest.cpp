// The settings screen: the announcement choices, the cache and signing out.
#include "Button.h"
#include "ImageLoader.h"
#include "Label.h"
#include "PushService.h"
#include "ScreenHarness.h"
#include "Switch.h"
#include "TableView.h"
#include "TableViewCell.h"
#include "TestSupport.h"
#include "UserDefaults.h"
#include "ZVAppRoot.h"
#include "ZVCoreData.h"
#include "ZVEnglishLearnWord.h"
#include "ZVEnglishWordDBTool.h"
#include "ZVFileLocalPath.h"
#include "ZVMySettingSwitchCell.h"
#include "ZVMySettingViewController.h"
#include "ZVNavigationController.h"
#include "ZVScreenRegistry.h"

#include <QDir>
#include <QFile>

namespace mysettingtest {

TEST(ZVMySettingCache, SizeInKilobytesUpTo810000BytesThenInMegabytes)
{
    const QList<QPair<qint64, QString>> cases{
        {0, QStringLiteral("0.00 KB")},
        {810000, QStringLiteral("791.02 KB")},
        {810001, QStringLiteral("0.77 MB")},
        {3 * 1048576, QStringLiteral("3.00 MB")},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(ZVMySettingViewController::cacheSizeText(bytes), text) << bytes;
}

class ZVMySettingTest : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        zvtest::ServerTest::SetUp();
        ZVAppRoot::setHandler([this](int type) { roots << type; });
    }
    void TearDown() override
    {
        ZVAppRoot::setHandler({});
        platform::PushService::shared().resetForTesting();
        zvtest::ServerTest::TearDown();
    }
    ZVMySettingViewController* open(bool pushAllowed)
    {
        if (pushAllowed)
            platform::PushService::shared().registerForRemoteNotificationTypes(7);
        auto* vc = qobject_cast<ZVMySettingViewController*>(ZVScreenRegistry::create(QStringLiteral("ZVMySettingViewController")));
        EXPECT_NE(vc, nullptr);
        nav = new ZVNavigationController(new ui::ViewController());
        h.open(nav);
        nav->pushViewController(vc, false);
        h.settle();
        return vc;
    }
    ui::Switch* toggle(ZVMySettingViewController* vc, int section, int row)
    {
        auto* cell = qobject_cast<ZVMySettingSwitchCell*>(vc->tableView()->cellForRowAtIndexPath({row, section}));
        return cell ? cell->switchView() : nullptr;
    }

    zvtest::ScreenHarness h{{375, 667}};
    ZVNavigationController* nav = nullptr;
    QList<int> roots;
};

TEST_F(ZVMySettingTest, TurningTheNoticeOffSilencesItAndLeavingWritesTheFiveChoices)
{
    platform::UserDefaults::standard().setObject(QVariantMap{{QStringLiteral("notice"), true}, {QStringLiteral("sound"), true},
                                                             {QStringLiteral("shock"), true}, {QStringLiteral("upload"), true},
                                                             {QStringLiteral("download"), true}},
                                                 QStringLiteral("setting"));
    ZVMySettingViewController* vc = open(true);
    EXPECT_TRUE(h.hasText(QStringLiteral("已开启")));
    h.advance(0.5);
    h.screenshot(QStringLiteral("main_settings"));
    ASSERT_NE(toggle(vc, 1, 0), nullptr);
    h.tap(toggle(vc, 1, 0));
    h.advance(0.5);
    EXPECT_FALSE(vc->noticeOpen());
    EXPECT_FALSE(vc->soundOpen());
    EXPECT_FALSE(vc->shockOpen());
    EXPECT_FALSE(toggle(vc, 1, 1)->isOn());
    // Vibration wants the notice back on.
    h.tap(toggle(vc, 1, 2));
    h.advance(0.5);
    EXPECT_TRUE(vc->noticeOpen());
    EXPECT_TRUE(toggle(vc, 1, 0)->isOn());
    h.tap(toggle(vc, 2, 2));
    h.advance(0.5);
    EXPECT_FALSE(vc->downloadOpen());

    h.tapBack(nav);
    h.advance(1);
    const QVariantMap setting = platform::UserDefaults::standard().dictionaryForKey(QStringLiteral("setting"));
    const QVariantMap expected{{QStringLiteral("notice"), true}, {QStringLiteral("sound"), false}, {QStringLiteral("shock"), true},
                               {QStringLiteral("upload"), true}, {QStringLiteral("download"), false}};
    EXPECT_EQ(setting, expected);
}

TEST_F(ZVMySettingTest, WithoutPushPermissionTheAnnouncementsAreHidden)
{
    ZVMySettingViewController* vc = open(false);
    EXPECT_TRUE(h.hasText(QStringLiteral("未开启")));
    EXPECT_EQ(vc->tableView()->numberOfRowsInSection(1), 0);
}

TEST_F(ZVMySettingTest, NoHintSendsTheUserToAPhonesSettings)
{
    // This system has no notification settings of its own to point at.
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        open(allowed);
        EXPECT_TRUE(h.hasText(allowed ? QStringLiteral("已开启") : QStringLiteral("未开启")));
        for (const QString& text : h.visibleTexts())
            EXPECT_FALSE(text.contains(u"iPhone") || text.contains(u"中进行修改")) << text.toStdString();
        platform::PushService::shared().resetForTesting();
    }
}

TEST_F(ZVMySettingTest, ClearingTheCacheEmptiesFilesPicturesAndWords)
{
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    // The word store the application opens at start-up.
    ASSERT_TRUE(ZVCoreData::instance().setupEnvModel(QStringLiteral("Zarvo"), QStringLiteral("Zarvo.xcdatamodeld")));
    ASSERT_TRUE(QDir().mkpath(ZVFileLocalPath::getTempPath()));
    QFile file(ZVFileLocalPath::getTempPath() + QStringLiteral("/a.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(810001, 'x'));
    file.close();
    auto& images = platform::ImageLoader::shared();
    QDir().mkpath(images.diskCachePath());
    QFile picture(images.diskCachePath() + QStringLiteral("/p.png"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(QByteArray(2048, 'p'));
    picture.close();
    auto word = std::make_shared<ZVEnglishLearnWord>();
    word->enId = QStringLiteral("w1");
    word->enWord = QStringLiteral("apple");
    word->eOrder = QStringLiteral("1");
    ASSERT_TRUE(ZVEnglishWordDBTool::addWithArray({word}, QStringLiteral("k1")));
    ASSERT_TRUE(ZVEnglishWordDBTool::exitSuperId(QStringLiteral("k1")));

    ZVMySettingViewController* vc = open(true);
    EXPECT_TRUE(h.hasText(QStringLiteral("0.77 MB")));
    h.tap(vc->tableView()->cellForRowAtIndexPath({3, 2}));
    h.advance(0.5);
    EXPECT_TRUE(h.hasText(QStringLiteral("0.00 KB")));
    EXPECT_EQ(ZVFileLocalPath::getFileCacheSize(), 0);
    EXPECT_TRUE(zvtest::waitUntil([&] { return images.diskCacheSize() == 0 && !ZVEnglishWordDBTool::exitSuperId(QStringLiteral("k1")); }));
    ZVCoreData::instance().close();
}

TEST_F(ZVMySettingTest, SigningOutTurnsAutomaticSignInOffAndReturnsToSignIn)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    platform::UserDefaults::standard().setObject(QStringLiteral("1"), QStringLiteral("autoLogin"));
    ZVMySettingViewController* vc = open(true);
    auto* button = h.findViewWithText(QStringLiteral("退出账号"));
    ASSERT_NE(button, nullptr);
    vc->tableView()->scrollToRowAtIndexPath({0, 3}, ui::TableViewScrollPosition::Top, false);
    h.settle();
    h.tap(button);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !roots.isEmpty(); }));
    EXPECT_EQ(roots, QList<int>{ZVRootTypeLogin});
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey(QStringLiteral("autoLogin")), QStringLiteral("0"));
    EXPECT_EQ(server().requestCount(QStringLiteral("system/logout")), 1);
}

} // namespace mysettingtest
