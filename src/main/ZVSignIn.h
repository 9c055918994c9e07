#pragma once
#include "ZVUserModel.h"

#include <QString>
#include <functional>
#include <memory>

class ZVLoginResult;

// Signing in, for every way a user gets signed in: by hand on the sign-in screen, by the
// automatic sign-in at start-up with the kept credentials, and by a role switch with the token
// the switch gave. It owns the order of the requests ("system/login", then "member/getUserInfo"
// with the token of that answer), what each answer changes in the signed-in state, the kept
// credentials, the root type the user's status calls for, and the text a failure is reported
// with. The callers own their busy messages and decide where, and whether, a failure is shown.
class ZVSignIn {
public:
    // The request of the sequence that failed.
    enum class Step { Login, UserInfo };
    struct Failure {
        Step step = Step::Login;
        QString text;   // what the user is told
    };

    // Whether a sign-in keeps the account and password for the automatic sign-in of the next start.
    enum class Credentials { Keep, LeaveAsTheyAre };

    // What the user information completes.
    enum class Entry {
        // A sign-in: the token is already kept; the push alias follows the account; a parent
        // without a valid child is marked as left school; an answer without a user signs in an
        // empty record.
        SignIn,
        // A role switch: the given token replaces the kept one only once the information has
        // come; nothing else of the signed-in state changes; an answer without a user is refused.
        RoleSwitch,
    };

    struct Handlers {
        // "system/login" accepted: the token is kept (and the credentials, when asked for); the
        // user information is asked for next. record: the answer's user.
        std::function<void(const std::shared_ptr<ZVUserModel>& record)> loggedIn;
        // The signed-in state is complete. rootType: the root the user's status calls for, or -1
        // when it calls for none.
        std::function<void(int rootType)> succeeded;
        std::function<void(const Failure& failure)> failed;
    };

    // "system/login" with the account and password (and nothing of the signed-in state), then the
    // user information of the account with the token of the answer.
    static void signIn(const QString& account, const QString& password, Credentials credentials, Handlers handlers);
    // "member/getUserInfo" for record's userId with this token (not the signed-in state's).
    static void userInfo(const std::shared_ptr<ZVUserModel>& record, const QString& token, Entry entry, Handlers handlers);

    // A reload of the signed-in user: an accepted answer's user replaces it and the one before is
    // kept among the other users. False when the answer was not accepted, or is not of the user
    // signed in now.
    static bool adoptReloadedUser(const ZVLoginResult& answer);
    // Reads the signed-in user again after a change at the school that the user record shows
    // (a teacher's post follows the subjects set up): "member/getUserInfo", then the post, the
    // relative and the child, which that answer lacks, from the user's own entry of
    // "member/GetRoles" (from the user held before when the roles do not come). Once adopted, the
    // screens that show the user are told ("ZVUserHeadChange"). A failed or refused answer, or a
    // user who has changed meanwhile, leaves the signed-in state as it is. `done` runs in every
    // case, once.
    static void reloadSignedInUser(std::function<void()> done = {});

    // Posted once a sign-in (by hand, or the automatic one at start-up) has made the signed-in
    // state complete and the root it calls for, with the user's "userId": what the user was told
    // might not have reached the school before can be asked about with the new token.
    static const QString& signedInNotification();

    // The root type of a user status: 2 set-up, 1 home, 0 left school; -1 for any other value.
    static int rootTypeForStatus(const QString& status);
};
