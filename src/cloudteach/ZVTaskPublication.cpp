/*
 * Settles task publications whose answer was lost by reading the signed-in teacher's task list and
 * matching its cards against the keys kept for the lost send. keysOf builds those keys from the
 * record sent. ask starts askPage at the newest page, and askPage walks back page by page until it
 * finds the task, passes the send's earliest record time or runs out of pages. settleLost hands
 * ask to ZVLostChanges and posts kLostUnsettled when no answer could be had. A process-wide set
 * marks drafts still waiting for an answer, and lostOfTeacher leaves those out; the remaining
 * functions build the texts shown to the teacher.
 */
#include "ZVTaskPublication.h"

#include "ZVBaseHTTPParam.h"
#include "NotificationCenter.h"
#include "ZVCloudTeachRequestHTTPTool.h"
#include "ZVCommonVariable.h"
#include "ZVHUD.h"
#include "ZVUserModel.h"
#include "ZVWork.h"
#include "ZVWorkListResult.h"

#include <QJsonArray>
#include <QSet>
#include <QStringList>
#include <algorithm>

namespace {

// Every draft key of the signed-in teacher starts with this, so draftsStartingWith finds them all;
// with no user the id part is empty.
QString teacherPrefix()
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    return QStringLiteral("publish:") + (user ? user->userId : QString()) + u':';
}

// Pages read before giving up on finding the task: tasks timed for later come first, and a
// teacher rarely has more than a few of them waiting.
constexpr int kPagesAsked = 5;

// Puts an id list in a fixed form so two lists with the same ids compare equal as strings: empties
// are removed, the rest sorted, then duplicates dropped, so {"b", "", "a", "b"} gives "a,b".
QString sortedIds(QStringList ids)
{
    ids.removeAll(QString());
    ids.sort();
    ids.removeDuplicates();
    return ids.join(u',');
}

QString classIdsOfWork(const ZVWork& work)
{
    QStringList ids;
    for (const auto& c : work.classes)
        if (c)
            ids.append(c->classId);
    return sortedIds(ids);
}

// Compares a card with keys built by keysOf. An empty lessonName key matches any lesson, and the
// classes are compared as sorted id strings on both sides.
bool isTheLost(ZVWork& work, const QJsonObject& keys)
{
    const auto key = [&keys](const char* name) { return keys.value(QLatin1String(name)).toString(); };
    return work.taskType() == key("taskType") && (key("lessonName").isEmpty() || work.lessonName() == key("lessonName"))
           && work.content() == key("content") && work.englishWords == key("englishWords")
           && classIdsOfWork(work) == key("classes") && work.taskCount.toInt() == keys.value(QStringLiteral("taskCount")).toInt()
           && work.hasAudio() == keys.value(QStringLiteral("audio")).toBool();
}

// timeline is the publishTime of the previous page's last card, or "0" for the newest page. A
// match gives Yes with the card. A card older than the earliest record time gives No, since the
// list is newest first and every later card is older still.
void askPage(const QString& timeline, int pagesLeft, const ZVLostChanges::Lost& lost, ZVLostChanges::Told told)
{
    const qint64 earliest = ZVLostChanges::earliestRecordTime(lost.time);
    ZVCloudTeachRequestHTTPTool::getCloudTeachWithParam(
        ZVBaseHTTPParam::paramWithDict({{QStringLiteral("timeline"), timeline}}),
        [lost, told, pagesLeft, earliest](std::shared_ptr<ZVWorkListResult> result) {
            // A result that fails either check leaves the list unread, so the outcome is Unknown,
            // not No.
            if (!ZVLostChanges::isAnswer(result.get()) || !result->isSuccess()) {
                told(ZVLostChanges::Held::Unknown, {});
                return;
            }
            QString last;
            for (const auto& work : std::as_const(result->taskItems)) {
                if (!work)
                    continue;
                last = work->publishTime;
                if (work->publishTime.toLongLong() < earliest) {
                    told(ZVLostChanges::Held::No, {});  // older than the send: the rest are older still
                    return;
                }
                if (isTheLost(*work, lost.keys)) {
                    told(ZVLostChanges::Held::Yes, work->keyValues());
                    return;
                }
            }
            // An empty page means the list ended without the task, so No. A page with no time to
            // go on from, or the last page allowed, leaves it Unknown. Otherwise the next page is
            // asked with one page fewer, so at most kPagesAsked requests are made.
            if (result->taskItems.isEmpty() || last.isEmpty() || pagesLeft <= 1) {
                told(result->taskItems.isEmpty() ? ZVLostChanges::Held::No : ZVLostChanges::Held::Unknown, {});
                return;
            }
            askPage(last, pagesLeft - 1, lost, told);
        },
        [told](const ZVError&) { told(ZVLostChanges::Held::Unknown, {}); });
}

} // namespace

