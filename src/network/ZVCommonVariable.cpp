/*
 * Holds the process's sign-in state in one instance and keeps secrets through the platform
 * keychain. The token is cached in memory; on a read while the cache is empty, it is loaded from
 * the keychain or moved over from the settings file. Tokens kept for unanswered requests share one
 * JSON object under kRequestTokensKey. Every access goes through keptRequestTokens, which prunes
 * expired entries, and every change reads, edits and rewrites the whole object.
 */
#include "ZVCommonVariable.h"

#include "Keychain.h"
#include "UserDefaults.h"
#include "ZVUnansweredRequests.h"

#include <QJsonDocument>

namespace {

bool storeRequestTokens(const QJsonObject& kept)
{
    const QString key = QLatin1String(ZVCommonVariable::kRequestTokensKey);
    // An emptied table removes the keychain entry instead of storing "{}". The result is the
    // keychain's success or failure.
    if (kept.isEmpty())
        return platform::Keychain::shared().removeSecret(key);
    return platform::Keychain::shared().setSecret(QString::fromUtf8(QJsonDocument(kept).toJson(QJsonDocument::Compact)), key);
}

// {name: {"token": the token, "time": the envelope's time}}. Those the school no longer takes are
// dropped from the keychain as they are read: a token is kept no longer than it could serve.
QJsonObject keptRequestTokens()
{
    const QString key = QLatin1String(ZVCommonVariable::kRequestTokensKey);
    const QString stored = platform::Keychain::shared().secretForKey(key);
    if (stored.isEmpty())
        return {};
    // Text that is not a JSON object reads as an empty table. It is not rewritten, since nothing
    // was dropped.
    QJsonObject kept = QJsonDocument::fromJson(stored.toUtf8()).object();
    bool dropped = false;
    for (auto it = kept.begin(); it != kept.end();) {
        // Times are stored as JSON numbers, so they are read back as double and cast to qint64. An
        // entry without "time" passes 0.
        if (!ZVUnansweredRequests::canSendAgain(qint64(it->toObject().value(QStringLiteral("time")).toDouble()))) {
            it = kept.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
    // The keychain is written only when something was pruned, so a plain read costs no write.
    if (dropped)
        storeRequestTokens(kept);
    return kept;
}

} // namespace

ZVCommonVariable& ZVCommonVariable::sharedZVCommonVariable()
{
    // Created on the first call and never deleted. C++ makes this first initialisation
    // thread-safe.
    static ZVCommonVariable* instance = new ZVCommonVariable();
    return *instance;
}

void ZVCommonVariable::setToken(const QString& token)
{
    m_token = token;
    platform::Keychain::shared().setSecret(token, QLatin1String(kTokenKey));
}

QString ZVCommonVariable::token()
{
    // Only an empty cache triggers the lookup, so while no token exists anywhere, each call reads
    // the keychain again.
    if (m_token.isEmpty()) {
        const QString key = QLatin1String(kTokenKey);
        m_token = platform::Keychain::shared().secretForKey(key);
        // An older build kept the token in the settings file: move it to the keychain.
        auto& defaults = platform::UserDefaults::standard();
        if (defaults.contains(key)) {
            const QString legacy = defaults.stringForKey(key);
            // A legacy value is used only when the keychain had none; the settings entry is
            // removed either way.
            if (m_token.isEmpty() && !legacy.isEmpty()) {
                m_token = legacy;
                platform::Keychain::shared().setSecret(legacy, key);
            }
            defaults.removeObjectForKey(key);
            defaults.synchronize();
        }
    }
    return m_token;
}

void ZVCommonVariable::forgetToken()
{
    const QString key = QLatin1String(kTokenKey);
    m_token.clear();
    m_signedIn = false;
    platform::Keychain::shared().removeSecret(key);
    platform::Keychain::shared().removeSecret(QLatin1String(kRequestTokensKey));
    auto& defaults = platform::UserDefaults::standard();
    if (defaults.contains(key)) {
        defaults.removeObjectForKey(key);
        defaults.synchronize();
    }
}

bool ZVCommonVariable::keepRequestToken(const QString& name, const QString& token, qint64 envelopeTime)
{
    // An envelope that is already out of date is refused before the keychain is touched.
    if (!ZVUnansweredRequests::canSendAgain(envelopeTime))
        return false;
    QJsonObject kept = keptRequestTokens();
    // A name already kept is overwritten, so each name holds one token at a time.
    kept.insert(name, QJsonObject{{QStringLiteral("token"), token}, {QStringLiteral("time"), double(envelopeTime)}});
    return storeRequestTokens(kept);
}

QString ZVCommonVariable::requestToken(const QString& name)
{
    const QJsonObject kept = keptRequestTokens();
    return kept.value(name).toObject().value(QStringLiteral("token")).toString();
}

void ZVCommonVariable::forgetRequestToken(const QString& name)
{
    QJsonObject kept = keptRequestTokens();
    kept.remove(name);
    // Removing the last name removes the keychain entry altogether.
    storeRequestTokens(kept);
}

const QJsonObject& ZVCommonVariable::leftMenu() const
{
    // The lambda runs once, on the first call. STUDENT and PARENT share the same rows, and each
    // role's second section holds myInfo alone.
    static const QJsonObject table = [] {
        auto entry = [](const char* icon, const char* title, const char* destVC) {
            return QJsonObject{{QStringLiteral("icon"), QLatin1String(icon)},
                               {QStringLiteral("title"), QString::fromUtf8(title)},
                               {QStringLiteral("destVC"), QLatin1String(destVC)}};
        };
        const QJsonObject myInfo = entry("menu_personal_information_icon", "我的信息", "ZVMyInfoViewController");
        const QJsonArray learnerRows{entry("menu_cloud_homework_icon", "云作业", "ZVCloudHomeworkViewController"),
                                     entry("menu_cloud_learn_icon", "云学习", "ZVCloudLearnViewController")};
        return QJsonObject{
            {QStringLiteral("STUDENT"), QJsonArray{learnerRows, QJsonArray{myInfo}}},
            {QStringLiteral("TEACHER"), QJsonArray{QJsonArray{entry("menu_cloud_teach_icon", "云教学", "ZVCloudTeachViewController"),
                                                              entry("menu_homework_manager_icon", "作业管理", "ZVWorkManageViewController")},
                                                   QJsonArray{myInfo}}},
            {QStringLiteral("PARENT"), QJsonArray{learnerRows, QJsonArray{myInfo}}},
            {QStringLiteral("USERLEFT"), QJsonArray{QJsonArray{entry("out", "用户离校", "ZVOutSchoolViewController")}, QJsonArray{myInfo}}},
        };
    }();
    return table;
}

QJsonArray ZVCommonVariable::leftMenuForCurrentUser() const
{
    if (!m_user)
        return {};
    // Status "0" wins over the duty; a duty with no key in the table gives an empty array.
    const QString key = m_user->status == u"0" ? QStringLiteral("USERLEFT") : m_user->dutyId;
    return leftMenu().value(key).toArray();
}

void ZVCommonVariable::addOtherUserModel(const ZVUserSampleModel& other)
{
    if (!m_user)
        return;
    // A null position keeps the current one, while an empty but non-null one overwrites it.
    if (!other.positionId.isNull())
        m_user->positionId = other.positionId;
    if (!other.positionName.isNull())
        m_user->positionName = other.positionName;
    m_user->relativeId = other.relativeId;
    m_user->relativeName = other.relativeName;
    // This sets the user record's isHaveValidChild, not this object's own flag.
    m_user->isHaveValidChild = other.isHaveValidChild;
}

void ZVCommonVariable::resetForTesting()
{
    m_token.clear();
    m_user.reset();
    m_signedIn = false;
    m_notication.reset();
    m_isHaveValidChild = false;
    // Stored secrets and settings are not erased, only reloaded, so a later token() read finds
    // them again as it would after a restart.
    platform::Keychain::shared().reload();
    platform::UserDefaults::standard().reload();
}
