/*
 * Builds the addresses of the score-improvement pages on the configured web site, splits the "ios"
 * links those pages send back into a kind and its query parts, and holds small helpers the screens
 * share. Each URL builder hands improvePageURL an ordered list of key/value pairs, and userId()
 * supplies the user key to all three builders and to signedParam. The helpers also give the
 * current time as text and hide busy messages.
 */
#include "ZVImprovePage.h"

#include "HUDView.h"
#include "ZVCommonMethod.h"
#include "ZVCommonVariable.h"
#include "ZVConfig.h"

#include <QDateTime>

namespace {

// Joins the pairs with '&' in list order and appends them after site + "/cloudteach/mobileApp/" +
// page + "?". Keys go in as Latin-1 exactly as given. Example: page "magic" with
// {{"userId","7"},{"status","a b"}} gives
// "<site>/cloudteach/mobileApp/magic?userId=7&status=a%20b". An empty list leaves the address
// ending in "?".
QUrl improvePageURL(const QString& page, const QList<QPair<QString, QString>>& items)
{
    QByteArray query;
    for (const auto& [key, value] : items) {
        // Every character that could end a value or start another key is escaped.
        if (!query.isEmpty())
            query += '&';
        query += key.toLatin1() + '=' + QUrl::toPercentEncoding(value);
    }
    // The site address is encoded before the strings are joined, so the whole result is in encoded
    // form and can be parsed with fromEncoded in strict mode.
    return QUrl::fromEncoded(QUrl(ZVConfig::webSiteURL()).toEncoded() + "/cloudteach/mobileApp/" + page.toLatin1() + '?' + query,
                             QUrl::StrictMode);
}

} // namespace

ZVImprovePage::Link ZVImprovePage::parse(const QUrl& url)
{
    Link link;
    const QString address = url.toString(QUrl::FullyEncoded);
    const QString lower = address.toLower();
    // The test is only on the "ios" prefix, so any scheme that begins with those letters gives at
    // least Other.
    if (!lower.startsWith(QStringLiteral("ios")))
        return link;
    if (lower.startsWith(QStringLiteral("ios://topic")))
        link.kind = Link::Kind::Topic;
    else if (lower.startsWith(QStringLiteral("ios://video")))
        link.kind = Link::Kind::Video;
    else
        link.kind = Link::Kind::Other;
    const qsizetype question = address.indexOf(u'?');
    if (question < 0) {
        // The pages always send a "?"; an address without one carries nothing to act on.
        link.kind = Link::Kind::Other;
        return link;
    }
    // Only the first "?" of the whole address splits it, and later "?" characters stay inside
    // rest.
    link.rest = address.mid(question + 1);
    const qsizetype amp = link.rest.indexOf(u'&');
    // head keeps its escaping, and the caller unescapes it if needed.
    link.head = amp < 0 ? link.rest : link.rest.left(amp);
    if (amp >= 0)
        link.tail = QUrl::fromPercentEncoding(link.rest.mid(amp + 1).toUtf8());
    return link;
}

bool ZVImprovePage::isTrustedPage(const QUrl& pageUrl)
{
    const QUrl site(ZVConfig::webSiteURL());
    return pageUrl.isValid() && !site.host().isEmpty() && pageUrl.scheme() == site.scheme() &&
           pageUrl.host().compare(site.host(), Qt::CaseInsensitive) == 0 && pageUrl.port(site.scheme() == u"https" ? 443 : 80) ==
        site.port(site.scheme() == u"https" ? 443 : 80);
}

QUrl ZVImprovePage::challengeURL(const QString& workId, const QString& bankId, const QString& status)
{
    return improvePageURL(QStringLiteral("magic"), {{QStringLiteral("userId"), userId()},
                                                    {QStringLiteral("workId"), workId},
                                                    {QStringLiteral("bankId"), bankId},
                                                    {QStringLiteral("status"), status},
                                                    {QStringLiteral("platform"), QStringLiteral("1")}});
}

// An empty order number is sent as "0" rather than as an empty value.
QUrl ZVImprovePage::finishedURL(const QString& bankId, const QString& orderNum, const QString& status)
{
    return improvePageURL(QStringLiteral("magicInfo"), {{QStringLiteral("userId"), userId()},
                                                        {QStringLiteral("bankId"), bankId},
                                                        {QStringLiteral("orderNum"), orderNum.isEmpty() ? QStringLiteral("0") : orderNum},
                                                        {QStringLiteral("status"), status},
                                                        {QStringLiteral("platform"), QStringLiteral("1")}});
}

// Uses the same "magic" page as the challenge, with status fixed at "2" and the order number added
// last. Here an empty order number is sent as it is.
QUrl ZVImprovePage::checkURL(const QString& workId, const QString& bankId, const QString& orderNum)
{
    return improvePageURL(QStringLiteral("magic"), {{QStringLiteral("userId"), userId()},
                                                    {QStringLiteral("workId"), workId},
                                                    {QStringLiteral("bankId"), bankId},
                                                    {QStringLiteral("status"), QStringLiteral("2")},
                                                    {QStringLiteral("platform"), QStringLiteral("1")},
                                                    {QStringLiteral("orderNum"), orderNum}});
}

// With no signed-in user this is empty, and the addresses then carry "userId=" with no value.
QString ZVImprovePage::userId()
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    return user ? user->userId : QString();
}

QString ZVImprovePage::nowText() { return QString::number(ZVCommonMethod::secondTimeWithDate(QDateTime::currentDateTime())); }

// QJsonObject::insert replaces existing keys, so a caller's own "userId" or "token" is overwritten
// by the signed-in user's.
ZVBaseHTTPParam ZVImprovePage::signedParam(QJsonObject keys)
{
    auto& common = ZVCommonVariable::sharedZVCommonVariable();
    keys.insert(QStringLiteral("userId"), userId());
    keys.insert(QStringLiteral("token"), common.token());
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary(keys);
    return param;
}

void ZVImprovePage::hideEveryHUD(ui::View* view)
{
    for (ui::HUDView* hud : ui::HUDView::allHUDsForView(view)) {
        // Set before hiding, so each message leaves the view once hidden instead of staying
        // attached.
        hud->setRemoveFromSuperViewOnHide(true);
        hud->hide(true);
    }
}
