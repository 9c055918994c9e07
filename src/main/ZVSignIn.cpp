#include "ZVSignIn.h"

#include "NotificationCenter.h"
#include "PushService.h"
#include "ZVAppRoot.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommonVariable.h"
#include "ZVLoginCredentials.h"
#include "ZVLostChanges.h"
#include "ZVLoginResult.h"
#include "ZVRoleListModel.h"
#include "ZVSignInNotice.h"
#include "ZVUserHTTPTool.h"
#include "ZVUserModel.h"
#include "ZVWorkFormat.h"

namespace {
void fail(const ZVSignIn::Handlers& handlers, ZVSignIn::Step step, const QString& text)
{
    if (handlers.failed)
        handlers.failed({step, text});
}

// The signed-in state after an accepted "member/getUserInfo"; the root type of the status.
int takeUserInfo(const ZVLoginResult& answer, const std::shared_ptr<ZVUserModel>& record, const QString& token,
                 ZVSignIn::Entry entry)
{
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    if (entry == ZVSignIn::Entry::RoleSwitch)
        state.setToken(token);
    auto user = answer.user ? answer.user : std::make_shared<ZVUserModel>();
    state.setUser(user);
    if (record)
        state.addOtherUserModel(*record);
    // The status is read before a parent without a valid child is marked as left school.
    const int rootType = ZVSignIn::rootTypeForStatus(user->status);
    if (entry == ZVSignIn::Entry::SignIn) {
        if (record)
            platform::PushService::shared().setAlias(record->userId);
        if (user->dutyId == u"PARENT" && !state.isHaveValidChild())
            user->status = QStringLiteral("0");
    }
    return rootType;
}
} // namespace

const QString& ZVSignIn::signedInNotification()
{
    static const QString name = QStringLiteral("ZVSignedIn");
    return name;
}

int ZVSignIn::rootTypeForStatus(const QString& status)
{
    switch (ZVWorkFormat::integerValue(status)) {
    case 2:
        return ZVRootTypeInit;
    case 1:
        return ZVRootTypeHome;
    case 0:
        return ZVRootTypeLeftSchool;
    default:
        return -1;
    }
}

void ZVSignIn::signIn(const QString& account, const QString& password, Credentials credentials, Handlers handlers)
{
    // Whatever the signed-in state still holds (an earlier account's token) stays out of a sign-in.
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userId"), account},
                         {QStringLiteral("password"), password},
                         {QStringLiteral("sourceType"), QStringLiteral("1")},
                         {QStringLiteral("sourceDesc"), QString()}});
    ZVUserHTTPTool::userLoginWithParam(
        param,
        [account, password, credentials, handlers](std::shared_ptr<ZVLoginResult> result) {
            // A refusal says only that the sign-in failed, whatever message the answer carries.
            if (result->state != u"1") {
                fail(handlers, Step::Login, QStringLiteral("登录失败"));
                return;
            }
            auto& state = ZVCommonVariable::sharedZVCommonVariable();
            state.setToken(result->token);
            state.setIsHaveValidChild(result->user && ZVWorkFormat::integerValue(result->user->isHaveValidChild) != 0);
            // Kept before the user information answers: a failure there still signs in next time.
            if (credentials == Credentials::Keep)
                ZVLoginCredentials::save(account, password);
            if (handlers.loggedIn)
                handlers.loggedIn(result->user);
            userInfo(result->user, result->token, Entry::SignIn, handlers);
        },
        [handlers](const ZVError&) { fail(handlers, Step::Login, QStringLiteral("网络异常")); });
}

