/*
 * Keeps a subject-to-text map in UserDefaults under one key. keep and drop read the whole map,
 * change one entry and write it back through store only when something changed. store deletes the
 * key once the map is empty, flushes to disk and posts the change notification. text joins the
 * stored values in the map's key order, one per line.
 */
#include "ZVSignInNotice.h"

#include "NotificationCenter.h"
#include "UserDefaults.h"
#include "ZVPhoneResetViewController.h"

#include <QStringList>
#include <QVariantMap>

namespace {

// {subject: text}.
const QString kNoticeKey = QStringLiteral("signInNotice");

void store(const QVariantMap& notices)
{
    auto& defaults = platform::UserDefaults::standard();
    if (notices.isEmpty())
        defaults.removeObjectForKey(kNoticeKey);
    else
        defaults.setObject(notices, kNoticeKey);
    // On disk at once: the app may be closed on the sign-in screen before it is read again.
    defaults.synchronize();
    platform::NotificationCenter::defaultCenter().post(ZVSignInNotice::kChangedNotification);
}

} // namespace

void ZVSignInNotice::keep(const QString& subject, const QString& text)
{
    QVariantMap notices = platform::UserDefaults::standard().dictionaryForKey(kNoticeKey);
    // When the same text is already kept, nothing is written or posted, so a repeated keep does
    // not refresh a visible sign-in screen.
    if (notices.value(subject).toString() == text)
        return;
    notices.insert(subject, text);
    store(notices);
}

void ZVSignInNotice::drop(const QString& subject)
{
    QVariantMap notices = platform::UserDefaults::standard().dictionaryForKey(kNoticeKey);
    // remove returns the number of entries removed; zero means there is nothing to write and
    // nothing to post.
    if (notices.remove(subject) > 0)
        store(notices);
}

QString ZVSignInNotice::text()
{
    QStringList lines;
    const QVariantMap notices = platform::UserDefaults::standard().dictionaryForKey(kNoticeKey);
    for (const QVariant& line : notices)
        lines << line.toString();
    return lines.join(u'\n');
}

void ZVSignInNotice::clear()
{
    if (platform::UserDefaults::standard().contains(kNoticeKey))
        store({});
}

QString ZVSignInNotice::recoveryText(const QString& mobile)
{
    return QStringLiteral("手机号%1找回密码是否成功未能确认：请先用新密码登录，不成功再用原密码").arg(ZVPhoneResetViewController::maskedMobile(mobile));
}
