#include "ZVSentNotices.h"

#include "ZVBaseHTTPParam.h"
#include "ZVCommonVariable.h"
#include "ZVNotDeliteModel.h"
#include "ZVNoticationHTTPTool.h"
#include "ZVSendMessageViewController.h"
#include "ZVSendNotModel.h"

#include <QJsonArray>
#include <QSet>
#include <algorithm>
#include <memory>

namespace {

QString askerId()
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    return user ? user->userId : QString();
}

QString askerToken() { return ZVCommonVariable::sharedZVCommonVariable().token(); }

QJsonObject rowRecord(const ZVSendNotListModel& row)
{
    return {{QStringLiteral("notificationId"), row.notificationId},
            {QStringLiteral("title"), row.title},
            {QStringLiteral("content"), row.content},
            {QStringLiteral("time"), row.time},
            {QStringLiteral("contentType"), row.contentType}};
}

// One ask: the pages of the sent list down to the earliest time the lost send may bear, then the
// detail of each notice that fits on kind, text and time.
struct Search : std::enable_shared_from_this<Search> {
    // The notice asked for by id (find), else by what the lost send would have made (ask).
    QString notificationId;
    QString title;
    QString content;
    QSet<QString> receivers;
    qint64 earliest = 0;
    ZVLostChanges::Told told;
    QList<std::shared_ptr<ZVSendNotListModel>> candidates;
    int pages = 0;
    // The pages ended before the earliest time the notice could have: it may be further down.
    bool unread = false;

    void readPage(const QString& before)
    {
        ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
        param.addDictionary({{QStringLiteral("userid"), askerId()},
                             {QStringLiteral("sendTime"), before},
                             {QStringLiteral("token"), askerToken()}});
        auto self = shared_from_this();
        ZVNoticationHTTPTool::SendNotWithParam(
            param,
            [self](std::shared_ptr<ZVSendNotModel> page) {
                if (page->state != u"1") {
                    self->told(ZVLostChanges::Held::Unknown, {});
                    return;
                }
                self->pageRead(page->notifications);
            },
            [self](const ZVError&) { self->told(ZVLostChanges::Held::Unknown, {}); });
    }

    void pageRead(const QList<std::shared_ptr<ZVSendNotListModel>>& rows)
    {
        ++pages;
        bool older = rows.isEmpty();
        for (const auto& row : rows) {
            if (row->time.toLongLong() < earliest) {
                older = true;
                break;
            }
            if (!notificationId.isEmpty()) {
                if (row->notificationId == notificationId) {
                    told(ZVLostChanges::Held::Yes, rowRecord(*row));
                    return;
                }
                continue;
            }
            if (row->title == title && row->content == content)
                candidates.append(row);
        }
        if (!older && pages < ZVSentNotices::kMaxPages) {
            readPage(rows.last()->time);
            return;
        }
        // A notice sought by id further down than the pages read may still be there.
        if (!older && !notificationId.isEmpty()) {
            told(ZVLostChanges::Held::Unknown, {});
            return;
        }
        // Nor can a notice be said not to be there when pages past the ones read may hold it.
        unread = !older;
        openNext();
    }

    void openNext()
    {
        if (candidates.isEmpty()) {
            told(unread ? ZVLostChanges::Held::Unknown : ZVLostChanges::Held::No, {});
            return;
        }
        const auto row = candidates.takeFirst();
        ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
        param.addDictionary({{QStringLiteral("userid"), askerId()},
                             {QStringLiteral("token"), askerToken()},
                             {QStringLiteral("notificationid"), row->notificationId},
                             {QStringLiteral("contentType"), row->contentType}});
        auto self = shared_from_this();
        ZVNoticationHTTPTool::notDetailWithParam(
            param,
            [self, row](std::shared_ptr<ZVNotDeliteModel> detail) {
                if (!ZVLostChanges::isAnswer(detail.get())) {
                    self->told(ZVLostChanges::Held::Unknown, {});
                    return;
                }
                if (detail->state != u"1") {
                    // Revoked or deleted since the list was read: not the notice asked for, as the
                    // list would no longer show it either.
                    self->openNext();
                    return;
                }
                QSet<QString> held;
                for (const auto& range : detail->receiverList)
                    held.insert(range->rangId);
                if (held == self->receivers)
                    self->told(ZVLostChanges::Held::Yes, rowRecord(*row));
                else
                    self->openNext();
            },
            [self](const ZVError&) { self->told(ZVLostChanges::Held::Unknown, {}); });
    }
};

// The notices older than just after `moment`. Each read asks with a moment of its own (up to a
// second later, which only lets a newer notice or two onto the page) so that it never goes in the
// envelope of an earlier read whose answer was lost, which the school would answer with the list
// as it was then.
QString cursorAfter(qint64 moment)
{
    static qint64 serial = 0;
    return QString::number(moment + 1 + (serial++ % 1000));
}

} // namespace

QString ZVSentNotices::titleOfType(const QString& type)
{
    for (const char16_t* title : {u"通知学生", u"通知家长", u"通知同事"})
        if (ZVSendMessageViewController::kindOfTitle(QString::fromUtf16(title)).type == type)
            return QString::fromUtf16(title);
    return {};
}

void ZVSentNotices::find(const QString& notificationId, qint64 sentAt, ZVLostChanges::Told told)
{
    auto search = std::make_shared<Search>();
    search->notificationId = notificationId;
    search->earliest = sentAt;
    search->told = std::move(told);
    // The page that starts just after it has it first while it is there.
    search->readPage(cursorAfter(sentAt));
}

void ZVSentNotices::ask(const ZVLostChanges::Lost& lost, ZVLostChanges::Told told)
{
    auto search = std::make_shared<Search>();
    search->title = titleOfType(lost.keys.value(QStringLiteral("type")).toString());
    search->content = lost.keys.value(QStringLiteral("content")).toString();
    for (const QJsonValue& receiver : lost.keys.value(QStringLiteral("receivers")).toArray())
        search->receivers.insert(receiver.toObject().value(QStringLiteral("rangeId")).toString());
    search->earliest = ZVLostChanges::earliestRecordTime(lost.time);
    search->told = std::move(told);
    // From the latest moment the school's clock could have stamped it, however long ago it was:
    // the keys are the latest send's when the same notice was lost more than once.
    const qint64 latest = std::max(lost.time, lost.keys.value(QStringLiteral("time")).toString().toLongLong());
    search->readPage(cursorAfter(latest + (lost.time - search->earliest)));
}
