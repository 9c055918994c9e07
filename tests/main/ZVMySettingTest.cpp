// The settings screen: the announcement choices, the cache and signing out.
#include "Button.h"
#include "ImageLoader.h"
#include "Label.h"
#include "PushService.h"
#include "ScreenHarness.h"
#include "Switch.h"
#include "TableView.h"
#include "TableViewCell.h"
#include "TestDocuments.h"
#include "TestSupport.h"
#include "UnreliableNetwork.h"
#include "ZVError.h"
#include "UserDefaults.h"
#include "Keychain.h"
#include "ZVCommonVariable.h"
#include "ZVLoginCredentials.h"
#include "ZVLostChanges.h"
#include "ZVUnansweredRequests.h"
#include "ZVUnsettledStore.h"
#include "LostAnswers.h"
#include "ShellSupport.h"
#include "ZVAccountInfoViewController.h"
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
#include <QFileInfo>
#include <unistd.h>
#include <vector>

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

// The documents opened (downloads, converted copies, a work folder and temporary files a killed
// app's converter left) are part of the cache the row shows and clears; the converter's profile
// is not a document and stays, as do the files of a conversion another window of the app on the
// same data folder has under way.
TEST_F(ZVMySettingTest, ClearingTheCacheCountsAndRemovesTheDocumentsOpened)
{
    const QString documents = ZVFileLocalPath::getDocumentCachePath();
    const struct {
        const char* file;
        qint64 bytes;
        bool counted;
    } files[] = {{"downloads/3f2a/4 古诗三首 教学课件.ppt", 102400, true},
                 {"pdf/3f2a.pdf", 204800, true},
                 {"work/0b6c/document.pptx", 12288, true},
                 {"tmp/7d1e/lu4ab2.tmp", 8192, true},
                 {"profile/user/registrymodifications.xcu", 50000, false},
                 {"work/91c3/document.pptx", 4096, false},
                 {"tmp/c05f/lu9e01.tmp", 4096, false}};
    for (const auto& f : files) {
        const QString path = documents + u'/' + QString::fromUtf8(f.file);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(f.bytes, 'd'));
    }
    // The other window's conversion and its converter hold their folders.
    std::vector<int> held;
    for (const char* busy : {"work/91c3", "tmp/c05f"}) {
        held.push_back(zvtest::holdFolder(documents + u'/' + QLatin1String(busy)));
        ASSERT_GE(held.back(), 0);
    }
    ZVMySettingViewController* vc = open(true);
    EXPECT_TRUE(h.hasText(QStringLiteral("320.00 KB"))) << "what the documents opened left";
    h.tap(vc->tableView()->cellForRowAtIndexPath({3, 2}));
    h.advance(0.5);
    EXPECT_TRUE(h.hasText(QStringLiteral("0.00 KB")));
    EXPECT_FALSE(h.hasText(QStringLiteral("320.00 KB")));
    for (const auto& f : files)
        EXPECT_EQ(QFileInfo::exists(documents + u'/' + QString::fromUtf8(f.file)), !f.counted) << f.file;
    for (int lock : held)
        ::close(lock);
}

