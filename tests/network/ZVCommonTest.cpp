/*
 * These tests cover the signed-in state kept in the ZVCommonVariable singleton and the helpers
 * around it. resetForTesting drops what the state holds in memory, so reads after it show only
 * what was persisted. The token and the per-request tokens must come back from the keychain file,
 * and never appear in the user-defaults file. A token left under the old settings key is moved
 * across, and sign-out clears every token. The remaining tests fix the role, menu, parameter,
 * colour, time, JSON, string, digest, push and analytics helpers to concrete inputs and outputs.
 */
#include "Analytics.h"
#include "Keychain.h"
#include "NSStringPassword.h"
#include "NSStringZV.h"
#include "UserDefaults.h"
#include "ZVAnalyticsManager.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVCommonVariable.h"
#include "ZVUnansweredRequests.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
// Makes a user with id "1" and the given dutyId, which is enough for the role and menu checks.
std::shared_ptr<ZVUserModel> userWithDuty(const QString& duty)
{
    auto u = std::make_shared<ZVUserModel>();
    u->userId = QStringLiteral("1");
    u->dutyId = duty;
    return u;
}
// Gives the process-wide shared state that every test here reads and changes.
ZVCommonVariable& state() { return ZVCommonVariable::sharedZVCommonVariable(); }
} // namespace

