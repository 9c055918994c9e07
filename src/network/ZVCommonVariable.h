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
    // Signed out: the token is gone from memory, the keychain and any older settings-file copy,
    // and so is every token kept for a request (below); nobody is signed in until the next user
    // is set.
    void forgetToken();

    // A change whose answer never came goes again as it went, its token included, so that the
    // school knows it for the same request; after a restart too, though each start signs in anew
    // and gets another token. The token such a request carried is kept by the keychain under the
    // caller's name while the school may still take its envelope (stamped `envelopeTime`, see
    // ZVUnansweredRequests), and is forgotten then, at sign-out, or when the caller is done.
    // False when it is not kept: out of date already, or the keychain could not keep it.
    bool keepRequestToken(const QString& name, const QString& token, qint64 envelopeTime);
    // The token kept under the name, or an empty text.
    QString requestToken(const QString& name);
    void forgetRequestToken(const QString& name);

    // The user stays after a sign-out: an answer still on its way to what that user sent is that
    // user's. Whether anyone is signed in is told apart: from the user set by a sign-in until the
    // sign-out.
    std::shared_ptr<ZVUserModel> user() const { return m_user; }
    void setUser(std::shared_ptr<ZVUserModel> user)
    {
        m_signedIn = user != nullptr;
        m_user = std::move(user);
    }
    // The signed-in user's id; empty while no one is signed in.
    QString signedInUserId() const { return m_signedIn && m_user ? m_user->userId : QString(); }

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
    // The keychain's name for the tokens kept for requests, by the callers' names.
    static constexpr const char* kRequestTokensKey = "ZARVOHGLMW.requests";

    // Forget what is held in memory, as a new process would (tests).
    void resetForTesting();

private:
    ZVCommonVariable() = default;
    QString m_token;
    std::shared_ptr<ZVUserModel> m_user;
    bool m_signedIn = false;
    std::shared_ptr<ZVPushNotication> m_notication;
    bool m_isHaveValidChild = false;
};
