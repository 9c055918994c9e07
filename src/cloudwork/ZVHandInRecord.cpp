/*
 * Carries a student's hand-in through the lost-answer record kept by ZVLostChanges. Before any
 * upload, beforeSend lets ZVLostChanges decide whether an earlier send of the same draft lost its
 * answer; the outcome is to send, to report Held, or to report Unsettled. commit sends the
 * request, and when the reply is missing or unreadable it passes the kept form to settleLost.
 * settleOnShow settles a lost hand-in when a screen appears again. ask is the question all three
 * give ZVLostChanges, and tell reports every outcome on the window.
 */
#include "ZVHandInRecord.h"

#include "NotificationCenter.h"
#include "View.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCloudHomeworkTool.h"
#include "ZVCloudWorkHTTPTool.h"
#include "ZVCommonVariable.h"
#include "ZVError.h"
#include "ZVHUD.h"
#include "ZVSubmitWorkModel.h"
#include "ZVWorkDetailModel.h"
#include "ZVWorkFormat.h"

#include <QPointer>

namespace {

// Gives an empty text when no user is signed in, so the draft key then ends in an empty student
// id.
QString signedInUserId()
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    return user ? user->userId : QString();
}

// Told on the window, where the student is now: the details shown reload what the school holds.
void tell(ZVHandInRecord::Outcome outcome, const QString& refusal = QString())
{
    switch (outcome) {
    case ZVHandInRecord::Outcome::HandedIn:
    case ZVHandInRecord::Outcome::Held:
        // HandedIn and Held share the success toast and the detail reload; only the toast text
        // differs.
        ZVHUD::showSuccess(outcome == ZVHandInRecord::Outcome::HandedIn ? QStringLiteral("提交成功") : QStringLiteral("已提交"));
        platform::NotificationCenter::defaultCenter().post(QStringLiteral("RequestCloudWorkDetailData"));
        break;
    case ZVHandInRecord::Outcome::Refused:
        ZVHUD::showError(refusal.isEmpty() ? QStringLiteral("提交失败") : refusal);
        // The school refuses for what it holds, which the details shown may not show: an answer
        // it holds from a hand-in whose answer was lost, corrected since; a homework closed.
        platform::NotificationCenter::defaultCenter().post(QStringLiteral("RequestCloudWorkDetailData"));
        break;
    case ZVHandInRecord::Outcome::Unsettled:
        // Unsettled posts no reload, because nothing is known to have changed at the school.
        ZVHUD::showError(ZVError::unansweredChangeText());
        break;
    }
}

} // namespace

QString ZVHandInRecord::draft(const QString& workId, const QString& studentId)
{
    // For example, work "42" and student "7" give "handin:42/7": the same key whichever screen or
    // run builds it, so an earlier lost send of it is found.
    return QStringLiteral("handin:%1/%2").arg(workId, studentId);
}

QString ZVHandInRecord::draft(const QString& workId) { return draft(workId, signedInUserId()); }

void ZVHandInRecord::beforeSend(const QString& draft, const QJsonObject& form, ui::View* veil, const std::function<void()>& send,
                                const Done& done)
{
    QPointer<ui::View> veiled;
    // The veil shows only when a lost send exists, since only then is the school asked before
    // `send`; the QPointer lets unveil skip a view already destroyed.
    if (veil && ZVLostChanges::lostOf(draft)) {
        veiled = veil;
        ZVHUD::showMessage(QStringLiteral("正在提交"), veil);
    }
    const auto unveil = [veiled] {
        if (veiled)
            ZVHUD::hideHUDForView(veiled);
    };
    // The uploaded files are new with every upload: the local files of the form stand for them.
    ZVLostChanges::sendOnce(
        draft, form, ZVLostChanges::IfChanged::Send, {QStringLiteral("files")}, ask,
        [unveil, send] {
            unveil();
            send();
        },
        [unveil, done](const QJsonObject&) {
            unveil();
            tell(Outcome::Held);
            if (done)
                done(Outcome::Held);
        },
        {},
        [unveil, done] {
            unveil();
            tell(Outcome::Unsettled);
            if (done)
                done(Outcome::Unsettled);
        });
}

