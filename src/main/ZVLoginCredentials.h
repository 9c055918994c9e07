#pragma once
#include <QString>

// What a sign-in by hand keeps for the automatic sign-in of the next start: the account and
// the switch in the settings, the password (a secret) in the keychain.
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
};
