#pragma once
#include <QString>

// What the sign-in screen tells until the next sign-in, whoever signs in: words the user must have
// read where they type a password, which a passing toast would not leave them (which password to
// try after a password change or a recovery whose outcome is not known). Kept in the settings, so
// that a start of the app on the sign-in screen still shows them; they hold no secret.
class ZVSignInNotice {
public:
    // Posted when what it tells changes, for a sign-in screen in view.
    static inline const QString kChangedNotification = QStringLiteral("ZVSignInNoticeChanged");

    // Tells `text` of `subject` (the lost change it is about), in place of any earlier text of it.
    static void keep(const QString& subject, const QString& text);
    // The subject is settled: its text goes.
    static void drop(const QString& subject);
    // Every text kept, one a line; empty when there is nothing to tell.
    static QString text();
    // A sign-in: what the user was to try is known.
    static void clear();

    // After a recovery of the number's password whose outcome is not known.
    static QString recoveryText(const QString& mobile);
};