void ZVHandInRecord::commit(const QString& draft, const QJsonObject& form, const QJsonArray& files, const Done& done)
{
    QJsonObject kept = form;
    kept.insert(QStringLiteral("files"), files);
    // kept is the form plus the uploaded records, stored if the send is lost; the request drops
    // kForm. For example, {workId, content, form:[paths]} becomes the request {workId, content,
    // files:[records]}.
    QJsonObject keys = kept;
    keys.remove(QLatin1String(kForm));
    // Runs both on a failed request and on a reply that is not an answer: settleLost keeps `kept`
    // under the draft and asks the school, ending HandedIn if it holds the hand-in and Unsettled
    // otherwise.
    const auto lost = [draft, kept, done] {
        const auto ended = [done](Outcome outcome) {
            tell(outcome);
            if (done)
                done(outcome);
        };
        ZVLostChanges::settleLost(
            draft, kept, ask, [ended](const QJsonObject&) { ended(Outcome::HandedIn); }, [ended] { ended(Outcome::Unsettled); });
    };
    ZVCloudHomeworkTool::studentCommitWorkWithParam(
        ZVBaseHTTPParam::paramWithDict(keys),
        [lost, done](std::shared_ptr<ZVSubmitWorkModel> result) {
            if (!ZVLostChanges::isAnswer(result.get())) {
                lost();
                return;
            }
            // Only state 1 counts as taken; any other state of a readable answer is Refused, with
            // the school's message as the toast.
            const Outcome outcome = ZVWorkFormat::integerValue(result->state) == 1 ? Outcome::HandedIn : Outcome::Refused;
            tell(outcome, result->message);
            if (done)
                done(outcome);
        },
        [lost](const ZVError&) { lost(); });
}

void ZVHandInRecord::settleOnShow(const QString& draft)
{
    // Without a lost record nothing is asked, so showing a screen sends no request.
    if (!ZVLostChanges::lostOf(draft))
        return;
    ZVLostChanges::settle(draft, ask, [](ZVLostChanges::Held held, const QJsonObject&) {
        // Only Yes is told here; No or Unknown leave the record for the next send to settle.
        if (held == ZVLostChanges::Held::Yes)
            tell(Outcome::HandedIn);
    });
}

void ZVHandInRecord::ask(const ZVLostChanges::Lost& lost, const ZVLostChanges::Told& told)
{
    const QString content = lost.keys.value(QStringLiteral("content")).toString();
    const qint64 earliest = ZVLostChanges::earliestRecordTime(lost.time);
    const QJsonObject keys{{QStringLiteral("workId"), lost.keys.value(QStringLiteral("workId")).toString()},
                           {QStringLiteral("workType"), lost.keys.value(QStringLiteral("workType")).toString()},
                           {QStringLiteral("studentId"), signedInUserId()}};
    ZVCloudWorkHTTPTool::getWorkDetailWithParam(
        ZVBaseHTTPParam::paramWithDict(keys),
        [told, content, earliest](std::shared_ptr<ZVWorkDetailModel> result) {
            // An unreadable reply or a state other than 1 gives Unknown, not No, so the question
            // stays open.
            if (!ZVLostChanges::isAnswer(result.get()) || ZVWorkFormat::integerValue(result->state) != 1) {
                told(ZVLostChanges::Held::Unknown, {});
                return;
            }
            const auto& finish = result->finishInfo;
            bool stamped = false;
            // A finishTime that does not parse leaves stamped false, and the answer counts as No.
            const qint64 at = finish ? finish->finishTime.toLongLong(&stamped) : 0;
            // With content "abc" and earliest 1000, a finish at 1200 with "abc" is Yes; a finish
            // at 900 is an older hand-in, so No.
            if (finish && stamped && at >= earliest && finish->finishContent == content)
                told(ZVLostChanges::Held::Yes, finish->keyValues());
            else
                told(ZVLostChanges::Held::No, {});
        },
        [told](const ZVError&) { told(ZVLostChanges::Held::Unknown, {}); });
}
