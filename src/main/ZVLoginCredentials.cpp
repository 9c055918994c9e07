#include "ZVLoginCredentials.h"

#include "Keychain.h"
#include "PushService.h"
#include "UserDefaults.h"
#include "ZVCommonVariable.h"
#include "ZVLostChanges.h"
#include "ZVSignInNotice.h"
#include "ZVUnansweredRequests.h"

QString ZVLoginCredentials::userName() { return platform::UserDefaults::standard().stringForKey(QLatin1String(kUserName)); }

QString ZVLoginCredentials::passWord()
{
    const QString key = QLatin1String(kPassWord);
    auto& keychain = platform::Keychain::shared();
    QString password = keychain.secretForKey(key);
    auto& defaults = platform::UserDefaults::standard();
    if (defaults.contains(key)) {
        const QString legacy = defaults.stringForKey(key);
        if (password.isEmpty() && !legacy.isEmpty()) {
            password = legacy;
            keychain.setSecret(legacy, key);
        }
        defaults.removeObjectForKey(key);
        defaults.synchronize();
    }
    return password;
}

void ZVLoginCredentials::save(const QString& userName, const QString& passWord)
{
    auto& defaults = platform::UserDefaults::standard();
    defaults.setObject(userName, QLatin1String(kUserName));
    platform::Keychain::shared().setSecret(passWord, QLatin1String(kPassWord));
    defaults.removeObjectForKey(QLatin1String(kPassWord));
    defaults.setObject(QStringLiteral("1"), QLatin1String(kAutoLogin));
    defaults.synchronize();
}

QString ZVLoginCredentials::passwordChangeDraft(const QString& userId) { return QStringLiteral("account/%1/password").arg(userId); }

void ZVLoginCredentials::forget()
{
    const QString userId = ZVCommonVariable::sharedZVCommonVariable().signedInUserId();
    const QString passwordChange = passwordChangeDraft(userId);
    if (!userId.isEmpty() && ZVLostChanges::lostOf(passwordChange))
        ZVSignInNotice::keep(passwordChange, kPasswordNotKnownText);
    auto& defaults = platform::UserDefaults::standard();
    platform::Keychain::shared().removeSecret(QLatin1String(kPassWord));
    defaults.removeObjectForKey(QLatin1String(kPassWord));
    ZVCommonVariable::sharedZVCommonVariable().forgetToken();
    // The account's pushes end with it: with no alias the fetch names none, so the server hands
    // this device nothing addressed to the account any more.
    platform::PushService::shared().setAlias(QString());
    // What the account sent and never heard back about stays the account's, kept apart from any
    // other account's: signed in again, its next try asks the school first, with the new token.
    // No envelope can go again as it went once its token is gone, and none keeps its password or
    // code; nor does any lost change.
    ZVUnansweredRequests::clear();
    ZVLostChanges::forgetSecrets();
    defaults.setObject(QStringLiteral("0"), QLatin1String(kAutoLogin));
    defaults.synchronize();
}