// Signing out forgets the password and the token and takes the push alias off (a phone a family
// shares leaves nobody a tap away from the account, nor shows its pushes) and keeps the name and
// the account's lost changes; a sign-out the server refuses changes nothing.
TEST_F(ZVMySettingTest, SigningOutForgetsThePasswordAndTheTokenAndReturnsToSignIn)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    ZVLoginCredentials::save(QStringLiteral("teacher"), QStringLiteral("123456"));
    platform::PushService::shared().setAlias(QStringLiteral("10001"));
    const QString token = ZVCommonVariable::sharedZVCommonVariable().token();
    ASSERT_FALSE(token.isEmpty());
    // A change of the account whose answer was lost.
    ZVLostChanges::lost(QStringLiteral("account/10001/signature"), {{QStringLiteral("signature"), QStringLiteral("春风化雨")}});
    ZVMySettingViewController* vc = open(true);
    vc->tableView()->scrollToRowAtIndexPath({0, 3}, ui::TableViewScrollPosition::Top, false);
    h.settle();
    auto* button = h.findViewWithText(QStringLiteral("退出账号"));
    ASSERT_NE(button, nullptr);
    const struct {
        const char* name;
        std::function<void(dev::DevServer&)> arrange;
        bool signsOut;
        const char* toast = "退出失败";
    } cases[] = {
        {"refused", [](dev::DevServer& s) { s.queueAnswer("system/logout", {{"state", "0"}, {"message", "x"}}); }, false},
        // A gateway's own JSON, no answer of the school's: not told as the school's refusal.
        {"a gateway's JSON", [](dev::DevServer& s) { s.queueAnswer("system/logout", {{"message", "Bad Gateway"}}); }, false, "网络异常，可放心重试"},
        {"accepted", [](dev::DevServer&) {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(server());
        const int sent = server().requestCount(QStringLiteral("system/logout"));
        h.tap(button);
        ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(QStringLiteral("system/logout")) == sent + 1; }));
        if (c.signsOut)
            ASSERT_TRUE(zvtest::waitUntil([&] { return !roots.isEmpty(); }));
        else
            ASSERT_TRUE(zvtest::waitUntil([&] { return h.hudText() == QString::fromUtf8(c.toast); }));
        EXPECT_EQ(roots, c.signsOut ? QList<int>{ZVRootTypeLogin} : QList<int>{});
        EXPECT_EQ(platform::UserDefaults::standard().stringForKey(QStringLiteral("autoLogin")), QString::fromLatin1(c.signsOut ? "0" : "1"));
        EXPECT_EQ(ZVLoginCredentials::passWord(), c.signsOut ? QString() : QStringLiteral("123456"));
        EXPECT_EQ(platform::Keychain::shared().secretForKey(QLatin1String(ZVCommonVariable::kTokenKey)), c.signsOut ? QString() : token);
        EXPECT_EQ(ZVCommonVariable::sharedZVCommonVariable().token(), c.signsOut ? QString() : token);
        EXPECT_EQ(ZVLoginCredentials::userName(), QStringLiteral("teacher"));
        {
            const ZVUnsettledStore::Owner teachers(QStringLiteral("10001"));
            EXPECT_EQ(ZVLostChanges::count(), 1) << "the account's lost change stays for its next sign-in";
        }
        if (c.signsOut) {
            EXPECT_EQ(ZVLostChanges::count(), 0) << "nobody is signed in: no account's lost change is at hand";
        }
        // The account's pushes end with it, and only with it.
        EXPECT_EQ(platform::PushService::shared().alias(), c.signsOut ? QString() : QStringLiteral("10001"));
        h.advance(2);
    }
    EXPECT_EQ(server().lastRequest(QStringLiteral("system/logout")).keys.value(QStringLiteral("token")).toString(), token);
}

