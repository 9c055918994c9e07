#pragma once
#include "ZVPushNotication.h"
#include "ZVUserModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <memory>

// Who is signed in, for the whole process: token, user, the side-menu table and a pending push.
// Used from the main thread only.
class ZVCommonVariable {
public:
    static ZVCommonVariable& sharedZVCommonVariable();

    // The token is a secret: it is kept by the keychain under "ZARVOHGLMW" so that it survives
    // the process, never in the settings file.
    void setToken(const QString& token);
    QString token();
    // Signed out: the token is gone from memory, the keychain and any older settings-file copy.
    void forgetToken();

    std::shared_ptr<ZVUserModel> user() const { return m_user; }
    void setUser(std::shared_ptr<ZVUserModel> user) { m_user = std::move(user); }

    // Role key → two sections → entries {icon, title, destVC}. Fixed.
    const QJsonObject& leftMenu() const;
    // The sections for the signed-in user: "USERLEFT" when status is "0", else the duty.
    QJsonArray leftMenuForCurrentUser() const;

    std::shared_ptr<ZVPushNotication> notication() const { return m_notication; }
    void setNotication(std::shared_ptr<ZVPushNotication> n) { m_notication = std::move(n); }

    bool isHaveValidChild() const { return m_isHaveValidChild; }
    void setIsHaveValidChild(bool v) { m_isHaveValidChild = v; }

    // Copies position (only when the other record has it), then relative and child fields
    // (always, so missing values clear them) onto the signed-in user.
    void addOtherUserModel(const ZVUserSampleModel& other);

    static constexpr const char* kTokenKey = "ZARVOHGLMW";

    // Forget what is held in memory, as a new process would (tests).
    void resetForTesting();

private:
    ZVCommonVariable() = default;
    QString m_token;
    std::shared_ptr<ZVUserModel> m_user;
    std::shared_ptr<ZVPushNotication> m_notication;
    bool m_isHaveValidChild = false;
};
