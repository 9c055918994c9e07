// The my-info screen of the side menu and the account screen its header opens.
#include "AlertController.h"
#include "ImagePickerController.h"
#include "ImageView.h"
#include "Label.h"
#include "NotificationCenter.h"
#include "PhotoLibrary.h"
#include "CollectionView.h"
#include "PhotoPickerCell.h"
#include "PhotoPickerGridController.h"
#include "PhotoPickerController.h"
#include "ScreenHarness.h"
#include "TableView.h"
#include "TableViewCell.h"
#include "TestSupport.h"
#include "ZVAccountInfoViewController.h"
#include "ZVAccountSecurityViewController.h"
#include "ZVCommonVariable.h"
#include "ZVMyInfoTopView.h"
#include "ZVMyInfoViewController.h"
#include "ZVNavigationController.h"
#include "ZVScreenRegistry.h"

#include <QTemporaryDir>

namespace myinfotest {

const QString kUpdate = QStringLiteral("member/updateUserInfo");
const QString kAvatar = QStringLiteral("icons/SaveIconMobile");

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

class ZVMyInfoTest : public zvtest::ServerTest {
protected:
    static void SetUpTestSuite()
    {
        library = new QTemporaryDir;
        QImage image(48, 32, QImage::Format_RGB32);
        image.fill(QColor(30, 140, 220));
        image.save(library->filePath(QStringLiteral("a.png")));
    }
    static void TearDownTestSuite()
    {
        delete library;
        library = nullptr;
    }
    void SetUp() override
    {
        zvtest::ServerTest::SetUp();
        platform::PhotoLibrary::setFolderForTesting(library->path());
    }
    void TearDown() override
    {
        platform::PhotoLibrary::setFolderForTesting({});
        zvtest::ServerTest::TearDown();
    }

    ZVMyInfoViewController* openMyInfo()
    {
        auto* vc = qobject_cast<ZVMyInfoViewController*>(ZVScreenRegistry::create(QStringLiteral("ZVMyInfoViewController")));
        EXPECT_NE(vc, nullptr);
        nav = new ZVNavigationController(vc);
        h.open(nav);
        h.settle();
        return vc;
    }
    ZVAccountInfoViewController* openAccount()
    {
        auto* vc = new ZVAccountInfoViewController();
        nav = new ZVNavigationController(vc);
        h.open(nav);
        h.settle();
        return vc;
    }
    ui::TableViewCell* cell(ui::TableView* table, int section, int row) { return table->cellForRowAtIndexPath({row, section}); }
    QString valueOf(ZVAccountInfoViewController* vc, int row)
    {
        auto* label = qobject_cast<ui::Label*>(cell(vc->tableView(), 0, row)->contentView()->viewWithTag(ZVAccountInfoViewController::kValueTag));
        return label ? label->text() : QStringLiteral("<none>");
    }

    static QTemporaryDir* library;
    zvtest::ScreenHarness h{{375, 667}};
    ZVNavigationController* nav = nullptr;
};
QTemporaryDir* ZVMyInfoTest::library = nullptr;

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

TEST_F(ZVMyInfoTest, ANewAvatarIsSavedAndAnnouncedAQuarterSecondLater)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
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
    EXPECT_TRUE(ZVCommonVariable::sharedZVCommonVariable().user()->userHead.isEmpty());
    h.advance(0.1);
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(ZVCommonVariable::sharedZVCommonVariable().user()->userHead.isEmpty());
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

} // namespace myinfotest