// The changes whose answer was lost, of the signed-in teacher, of a student who used the phone
// before, and a password recovery from the sign-in screen (nobody signed in), each with its
// envelope: a sign-out leaves no password, code or token in the keychain, nor any envelope. Each
// account's lost changes stay, for its next sign-in to ask the school about, and only its own;
// what can be asked about only with the password it carried goes with the password.
TEST_F(ZVMySettingTest, ASignOutLeavesNoSecretNorTokenAndEachAccountKeepsItsLostChanges)
{
    const zvtest::AppDatabase database;
    ASSERT_TRUE(database.isOpen());
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    ZVLoginCredentials::save(QStringLiteral("teacher"), QStringLiteral("123456"));
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    const std::shared_ptr<ZVUserModel> teacher = state.user();
    const QString token = state.token();
    const auto signedInAs = [&](const QString& userId) {
        auto user = std::make_shared<ZVUserModel>();
        user->userId = userId;
        state.setUser(userId.isEmpty() ? nullptr : userId == teacher->userId ? teacher : user);
    };
    struct Lost {
        const char* user;
        const char* draft;
        const char* path;
        QJsonObject keys;  // what went, and what the screen kept
        QJsonObject kept;  // what is kept after the sign-out; nothing, gone
    };
    const Lost lost[] = {
        {"10001", "publish:lesson-7:3", "cloudteach/PublishTask", {{"content", "读一读"}}, {{"content", "读一读"}}},
        {"10001", "comment:5001", "cloudWork/comment", {{"answerId", "5001"}, {"context", "好"}}, {{"answerId", "5001"}, {"context", "好"}}},
        {"10001", "account/10001/mobile", "system/userBindMobile", {{"mobile", "13912345678"}, {"mobileCode", "secret-code-1"}},
         {{"mobile", "13912345678"}}},
        {"10001", "account/10001/password", "system/resetPasswordByOldPassword",
         {{"oldPassword", "secret-old-2"}, {"newPassword", "secret-new-3"}}, {}},
        {"", "recovery/13800000001", "system/checkMobileCode",
         {{"mobile", "13800000001"}, {"mobileCode", "secret-code-4"}, {"newPassword", "secret-new-5"}}, {}},
        {"20001", "comment:5004", "cloudWork/comment", {{"answerId", "5004"}, {"context", "真棒"}}, {{"answerId", "5004"}, {"context", "真棒"}}},
    };
    for (const Lost& l : lost) {
        signedInAs(QLatin1String(l.user));
        ZVBaseHTTPParam sent = ZVBaseHTTPParam::param();
        QJsonObject keys = l.keys;
        if (*l.user)
            keys.insert(QStringLiteral("token"), token);
        sent.addDictionary(keys);
        ZVUnansweredRequests::unanswered(QLatin1String(l.path), sent);
        ZVLostChanges::lost(QLatin1String(l.draft), l.keys);
        ZVUnansweredRequests::leftAnswer(QLatin1String(l.path), sent);
    }
    signedInAs(teacher->userId);
    const QString keychain = platform::Keychain::shared().filePath();
    ASSERT_FALSE(keychain.isEmpty()) << "the tests' keychain is a file";
    const auto inKeychain = zvtest::keychainFileHolds;
    ASSERT_TRUE(inKeychain(QStringLiteral("secret-new-3")));
    ASSERT_TRUE(inKeychain(QStringLiteral("secret-code-4")));

    ZVMySettingViewController* vc = open(false);
    vc->tableView()->scrollToRowAtIndexPath({0, 3}, ui::TableViewScrollPosition::Top, false);
    h.settle();
    h.tap(h.findViewWithText(QStringLiteral("退出账号")));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !roots.isEmpty(); }));
    for (const char* entry : {"passWord", ZVCommonVariable::kTokenKey, ZVCommonVariable::kRequestTokensKey, "unsettledChangeSecrets"})
        EXPECT_TRUE(platform::Keychain::shared().secretForKey(QLatin1String(entry)).isEmpty()) << entry;
    for (const QString& secret : {QStringLiteral("secret-code-1"), QStringLiteral("secret-old-2"), QStringLiteral("secret-new-3"),
                                  QStringLiteral("secret-code-4"), QStringLiteral("secret-new-5"), token})
        EXPECT_FALSE(inKeychain(secret)) << secret.toStdString();
    EXPECT_EQ(ZVUnansweredRequests::count(), 0) << "no envelope can go again without its token";

    // Another account signs in and sees none of them; the teacher signs in again, after a restart
    // too, and finds its own.
    const auto expectKept = [&](const QString& user) {
        for (const Lost& l : lost) {
            SCOPED_TRACE(l.draft);
            const auto kept = ZVLostChanges::lostOf(QLatin1String(l.draft));
            if (QLatin1String(l.user) != user || l.kept.isEmpty()) {
                EXPECT_FALSE(kept);
            } else {
                ASSERT_TRUE(kept);
                EXPECT_EQ(kept->keys, l.kept);
            }
        }
    };
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    expectKept(QStringLiteral("20001"));
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    expectKept(QStringLiteral("10001"));
    h.open(new ui::ViewController());
    ASSERT_TRUE(shelltest::restartApp(QStringLiteral("teacher")));
    expectKept(QStringLiteral("10001"));
    signedInAs(QString());
    expectKept(QString());
}