void ZVSignIn::userInfo(const std::shared_ptr<ZVUserModel>& record, const QString& token, Entry entry, Handlers handlers)
{
    // The record's id and the given token win over what the signed-in state holds.
    const ZVBaseHTTPParam param = ZVBaseHTTPParam::paramWithDict(
        {{QStringLiteral("userId"), record ? record->userId : QString()}, {QStringLiteral("token"), token}});
    ZVUserHTTPTool::userInfoWithParam(
        param,
        [record, token, entry, handlers](std::shared_ptr<ZVLoginResult> result) {
            if (result->state != u"1" || (entry == Entry::RoleSwitch && !result->user)) {
                fail(handlers, Step::UserInfo, result->message.isEmpty() ? QStringLiteral("加载失败") : result->message);
                return;
            }
            const int rootType = takeUserInfo(*result, record, token, entry);
            // The school holds the password that signed in: a password change whose answer was
            // lost is known now, made or not, and nothing is to be asked of it any more.
            if (entry == Entry::SignIn && record)
                ZVLostChanges::forget(ZVLoginCredentials::passwordChangeDraft(record->userId));
            // Whoever signed in, the passwords and codes sent while no one was signed in are no
            // one's to keep, and the sign-in screen's words on which password to try have served.
            if (entry == Entry::SignIn) {
                ZVLostChanges::forgetSignedOut(ZVUnansweredRequests::Which::All);
                ZVSignInNotice::clear();
            }
            if (handlers.succeeded)
                handlers.succeeded(rootType);
            if (entry == Entry::SignIn && record)
                platform::NotificationCenter::defaultCenter().post(signedInNotification(), nullptr,
                                                                   {{QStringLiteral("userId"), record->userId}});
        },
        [handlers](const ZVError&) { fail(handlers, Step::UserInfo, QStringLiteral("获取个人信息失败")); });
}

namespace {
// The reloaded user replaces the signed-in one; `carrier` (else the user before) brings what
// the user information lacks.
void adoptUser(const std::shared_ptr<ZVUserModel>& user, const std::shared_ptr<ZVUserModel>& carrier)
{
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    const std::shared_ptr<ZVUserModel> before = state.user();
    state.setUser(user);
    if (const auto& from = carrier ? carrier : before)
        state.addOtherUserModel(*from);
}

bool acceptedUser(const ZVLoginResult& answer) { return ZVWorkFormat::integerValue(answer.state) == 1 && answer.user; }
} // namespace

bool ZVSignIn::adoptReloadedUser(const ZVLoginResult& answer)
{
    // Read for a user who is signed in no more (signed out, or switched since): not taken, nor
    // signed in again by it.
    if (!acceptedUser(answer) || answer.user->userId != ZVCommonVariable::sharedZVCommonVariable().signedInUserId())
        return false;
    adoptUser(answer.user, nullptr);
    return true;
}

void ZVSignIn::reloadSignedInUser(std::function<void()> done)
{
    const QString userId = ZVCommonVariable::sharedZVCommonVariable().signedInUserId();
    auto finish = [done] {
        if (done)
            done();
    };
    // A user who has changed meanwhile (signed out, switched) is not overwritten by the former one.
    auto stillSignedIn = [userId] { return ZVCommonVariable::sharedZVCommonVariable().signedInUserId() == userId; };
    if (userId.isEmpty()) {
        finish();
        return;
    }
    ZVUserHTTPTool::userInfoWithParam(
        ZVBaseHTTPParam::paramWithDict({}),
        [userId, finish, stillSignedIn](std::shared_ptr<ZVLoginResult> info) {
            if (!acceptedUser(*info) || !stillSignedIn()) {
                finish();
                return;
            }
            const std::shared_ptr<ZVUserModel> user = info->user;
            auto adopt = [user, finish, stillSignedIn](const std::shared_ptr<ZVUserModel>& carrier) {
                if (stillSignedIn()) {
                    adoptUser(user, carrier);
                    platform::NotificationCenter::defaultCenter().post(QStringLiteral("ZVUserHeadChange"));
                }
                finish();
            };
            ZVUserHTTPTool::userRoleWithParam(
                ZVBaseHTTPParam::paramWithDict({}),
                [userId, adopt](std::shared_ptr<ZVRoleListModel> roles) {
                    std::shared_ptr<ZVUserModel> own;
                    for (const auto& role : std::as_const(roles->users))
                        if (roles->isSuccess() && role && role->userId == userId)
                            own = role;
                    adopt(own);
                },
                [adopt](const ZVError&) { adopt(nullptr); });
        },
        [finish](const ZVError&) { finish(); });
}
