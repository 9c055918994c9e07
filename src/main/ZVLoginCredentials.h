#pragma once
#include <QString>

// What a sign-in by hand keeps for the automatic sign-in of the next start: the account and
// the switch in the settings, the password (a secret) in the keychain; and what a sign-out
// forgets.
class ZVLoginCredentials {
public:
    static constexpr const char* kUserName = "userName";
    static constexpr const char* kPassWord = "passWord";
    static constexpr const char* kAutoLogin = "autoLogin";
    static constexpr const char* kFirstStart = "firstStart";

    // Empty when none was kept.
    static QString userName();
    // The kept password; one an older build left in the settings file moves to the keychain.
    static QString passWord();
    // After a successful sign-in: "userName", the password, and "autoLogin" "1".
    static void save(const QString& userName, const QString& passWord);
    // After a sign-out: the password and the token are forgotten (in memory, the keychain and
    // any older copy in the settings file), the push alias is cleared and "autoLogin" is "0",
    // so nobody else who picks up the phone is one tap, or one start, away from the account,
    // nor sees its pushes. The changes whose answer was lost stay, for the same account's next
    // sign-in to ask the school about, but without the passwords, codes and tokens they carried
    // (ZVLostChanges::forgetSecrets). The name stays for the sign-in screen. Nobody is signed in
    // any more, though the user record stays for the answers still on their way.
    // When the account's password change got no answer and is not known to have been made, only
    // its password could ask the school: the sign-in screen tells which one to sign in with
    // (kPasswordNotKnownText, ZVSignInNotice) until the next sign-in, rather than leave the user
    // to find out from a refused one.
    static void forget();
    static inline const QString kPasswordNotKnownText = QStringLiteral("修改密码是否成功未能确认：请先用新密码登录，不成功再用原密码");

    // The lost changes' draft of the user's password change. A sign-in answers it: the school
    // holds the password that signed in, so the change was made or not, and is known.
    static QString passwordChangeDraft(const QString& userId);
};