// The user leaves the settings while the sign-out is on its way: a sign-out the school took
// still ends the session (its token is dead at the school), and one whose answer never came is
// told on the window, the session kept.
TEST_F(ZVMySettingTest, ASignOutAnsweredAfterTheSettingsAreGoneStillEndsOrTellsWhy)
{
    const QString path = QStringLiteral("system/logout");
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    ZVLoginCredentials::save(QStringLiteral("teacher"), QStringLiteral("123456"));
    const QString token = ZVCommonVariable::sharedZVCommonVariable().token();
    for (const bool fail : {true, false}) {
        SCOPED_TRACE(fail ? "no answer" : "accepted");
        ZVMySettingViewController* vc = open(false);
        vc->tableView()->scrollToRowAtIndexPath({0, 3}, ui::TableViewScrollPosition::Top, false);
        h.settle();
        auto* button = h.findViewWithText(QStringLiteral("退出账号"));
        ASSERT_NE(button, nullptr);
        zvtest::UnreliableNetwork network(server());
        network.holdAnswers(path);
        if (fail)
            server().queueFault(path, dev::Fault::Http500);
        const int sent = server().requestCount(path);
        h.tap(button);
        ASSERT_TRUE(answerOnceGone(network, path, sent, vc, [&] { EXPECT_TRUE(h.tapBack(nav)); }));
        h.settle();
        EXPECT_EQ(roots, fail ? QList<int>{} : QList<int>{ZVRootTypeLogin});
        EXPECT_EQ(ZVCommonVariable::sharedZVCommonVariable().token(), fail ? token : QString());
        EXPECT_EQ(ZVLoginCredentials::passWord(), fail ? QStringLiteral("123456") : QString());
        if (fail) {
            EXPECT_EQ(h.hudText(), ZVError::unansweredChangeText());
        }
        h.advance(5);
    }
}

// A change the teacher sent, its answer held until after the teacher signed out and then lost
// (the school made it): it is still the teacher's, for the teacher's next sign-in to ask about,
// and no one's while no one is signed in; no envelope of it is kept, nor the token the sign-out
// let go.
TEST_F(ZVMySettingTest, AChangeAnsweredAfterTheSignOutIsStillItsSendersAndKeepsNoToken)
{
    const zvtest::AppDatabase database;
    ASSERT_TRUE(database.isOpen());
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    ZVLoginCredentials::save(QStringLiteral("teacher"), QStringLiteral("123456"));
    const QString token = ZVCommonVariable::sharedZVCommonVariable().token();
    const QString update = QStringLiteral("member/updateUserInfo");
    auto* account = new ZVAccountInfoViewController();
    h.open(new ZVNavigationController(account));
    h.settle();
    const QString draft = ZVAccountInfoViewController::draftOf(QStringLiteral("sex"));
    ASSERT_EQ(draft, QStringLiteral("account/10001/sex"));
    {
        ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
        zvtest::UnreliableNetwork network(server());
        network.holdAnswers(update);
        network.cutAnswer(update, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        h.tap(account->tableView()->cellForRowAtIndexPath({2, 0}));
        h.advance(0.5);
        ASSERT_TRUE(h.tapAlertAction(QStringLiteral("女")));
        ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersHeld() == 1; }));
        ASSERT_TRUE(shelltest::signOut(h));
        network.releaseAnswers();
        ASSERT_TRUE(zvtest::waitUntil([&] {
            h.advance(0.1);
            return network.answersCut() == 1 && pendingReplies().isEmpty();
        }));
    }
    EXPECT_EQ(ZVLostChanges::count(), 0) << "no one's";
    {
        const ZVUnsettledStore::Owner teachers(QStringLiteral("10001"));
        const auto kept = ZVLostChanges::lostOf(draft);
        ASSERT_TRUE(kept) << "the teacher's";
        EXPECT_EQ(kept->keys, (QJsonObject{{"sex", "1"}}));
        EXPECT_EQ(ZVUnansweredRequests::count(), 0);
    }
    EXPECT_EQ(zvtest::unsettledRowOwners(), QStringList{QStringLiteral("10001")});
    EXPECT_TRUE(platform::Keychain::shared().secretForKey(QLatin1String(ZVCommonVariable::kRequestTokensKey)).isEmpty());
    EXPECT_FALSE(zvtest::keychainFileHolds(token));

    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    EXPECT_TRUE(ZVLostChanges::lostOf(draft)) << "asked about at the teacher's next sign-in";
}

} // namespace mysettingtest