QString ZVTaskPublication::draftOf(const QString& unitId, const QString& taskType)
{
    return teacherPrefix() + unitId + u':' + taskType;
}

QStringList ZVTaskPublication::classIdsOf(const QJsonArray& classes)
{
    QStringList ids;
    for (const QJsonValue& c : classes)
        ids.append(c.isObject() ? c.toObject().value(QStringLiteral("classId")).toString() : c.toString());
    return sortedIds(ids).split(u',', Qt::SkipEmptyParts);
}

void ZVTaskPublication::settleLost(const QString& draft, const QJsonObject& keys, std::function<void(const QJsonObject& task)> made,
                                   std::function<void()> unsettled)
{
    // Wrapping unsettled posts the notification after the caller's own handling, and also when no
    // handler was given.
    ZVLostChanges::settleLost(draft, keys, &ZVTaskPublication::ask, std::move(made), [unsettled = std::move(unsettled)] {
        if (unsettled)
            unsettled();
        platform::NotificationCenter::defaultCenter().post(QLatin1String(kLostUnsettled));
    });
}

namespace {
// A function-local static, built on first use and shared by every caller in the process; nothing
// stores it across a restart.
QSet<QString>& draftsOnTheirWay()
{
    static QSet<QString> drafts;
    return drafts;
}
} // namespace

bool ZVTaskPublication::onItsWay(const QString& draft) { return draftsOnTheirWay().contains(draft); }

void ZVTaskPublication::setOnItsWay(const QString& draft, bool onItsWay)
{
    if (onItsWay)
        draftsOnTheirWay().insert(draft);
    else
        draftsOnTheirWay().remove(draft);
}

QString ZVTaskPublication::onItsWayText() { return QStringLiteral("上次发布的任务还在等待学校回应，请稍后再试"); }

QList<std::pair<QString, ZVLostChanges::Lost>> ZVTaskPublication::lostOfTeacher()
{
    QList<std::pair<QString, ZVLostChanges::Lost>> lost;
    // Sends still on their way are skipped, since their answer may yet come.
    for (const QString& draft : ZVLostChanges::draftsStartingWith(teacherPrefix()))
        if (const std::optional<ZVLostChanges::Lost> send = ZVLostChanges::lostOf(draft); send && !onItsWay(draft))
            lost.append({draft, *send});
    return lost;
}

QJsonObject ZVTaskPublication::keysOf(const QJsonObject& sent, const QString& lessonName)
{
    // taskCount counts distinct item ids, so "a,b,a," gives 2; audio records only whether an
    // audioContent field was sent.
    QStringList items = sent.value(QStringLiteral("taskItemIds")).toString().split(u',', Qt::SkipEmptyParts);
    items.removeDuplicates();
    return {{QStringLiteral("taskType"), sent.value(QStringLiteral("taskType")).toString()},
            {QStringLiteral("lessonName"), lessonName},
            {QStringLiteral("content"), sent.value(QStringLiteral("content")).toString()},
            {QStringLiteral("englishWords"), sent.value(QStringLiteral("englishWords")).toString()},
            {QStringLiteral("classes"), classIdsOf(sent.value(QStringLiteral("classes")).toArray()).join(u',')},
            {QStringLiteral("taskCount"), int(items.size())},
            {QStringLiteral("audio"), sent.contains(QStringLiteral("audioContent"))}};
}