// The token must survive a reset, yet its text must not show up in the settings file. The keychain
// file must exist, with no read or write access for group or others.
TEST(SignedInState, TokenSurvivesARestartAndStaysOutOfTheSettingsFile)
{
    state().setToken(QStringLiteral("tok-123"));
    state().resetForTesting();  // a new process: nothing held in memory
    EXPECT_EQ(state().token(), QStringLiteral("tok-123"));

    QFile settings(platform::UserDefaults::standard().filePath());
    // The settings file may not exist yet, so its content is only checked when it opens.
    if (settings.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(settings.readAll().contains("tok-123"));
    }
    const QFileInfo secrets(platform::Keychain::shared().filePath());
    ASSERT_TRUE(secrets.exists());
    EXPECT_EQ(secrets.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

TEST(SignedInState, TokenLeftInTheSettingsByAnOlderBuildMovesToTheKeychain)
{
    auto& defaults = platform::UserDefaults::standard();
    defaults.setObject(QStringLiteral("legacy"), QStringLiteral("ZARVOHGLMW"));
    // synchronize writes the value out, so the reset finds it in the file.
    defaults.synchronize();
    state().resetForTesting();
    EXPECT_EQ(state().token(), QStringLiteral("legacy"));
    // reload reads the file again, so contains shows what the move took off the disk.
    defaults.reload();
    EXPECT_FALSE(defaults.contains(QStringLiteral("ZARVOHGLMW")));
    EXPECT_EQ(platform::Keychain::shared().secretForKey(QStringLiteral("ZARVOHGLMW")), QStringLiteral("legacy"));
}

// The token of a request that may have to go again as it went outlives a restart in the
// keychain, only as long as the school takes that request, and not past a sign-out.
TEST(SignedInState, ATokenKeptForARequestOutlivesARestartButNotItsEnvelopeOrASignOut)
{
    // now is in milliseconds, and window is the span in which a request may be sent again.
    const qint64 now = ZVCommonMethod::secondTimeWithDate(ZVCommonMethod::nowSeconds());
    const qint64 window = ZVUnansweredRequests::kSendAgainWithinMs;
    state().setToken(QStringLiteral("tok-now"));
    // Tokens are kept for requests made now or half a window ago. One made a whole window ago is
    // refused, so the edge itself counts as too old.
    EXPECT_TRUE(state().keepRequestToken(QStringLiteral("a"), QStringLiteral("tok-a"), now));
    EXPECT_TRUE(state().keepRequestToken(QStringLiteral("b"), QStringLiteral("tok-b"), now - window / 2));
    EXPECT_FALSE(state().keepRequestToken(QStringLiteral("late"), QStringLiteral("tok-late"), now - window));
    // One kept in time and out of date since.
    QJsonObject kept = QJsonDocument::fromJson(
                           platform::Keychain::shared().secretForKey(QLatin1String(ZVCommonVariable::kRequestTokensKey)).toUtf8())
                           .object();
    // This writes a stale entry straight into the stored JSON, in the store's own shape: a token
    // plus a time in milliseconds, one window old.
    kept.insert(QStringLiteral("old"), QJsonObject{{"token", "tok-old"}, {"time", double(now - window)}});
    platform::Keychain::shared().setSecret(QString::fromUtf8(QJsonDocument(kept).toJson()), QLatin1String(ZVCommonVariable::kRequestTokensKey));
    // After the reset, only the entries inside the window come back. The stale, refused and
    // unknown ids give an empty string.
    state().resetForTesting();
    EXPECT_EQ(state().requestToken(QStringLiteral("a")), QStringLiteral("tok-a"));
    EXPECT_EQ(state().requestToken(QStringLiteral("b")), QStringLiteral("tok-b"));
    EXPECT_EQ(state().requestToken(QStringLiteral("old")), QString());
    EXPECT_EQ(state().requestToken(QStringLiteral("late")), QString());
    EXPECT_EQ(state().requestToken(QStringLiteral("unknown")), QString());
    QFile settings(platform::UserDefaults::standard().filePath());
    if (settings.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(settings.readAll().contains("tok-a"));
    }
    // The reset's read also drops the stale entry from the stored text.
    EXPECT_FALSE(platform::Keychain::shared().secretForKey(QLatin1String(ZVCommonVariable::kRequestTokensKey)).contains(u"tok-old"))
        << "one the school no longer takes leaves the keychain";

    // forgetRequestToken removes that one id only, and "b" stays.
    state().forgetRequestToken(QStringLiteral("a"));
    EXPECT_EQ(state().requestToken(QStringLiteral("a")), QString());
    EXPECT_EQ(state().requestToken(QStringLiteral("b")), QStringLiteral("tok-b"));

    // Signing out clears every kept request token, in memory and in the keychain, so none comes
    // back after the next reset.
    state().forgetToken();  // signed out
    state().resetForTesting();
    EXPECT_EQ(state().requestToken(QStringLiteral("b")), QString());
    EXPECT_EQ(platform::Keychain::shared().secretForKey(QLatin1String(ZVCommonVariable::kRequestTokensKey)), QString());
}

// STUDENT maps to 2 and PARENT to 3. Every other duty gives 1, including an empty duty and no user
// at all.
TEST(SignedInState, CurrentRoleByDuty)
{
    EXPECT_EQ(ZVCommonMethod::currentRole(), 1);  // nobody signed in
    const std::pair<const char*, int> cases[] = {{"TEACHER", 1}, {"STUDENT", 2}, {"PARENT", 3}, {"SCHOOL_MANAGER", 1}, {"EDUCATION_STAFF", 1}, {"", 1}};
    for (const auto& [duty, role] : cases) {
        state().setUser(userWithDuty(QString::fromLatin1(duty)));
        EXPECT_EQ(ZVCommonMethod::currentRole(), role) << duty;
    }
}

TEST(SignedInState, SideMenuTable)
{
    // The menu is JSON keyed by role name. Each value is an array of sections, and each section is
    // an array of rows carrying a title and a destVC. SCHOOL_MANAGER has no entry of its own.
    const QJsonObject menu = state().leftMenu();
    EXPECT_FALSE(menu.contains(QStringLiteral("SCHOOL_MANAGER")));
    // Flattens one role's sections into "title>destVC" strings in order, so whole menus can be
    // compared as lists.
    auto destinations = [&](const char* role) {
        QStringList out;
        for (const QJsonValue& section : menu.value(QLatin1String(role)).toArray())
            for (const QJsonValue& row : section.toArray())
                out << row.toObject().value(QStringLiteral("title")).toString() + u'>' + row.toObject().value(QStringLiteral("destVC")).toString();
        return out;
    };
    EXPECT_EQ(destinations("TEACHER"), QStringList({QStringLiteral("云教学>ZVCloudTeachViewController"), QStringLiteral("作业管理>ZVWorkManageViewController"),
                                                    QStringLiteral("我的信息>ZVMyInfoViewController")}));
    EXPECT_EQ(destinations("STUDENT"), destinations("PARENT"));
    EXPECT_EQ(destinations("STUDENT").first(), QStringLiteral("云作业>ZVCloudHomeworkViewController"));
    EXPECT_EQ(destinations("USERLEFT"), QStringList({QStringLiteral("用户离校>ZVOutSchoolViewController"), QStringLiteral("我的信息>ZVMyInfoViewController")}));

    // A parent whose status is "0" gets the USERLEFT menu instead of the PARENT one.
    auto parent = userWithDuty(QStringLiteral("PARENT"));
    parent->status = QStringLiteral("0");
    state().setUser(parent);
    EXPECT_EQ(state().leftMenuForCurrentUser(), menu.value(QStringLiteral("USERLEFT")).toArray());
}

// userId is added only when a user is signed in, and token only when one is set. With neither, the
// object is empty.
TEST(SignedInState, ParamDictionaryLeavesOutWhatIsMissing)
{
    EXPECT_TRUE(ZVCommonMethod::getParamDictionary().isEmpty());
    state().setUser(userWithDuty(QStringLiteral("TEACHER")));
    EXPECT_EQ(ZVCommonMethod::getParamDictionary(), (QJsonObject{{QStringLiteral("userId"), QStringLiteral("1")}}));
    state().setToken(QStringLiteral("t"));
    EXPECT_EQ(ZVCommonMethod::getParamDictionary().value(QStringLiteral("token")).toString(), QStringLiteral("t"));
}

// addOtherUserModel changes the stored user object in place, which is why the checks read through
// the same pointer. It copies positionId and isHaveValidChild from the sample and leaves
// positionName as it was. relativeName and relativeId become null.
TEST(SignedInState, AddOtherUserModelKeepsPositionButClearsRelatives)
{
    auto user = std::make_shared<ZVUserModel>();
    user->positionId = QStringLiteral("p1");
    user->positionName = QStringLiteral("语文老师");
    user->relativeName = QStringLiteral("旧");
    user->relativeId = QStringLiteral("9");
    state().setUser(user);

    ZVUserSampleModel other;
    other.positionId = QStringLiteral("p2");
    other.isHaveValidChild = QStringLiteral("1");
    state().addOtherUserModel(other);
    EXPECT_EQ(user->positionId, QStringLiteral("p2"));
    EXPECT_EQ(user->positionName, QStringLiteral("语文老师"));
    EXPECT_TRUE(user->relativeName.isNull());
    EXPECT_TRUE(user->relativeId.isNull());
    EXPECT_EQ(user->isHaveValidChild, QStringLiteral("1"));
}

// Hex text is read with or without '#', and text that is not hex gives opaque black. An alpha
// above 1 is clamped to 1. An alpha of 0.3 is checked within 0.002, because the stored alpha is
// quantised.
TEST(CommonFunctions, ColoursFromHexText)
{
    EXPECT_EQ(ZVColorFromHexString(QStringLiteral("#ffffff")), QColor(255, 255, 255));
    EXPECT_EQ(ZVColorFromHexString(QStringLiteral("FC6C26")), ZVColorFromHexString(QStringLiteral("#FC6C26")));
    EXPECT_EQ(ZVColorFromHexString(QStringLiteral("#FC6C26")), QColor(0xFC, 0x6C, 0x26));
    const QColor black = ZVColorFromHexString(QStringLiteral("zebra"));
    EXPECT_EQ(black, QColor(0, 0, 0));
    EXPECT_EQ(black.alphaF(), 1.0f);
    EXPECT_FLOAT_EQ(ZVColorFromHexStringWithAlpha(QStringLiteral("#000000"), 1.5).alphaF(), 1.0f);
    EXPECT_NEAR(ZVColorFromHexStringWithAlpha(QStringLiteral("#000000"), 0.3).alphaF(), 0.3, 0.002);
    EXPECT_EQ(ZVStringFromInteger(-42), QStringLiteral("-42"));
}

// Seconds become whole milliseconds, cut toward zero: 1.9999 gives 1999 and -1.9999 gives -1999.
// dateWithSecondTime takes milliseconds, so 1500 stays 1500.
TEST(CommonMethod, TimesInMilliseconds)
{
    EXPECT_EQ(ZVCommonMethod::secondTimeWithDate(1.9999), 1999);
    EXPECT_EQ(ZVCommonMethod::secondTimeWithDate(-1.9999), -1999);  // toward zero
    EXPECT_EQ(ZVCommonMethod::dateWithSecondTime(1500).toMSecsSinceEpoch(), 1500);
    // 2026-12-12 00:30 in Shanghai is 2026-12-11 16:30 UTC.
    EXPECT_EQ(ZVCommonMethod::stringWithDate(QDateTime::fromMSecsSinceEpoch(1797006600000)), QStringLiteral("2026-12-12 00:30"));
}

// Index 4 gives the default small badge, 10 the elite small one and 107 a big one. Indexes 3, 11,
// 103, 111 and -4 give a null string.
TEST(CommonMethod, ChallengeBadges)
{
    EXPECT_EQ(ZVCommonMethod::chagllengeImageNameWithIndex(4), QStringLiteral("zarvo_default_university_small"));
    EXPECT_EQ(ZVCommonMethod::chagllengeImageNameWithIndex(10), QStringLiteral("zarvo_elite_university_small"));
    EXPECT_EQ(ZVCommonMethod::chagllengeImageNameWithIndex(107), QStringLiteral("zarvo_two_university_big"));
    for (int index : {3, 11, 103, 111, -4})
        EXPECT_TRUE(ZVCommonMethod::chagllengeImageNameWithIndex(index).isNull()) << index;
}

// Malformed JSON gives an undefined value rather than an empty object. dataWithDictionary returns
// the same pretty-printed text as stringWithDictionary, as UTF-8. The solid image is checked at
// its far corner pixel, (2, 1).
TEST(CommonMethod, JSONTextAndSolidImages)
{
    EXPECT_TRUE(ZVCommonMethod::dictionaryWithString(QStringLiteral("{bad")).isUndefined());
    EXPECT_EQ(ZVCommonMethod::dictionaryWithString(QStringLiteral(R"({"a":"中"})")).toObject().value(QStringLiteral("a")).toString(), QStringLiteral("中"));
    const QString text = ZVCommonMethod::stringWithDictionary({{QStringLiteral("k"), QStringLiteral("值")}});
    EXPECT_TRUE(text.contains(u'\n'));  // pretty-printed
    EXPECT_EQ(ZVCommonMethod::dataWithDictionary({{QStringLiteral("k"), QStringLiteral("值")}}), text.toUtf8());
    const QImage img = ZVCommonMethod::getPurityImageWithColor(QColor(Qt::red), QSizeF(3, 2));
    EXPECT_EQ(img.size(), QSize(3, 2));
    EXPECT_EQ(img.pixelColor(2, 1), QColor(Qt::red));
}

// With true, isEmpty counts whitespace-only text as empty. With false, only null or zero-length
// text counts. A JSON null is empty and a JSON 0 is not. URL encoding escapes every reserved
// character and the space, and writes non-ASCII text as percent-escaped UTF-8 bytes.
TEST(StringHelpers, EmptinessSubstringsEscapingDigests)
{
    EXPECT_FALSE(NSStringZV::isEmpty(QStringLiteral("  "), false));
    EXPECT_TRUE(NSStringZV::isEmpty(QStringLiteral(" \t "), true));
    EXPECT_TRUE(NSStringZV::isEmpty(QString(), false));
    EXPECT_TRUE(NSStringZV::isEmpty(QJsonValue(QJsonValue::Null), false));
    EXPECT_FALSE(NSStringZV::isEmpty(QJsonValue(0), true));
    EXPECT_TRUE(NSStringZV::hasSubString(QStringLiteral("作业管理"), QStringLiteral("管理")));
    EXPECT_EQ(NSStringZV::URLEncodedString(QStringLiteral("a+b/c=d e&中")), QStringLiteral("a%2Bb%2Fc%3Dd%20e%26%E4%B8%AD"));
    EXPECT_EQ(NSStringZV::URLEncodedString(QStringLiteral("!*'();:@&=+$,/?%#[]")), QStringLiteral("%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D"));
    EXPECT_EQ(NSStringPassword::md5(QStringLiteral("")), QStringLiteral("d47674ac2c7e54972b55dccb0338e717"));
    EXPECT_EQ(NSStringPassword::sha1(QStringLiteral("abc")), QStringLiteral("a9d6c8324dd7c13bf798e82164c14c0bfe27f39f"));
    // A single line at height 20 gives the text's full width. Measuring at a third of that width
    // must wrap the text to more than twice the single line's height.
    const QSizeF oneLine = NSStringZV::sizeWIthFontHeight(QStringLiteral("一二三四五六七八九十"), QFont(), 20);
    const QSizeF wrapped = NSStringZV::sizeWIthFontWidth(QStringLiteral("一二三四五六七八九十"), QFont(), oneLine.width() / 3);
    EXPECT_GT(wrapped.height(), oneLine.height() * 2);
}

// The aps block becomes its own object. userInfo holds the other top-level keys, with workId
// lifted out of the nested work object and aps left out. The keys come back sorted, because
// QVariantMap is ordered.
TEST(PushRecord, UserInfoIsFlatAndLeavesOutAps)
{
    auto push = ZVPushNotication::modelFromDictionary(QJsonDocument::fromJson(R"({"aps":{"alert":"新作业","badge":1,"sound":"default"},
        "notificationId":"n1","notificationType":"3","userId":"10001","work":{"workId":"w9"}})").object());
    ASSERT_TRUE(push->aps);
    EXPECT_EQ(push->aps->badge, 1);
    const QVariantMap info = push->userInfo();
    EXPECT_EQ(info.keys(), (QStringList{QStringLiteral("notificationId"), QStringLiteral("notificationType"), QStringLiteral("userId"), QStringLiteral("workId")}));
    EXPECT_EQ(info.value(QStringLiteral("workId")).toString(), QStringLiteral("w9"));

    // Without aps the pointer is empty, and userInfo holds just the one key that was given.
    auto bare = ZVPushNotication::modelFromDictionary(QJsonDocument::fromJson(R"({"notificationId":"n2"})").object());
    EXPECT_FALSE(bare->aps);
    EXPECT_EQ(bare->userInfo().size(), 1);
}

// Installing starts the shared analytics with report policy 1, the fixed channel, encryption on
// and the app version. Only the shape of the app key is checked: 24 lowercase hex digits.
TEST(Analytics, StartedWithTheApplicationKeyPolicyAndChannel)
{
    ZVAnalyticsManager::installAnalytics();
    auto& a = platform::Analytics::shared();
    EXPECT_TRUE(a.isStarted());
    EXPECT_EQ(a.reportPolicy(), 1);
    EXPECT_EQ(a.channel(), QStringLiteral("company"));
    EXPECT_TRUE(a.encryptEnabled());
    EXPECT_EQ(a.appVersion(), QStringLiteral("1.0.0"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{24}$")).match(a.appKey()).hasMatch());
}