void ZVTaskPublication::ask(const ZVLostChanges::Lost& lost, ZVLostChanges::Told told)
{
    // Starts at timeline "0", the newest page, with kPagesAsked pages allowed.
    askPage(QStringLiteral("0"), kPagesAsked, lost, std::move(told));
}

namespace {

// The deadline of a task in brackets, as a note after what is said of it: none for courseware and
// blackboard tasks, which the composer gives none.
QString deadlineNote(const QJsonObject& task)
{
    const auto work = ZVModel::objectWithKeyValues<ZVWork>(task);
    return !work || work->hasShortDetail() || work->endTime.isEmpty() ? QString()
                                                                        : QStringLiteral("（") + work->formatEndTime() + QStringLiteral("）");
}

// The lost publications a read of the list has been told of, by draft and time of the lost send.
QSet<QString>& toldListed()
{
    // Keyed as draft@time by tellListed, so a later lost send of the same draft, which has another
    // time, is told again.
    static QSet<QString> told;
    return told;
}

} // namespace

QString ZVTaskPublication::publishedText(const QJsonObject& task)
{
    const auto work = ZVModel::objectWithKeyValues<ZVWork>(task);
    if (!work || work->hasShortDetail() || work->endTime.isEmpty())
        return QStringLiteral("发布成功");
    return QStringLiteral("发布成功，") + work->formatEndTime();
}

QString ZVTaskPublication::publishedEarlierText(const QJsonObject& task) { return QStringLiteral("上次发布的任务") + publishedText(task); }

QString ZVTaskPublication::keptText(const QJsonObject& task)
{
    return QStringLiteral("学校已收到上次发布的任务") + deadlineNote(task) + QStringLiteral("，这次的修改未发送");
}

// There are three cases. A different task names the held classes and says this change was not
// sent. The same task with no class left gives the held note alone. The same task with classes
// left names them as the ones the next publication goes to.
QString ZVTaskPublication::heldForClassesText(const Earlier& earlier, bool same, const QStringList& rest)
{
    const auto work = ZVModel::objectWithKeyValues<ZVWork>(earlier.task);
    const QString held = QStringLiteral("学校已收到上次发布给") + (work ? work->classNames().join(u'、') : QString())
                         + QStringLiteral("的任务") + deadlineNote(earlier.task);
    if (!same)
        return held + QStringLiteral("，这次的修改未发送");
    if (rest.isEmpty())
        return held;
    return held + QStringLiteral("，这次未发送；再次发布将只发给") + rest.join(u'、');
}

ZVTaskPublication::Earlier ZVTaskPublication::earlier(const QJsonObject& lostKeys, const QJsonObject& task)
{
    // The lost keys are copied and their classes split off, so Earlier.classes holds the class ids
    // and Earlier.keys holds everything else.
    QJsonObject keys = lostKeys;
    keys.remove(QStringLiteral("classes"));
    return {task, lostKeys.value(QStringLiteral("classes")).toString().split(u',', Qt::SkipEmptyParts), keys};
}

bool ZVTaskPublication::sameTask(const Earlier& earlier, const QJsonObject& keys)
{
    return ZVLostChanges::sameKeys(earlier.keys, keys, {QStringLiteral("classes")});
}

void ZVTaskPublication::tellListed(const QList<std::shared_ptr<ZVWork>>& works)
{
    for (const auto& [draft, lost] : lostOfTeacher()) {
        const QString id = draft + u'@' + QString::number(lost.time);
        if (toldListed().contains(id))
            continue;
        const qint64 earliest = ZVLostChanges::earliestRecordTime(lost.time);
        for (const auto& work : works) {
            // Cards published before the send's earliest record time cannot be its task. The first
            // match marks the id as told and ends the scan for that send, but the lost send itself
            // stays kept.
            if (work && work->publishTime.toLongLong() >= earliest && isTheLost(*work, lost.keys)) {
                toldListed().insert(id);
                ZVHUD::showSuccess(publishedEarlierText(work->keyValues()));
                break;
            }
        }
    }
}
