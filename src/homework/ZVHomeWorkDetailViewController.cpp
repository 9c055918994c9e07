#include "ZVHomeWorkDetailViewController.h"

#include "Color.h"
#include "Screen.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCloudWorkHTTPTool.h"
#include "ZVCmtTableViewCell.h"
#include "ZVCommitFrames.h"
#include "ZVCommituser.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVCommonVariable.h"
#include "ZVHUD.h"
#include "ZVLostChanges.h"
#include "ZVMoreCommetResult.h"
#include "ZVUnansweredRequests.h"
#include "ZVWorkDetailTableViewCell.h"
#include "ZVWorkFormat.h"
#include "ZVWorkManageHTTPTool.h"
#include "NotificationCenter.h"

#include <QPointer>
#include <algorithm>

namespace {

constexpr double kOneAnswerBarHeight = 50;
constexpr double kOneAnswerTopBars = 64;

// The room under the title bar, where the table and the comment bar go.
double oneAnswerHeight() { return ui::Screen::mainScreen().size().height - kOneAnswerTopBars; }

bool oneAnswerStateIsOne(const QString& state) { return ZVWorkFormat::integerValue(state) == 1; }

QString oneAnswerOrEmpty(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

using OneAnswerSend = void (*)(const ZVBaseHTTPParam&, ZVBaseHTTPTool::Success<ZVBaseHTTPResult>, ZVBaseHTTPTool::Failure);

QString signedInUserId()
{
    const auto& user = ZVCommonVariable::sharedZVCommonVariable().user();
    return user ? user->userId : QString();
}

// Whether the answer's comments hold the one a lost send would have made: by its writer, its
// text, and a time no earlier than the send's.
void askComment(const ZVLostChanges::Lost& lost, ZVLostChanges::Told told)
{
    const QJsonObject& keys = lost.keys;
    ZVWorkManageHTTPTool::moreCommentWithParam(
        ZVBaseHTTPParam::paramWithDict({{QStringLiteral("workType"), keys.value(QStringLiteral("workType")).toString()},
                                        {QStringLiteral("answerId"), keys.value(QStringLiteral("answerId")).toString()}}),
        [keys, told, earliest = ZVLostChanges::earliestRecordTime(lost.time)](std::shared_ptr<ZVMoreCommetResult> result) {
            if (!ZVLostChanges::isAnswer(result.get()) || !oneAnswerStateIsOne(result->state)) {
                told(ZVLostChanges::Held::Unknown, {});
                return;
            }
            for (const auto& comment : std::as_const(result->moreCommentList))
                if (comment && comment->userId == keys.value(QStringLiteral("userId")).toString()
                    && comment->commentContent == keys.value(QStringLiteral("context")).toString()
                    && ZVWorkFormat::integerValue(comment->commentTime) >= earliest) {
                    told(ZVLostChanges::Held::Yes, comment->keyValues());
                    return;
                }
            told(ZVLostChanges::Held::No, {});
        },
        [told](const ZVError&) { told(ZVLostChanges::Held::Unknown, {}); });
}

} // namespace

ZVHomeWorkDetailViewController::ZVHomeWorkDetailViewController()
    : m_load([this] { post(); })
{
}

ZVHomeWorkDetailViewController::~ZVHomeWorkDetailViewController()
{
    if (m_cell)
        m_cell->setDelegate(nullptr);
    if (m_inputView)
        m_inputView->setDelegate(nullptr);
}

ui::TableView* ZVHomeWorkDetailViewController::tableView()
{
    if (!m_tableView) {
        const double W = ui::Screen::mainScreen().size().width;
        m_tableView = new ui::TableView(ui::Rect(0, 0, W, oneAnswerHeight() - kOneAnswerBarHeight), ui::TableViewStyle::Plain);
        m_tableView->setBackgroundColor(ui::colors::white());
        m_tableView->setTableFooterView(new ui::View());
        m_tableView->setDataSource(this);
        m_tableView->setDelegate(this);
    }
    return m_tableView;
}

ZVWorkDetailTableViewCell* ZVHomeWorkDetailViewController::cell()
{
    if (!m_cell) {
        m_cell = ZVWorkDetailTableViewCell::createInstance();
        m_cell->setDelegate(this);
        // The comments of the list showing stay below the header's edge.
        m_cell->setClipsToBounds(true);
    }
    return m_cell.get();
}

void ZVHomeWorkDetailViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    // The bars are opaque here: the table and the comment bar share what lies below them.
    setEdgesForExtendedLayout(0);
    view()->setBackgroundColor(ui::colors::white());
    m_inputView = new CKInputView();
    m_inputView->setDelegate(this);
    m_inputView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f2f2f2")));
    view()->addSubview(tableView());
    view()->addSubview(m_inputView);
    if (!m_commit)
        return;
    // The answer is laid out for this screen before its head is built, so that the head is as
    // tall as what it shows here (the list's layout holds its comments and folds long texts).
    m_commit->scene = ZVWorkSceneSubmission;
    m_commit->contentExpand = false;
    m_commit->frames = ZVCommitFrames::framesFromCommituser(*m_commit);
    contentView();
    layoutPageView();
    post();
}

void ZVHomeWorkDetailViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    if (m_inputView)
        m_inputView->addObserver();
}

void ZVHomeWorkDetailViewController::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    if (m_inputView)
        m_inputView->removeObserver();
    // The opener's list lays the row out for its own scene again.
    if (m_commit) {
        m_commit->contentExpand = false;
        m_commit->scene = ZVWorkSceneList;
        m_commit->frames = ZVCommitFrames::framesFromCommituser(*m_commit);
    }
}

void ZVHomeWorkDetailViewController::contentView()
{
    // This screen's layout has no comment area but keeps the praise and comment row.
    ZVWorkDetailTableViewCell* header = cell();
    header->setFrame({0, 0, ui::Screen::mainScreen().size().width, m_commit->frames->contentHeight});
    header->configWithWork(m_commit);
    header->layoutIfNeeded();
    tableView()->setTableHeaderView(header);
}

void ZVHomeWorkDetailViewController::layoutPageView()
{
    m_inputView->setFrame({0, oneAnswerHeight() - kOneAnswerBarHeight, ui::Screen::mainScreen().size().width, kOneAnswerBarHeight});
}

void ZVHomeWorkDetailViewController::relayoutCommit()
{
    m_commit->frames = ZVCommitFrames::framesFromCommituser(*m_commit);
    // The header grows and shrinks with the answer text as it unfolds and folds.
    const double height = m_commit->frames->contentHeight;
    if (!m_cell || height == m_cell->frame().height())
        return;
    m_cell->setFrame({0, 0, m_cell->frame().width(), height});
    tableView()->reloadData();
    // The page that says why the comments are missing stays under the answer.
    if (ZVReloadPageView* page = m_load.isFailedPageShown() ? m_load.page() : nullptr)
        page->setFrame({0, height, page->width(), page->height()});
}

void ZVHomeWorkDetailViewController::redrawCell()
{
    if (m_cell && m_commit)
        m_cell->configWithWork(m_commit);
}

// ---- Comments ------------------------------------------------------------------------------

void ZVHomeWorkDetailViewController::post(bool showNewComment)
{
    if (!m_commit)
        return;
    const auto param = ZVBaseHTTPParam::paramWithDict({{QStringLiteral("workType"), workTypeOrEmpty()},
                                                       {QStringLiteral("answerId"), answerIdOrEmpty()}});
    // The busy message only while no comments show: after a comment the list stays in view.
    const quint64 seq = m_load.start(m_load.hasShown() ? nullptr : view());
    QPointer<ZVHomeWorkDetailViewController> self(this);
    // Comments never loaded say why under the answer, which stays in view. So do comments read
    // again after one was taken: the rows shown lack it, and an answer that looks as if it had
    // fewer comments than the school holds invites a second one. Their page alone says so: the
    // toast is the comment's own 操作成功!, which a failure's would take for a failed comment.
    const auto failed = [self, showNewComment](const QString& reason) {
        if (!showNewComment)
            ZVHUD::showError(reason, self->view());
        if (showNewComment && self->m_load.hasShown()) {
            self->m_load.forgetShown();
            self->m_comments.clear();
            self->tableView()->reloadData();
        }
        if (!self->m_load.hasShown())
            self->m_load.failed(reason, self->tableView(), self->m_cell ? self->m_cell->frame().height() : 0);
    };
    ZVWorkManageHTTPTool::moreCommentWithParam(
        param,
        [self, seq, showNewComment, failed](std::shared_ptr<ZVMoreCommetResult> result) {
            if (!self || !self->m_load.answered(seq))
                return;
            if (!oneAnswerStateIsOne(result->state)) {
                if (!self->m_load.hasShown() || showNewComment)
                    failed(ZVContentLoad::refusal(result->message));
                return;
            }
            self->m_load.shown();
            const QList<std::shared_ptr<ZVComment>> before = self->m_comments;
            self->m_comments = result->moreCommentList;
            for (const auto& comment : std::as_const(self->m_comments))
                if (comment)
                    comment->calculateFrame();
            self->tableView()->reloadData();
            if (showNewComment)
                self->scrollToNewComment(before);
        },
        [self, seq, showNewComment, failed](const ZVError&) {
            if (self && self->m_load.answered(seq) && (!self->m_load.hasShown() || showNewComment))
                failed(QStringLiteral("网络异常"));
        });
}

ui::TableViewCell* ZVHomeWorkDetailViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    auto* row = static_cast<ZVCmtTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVCmtTableViewCell::kReuseIdentifier)));
    if (!row) {
        row = new ZVCmtTableViewCell();
        // The grey on the row itself: its content view lies over the whole row, and painted
        // grey it would hide the line between two comments.
        row->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    }
    if (indexPath.row >= 0 && indexPath.row < m_comments.size() && m_comments[indexPath.row])
        row->configWithComment(m_comments[indexPath.row]);
    return row;
}

double ZVHomeWorkDetailViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_comments.size() || !m_comments[indexPath.row])
        return 0;
    return m_comments[indexPath.row]->frame.second;
}

void ZVHomeWorkDetailViewController::willSendContent(CKInputView*, const QString& content)
{
    if (!m_commit)
        return;
    QJsonObject keys;
    const int role = ZVCommonMethod::currentRole();
    if (role == 1 || role == 2)
        keys.insert(QStringLiteral("userType"), role);
    if (!m_commit->answerId.isEmpty())
        keys.insert(QStringLiteral("answerId"), m_commit->answerId);
    if (!m_commit->workType.isEmpty())
        keys.insert(QStringLiteral("workType"), m_commit->workType);
    keys.insert(QStringLiteral("context"), content);
    ZVHUD::showMessage(QStringLiteral("加载中..."), view());
    QPointer<ZVHomeWorkDetailViewController> self(this);
    // A comment on this answer whose answer was lost, from this opening of the screen or an
    // earlier one, is looked for first: what is typed now goes only if that one did not. A text
    // changed since is a comment of its own: with the lost one at the school, it is not sent, and
    // stays in the box until the teacher sends it knowingly.
    const QString draft = QStringLiteral("comment:") + answerIdOrEmpty();
    QJsonObject asked = keys;
    asked.insert(QStringLiteral("userId"), signedInUserId());
    ZVLostChanges::sendOnce(
        draft, asked, ZVLostChanges::IfChanged::Keep, {}, &askComment,
        [self, draft, keys, sent = m_commentSent] {
            ZVCloudWorkHTTPTool::makeCloudCommentWithParam(
                ZVBaseHTTPParam::paramWithDict(keys),
                [self, draft, keys, sent](std::shared_ptr<ZVBaseHTTPResult> result) {
                    if (!ZVLostChanges::isAnswer(result.get())) {
                        commentLost(self, draft, keys, sent);
                        return;
                    }
                    if (!oneAnswerStateIsOne(result->state)) {
                        // Told on the window, where the user is even if this screen has gone.
                        if (self)
                            ZVHUD::hideHUDForView(self->view());
                        ZVHUD::showError(QStringLiteral("操作失败!"));
                        return;
                    }
                    commented(self, sent);
                },
                [self, draft, keys, sent](const ZVError&) { commentLost(self, draft, keys, sent); });
        },
        [self, sent = m_commentSent](const QJsonObject&) { commented(self, sent); },
        [self, sent = m_commentSent](const QJsonObject&) { commentKept(self, sent); },
        [self] {
            if (self)
                ZVHUD::hideHUDForView(self->view());
            ZVHUD::showError(ZVError::unansweredChangeText());
        });
}

void ZVHomeWorkDetailViewController::commentKept(const QPointer<ZVHomeWorkDetailViewController>& self, const std::function<void()>& sent)
{
    // The lost comment is the school's, and the answer's lists learn of it as of any comment; the
    // text typed since was not sent and stays in the box, the list showing the one that was.
    if (sent)
        sent();
    if (self)
        ZVHUD::hideHUDForView(self->view());
    ZVHUD::showError(QString::fromUtf16(kKeptText));
    answerChanged();
    if (self)
        self->post(true);
}

void ZVHomeWorkDetailViewController::commentLost(const QPointer<ZVHomeWorkDetailViewController>& self, const QString& draft,
                                                 QJsonObject keys, const std::function<void()>& sent)
{
    // Neither taken nor refused until the answer's comments have been read; what was typed stays.
    keys.insert(QStringLiteral("userId"), signedInUserId());
    ZVLostChanges::settleLost(
        draft, keys, &askComment, [self, sent](const QJsonObject&) { commented(self, sent); },
        [self] {
            if (self)
                ZVHUD::hideHUDForView(self->view());
            ZVHUD::showError(ZVError::unansweredChangeText());
        });
}

void ZVHomeWorkDetailViewController::commented(const QPointer<ZVHomeWorkDetailViewController>& self, const std::function<void()>& sent)
{
    if (sent)
        sent();
    // Told on the window, where the user is even if this screen has gone.
    if (self)
        ZVHUD::hideHUDForView(self->view());
    ZVHUD::showSuccess(QStringLiteral("操作成功!"));
    answerChanged();
    if (!self)
        return;
    self->m_inputView->setFirstResponder(false);
    self->m_inputView->reset();
    self->post(true);
}

void ZVHomeWorkDetailViewController::scrollToNewComment(const QList<std::shared_ptr<ZVComment>>& before)
{
    // The comment just sent is the first row the earlier list did not hold (the server lists
    // them oldest first, so it is usually the last); the list moves only as far as shows it.
    const auto same = [](const ZVComment& a, const ZVComment& b) {
        return a.userId == b.userId && a.commentTime == b.commentTime && a.commentContent == b.commentContent;
    };
    qsizetype row = m_comments.size() - 1;
    for (qsizetype i = 0; i < m_comments.size(); ++i) {
        const auto& comment = m_comments[i];
        if (comment && std::none_of(before.begin(), before.end(), [&](const auto& old) { return old && same(*old, *comment); })) {
            row = i;
            break;
        }
    }
    if (row >= 0)
        tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(int(row), 0), ui::TableViewScrollPosition::None, true);
}

// ---- The answer's row ----------------------------------------------------------------------

void ZVHomeWorkDetailViewController::handleEvent(ZVWorkDetailTableViewCell*, qint64 event, qint64)
{
    if (!m_commit)
        return;
    switch (event) {
    case ZVWorkDetailEventScoreOpen:
        m_commit->scoreExpand = true;
        break;
    case ZVWorkDetailEventScoreClose:
        m_commit->scoreExpand = false;
        break;
    case ZVWorkDetailEventUnfold:
    case ZVWorkDetailEventFold:
        m_commit->contentExpand = event == ZVWorkDetailEventUnfold;
        relayoutCommit();
        redrawCell();
        break;
    case ZVWorkDetailEventPraise:
        if (ZVWorkFormat::integerValue(m_commit->praiseStatus) != 0)
            unencourage();
        else
            encourage();
        break;
    default:
        // The recording does not play here, and the comment bar is already on this screen.
        break;
    }
}

void ZVHomeWorkDetailViewController::didSelectScoreAtRow(ZVWorkDetailTableViewCell*, qint64, qint64 scoreIndex)
{
    if (!m_commit || scoreIndex < 0 || scoreIndex > 3)
        return;
    m_commit->scoreExpand = false;
    makeScoreWithIndex(scoreIndex, QString::number(scoreIndex + 1));
}

void ZVHomeWorkDetailViewController::makeScoreWithIndex(qint64, const QString& score)
{
    if (!m_commit)
        return;
    // The grade shows at once and stays a code, as everything that reads it expects; a refusal
    // puts back the grade that was there, unless a later grade has replaced this one meanwhile.
    const auto commit = m_commit;
    const QString previous = commit->score;
    commit->score = score;
    redrawCell();
    QPointer<ZVHomeWorkDetailViewController> self(this);
    const auto refused = [self, commit, previous, score](const QString& text) {
        if (commit->score == score)
            commit->score = previous;
        ZVHUD::showError(text);
        if (self)
            self->redrawCell();
    };
    ZVWorkManageHTTPTool::makeScoreWithParam(
        ZVBaseHTTPParam::paramWithDict({{QStringLiteral("answerId"), answerIdOrEmpty()}, {QStringLiteral("score"), score}}),
        [self, commit, score, refused](std::shared_ptr<ZVBaseHTTPResult> result) {
            if (!ZVLostChanges::isAnswer(result.get())) {
                lostScore(self, refused, score);
                return;
            }
            if (!oneAnswerStateIsOne(result->state)) {
                refused(QStringLiteral("操作失败!"));
                return;
            }
            ZVHUD::showSuccess(QStringLiteral("操作成功!"));
            answerChanged();
            if (self)
                self->redrawCell();
        },
        [self, refused, score](const ZVError&) { lostScore(self, refused, score); });
}

void ZVHomeWorkDetailViewController::settleAnswer(std::function<bool(const ZVCommituser& held)> holds, std::function<void()> notRead)
{
    if (!m_answerReader) {
        notRead();
        return;
    }
    const auto commit = m_commit;
    QPointer<ZVHomeWorkDetailViewController> self(this);
    // Asked right after the answer went missing: the envelope it went in is the last unanswered.
    m_answerReader([self, commit, holds = std::move(holds), notRead = std::move(notRead),
                    request = ZVUnansweredRequests::lastUnanswered()](const std::shared_ptr<ZVCommituser>& held) {
        if (!held) {
            notRead();
            return;
        }
        commit->score = held->score;
        commit->praiseStatus = held->praiseStatus;
        commit->praiseCount = held->praiseCount;
        if (holds(*held)) {
            // A grade or praise changed back and set again later must not go in this envelope,
            // which the school would answer as the first and leave the change undone.
            ZVUnansweredRequests::settled(request);
            ZVHUD::showSuccess(QStringLiteral("操作成功!"));
            answerChanged();
        } else {
            ZVHUD::showError(ZVError::unansweredChangeText());
        }
        if (self)
            self->redrawCell();
    });
}

void ZVHomeWorkDetailViewController::encourage() { setPraise(true); }

void ZVHomeWorkDetailViewController::unencourage() { setPraise(false); }

void ZVHomeWorkDetailViewController::setPraise(bool praise)
{
    if (!m_commit)
        return;
    if (m_praiseSender) {
        QPointer<ZVHomeWorkDetailViewController> self(this);
        m_praiseSender(praise, [self] {
            if (self)
                self->redrawCell();
        });
        return;
    }
    QJsonObject keys{{QStringLiteral("answerId"), answerIdOrEmpty()}, {QStringLiteral("workType"), workTypeOrEmpty()}};
    OneAnswerSend send = nullptr;
    if (ZVCommonMethod::currentRole() == 2) {
        keys.insert(QStringLiteral("userType"), 1);
        send = praise ? &ZVCloudWorkHTTPTool::encourageWithParam : &ZVCloudWorkHTTPTool::unencourageWithParam;
    } else {
        if (praise)
            keys.insert(QStringLiteral("userType"), 2);
        send = praise ? &ZVWorkManageHTTPTool::encourageWithParam : &ZVWorkManageHTTPTool::unencourageWithParam;
    }
    const auto commit = m_commit;
    QPointer<ZVHomeWorkDetailViewController> self(this);
    send(
        ZVBaseHTTPParam::paramWithDict(keys),
        [self, commit, praise](std::shared_ptr<ZVBaseHTTPResult> result) {
            if (!ZVLostChanges::isAnswer(result.get())) {
                lostPraise(self, praise);
                return;
            }
            const bool ok = oneAnswerStateIsOne(result->state);
            if (ok)
                setPraised(*commit, praise);
            // Told on the window, where the user is even if this screen has gone.
            if (!ok) {
                ZVHUD::showError(QStringLiteral("操作失败!"));
                return;
            }
            ZVHUD::showSuccess(QStringLiteral("操作成功!"));
            answerChanged();
            if (self)
                self->redrawCell();
        },
        [self, praise](const ZVError&) { lostPraise(self, praise); });
}

void ZVHomeWorkDetailViewController::setPraised(ZVCommituser& answer, bool praised)
{
    if ((ZVWorkFormat::integerValue(answer.praiseStatus) != 0) == praised)
        return;
    answer.praiseStatus = praised ? QStringLiteral("1") : QStringLiteral("0");
    answer.increasePraiseCount(praised);
}

void ZVHomeWorkDetailViewController::lostScore(const QPointer<ZVHomeWorkDetailViewController>& self, const std::function<void(const QString&)>& refused,
                                               const QString& score)
{
    if (!self) {
        refused(ZVError::unansweredChangeText());
        return;
    }
    self->settleAnswer([score](const ZVCommituser& held) { return held.score == score; },
                       [refused] { refused(ZVError::unansweredChangeText()); });
}

void ZVHomeWorkDetailViewController::lostPraise(const QPointer<ZVHomeWorkDetailViewController>& self, bool praise)
{
    const auto notRead = [] { ZVHUD::showError(ZVError::unansweredChangeText()); };
    if (!self) {
        notRead();
        return;
    }
    self->settleAnswer([praise](const ZVCommituser& held) { return (ZVWorkFormat::integerValue(held.praiseStatus) != 0) == praise; }, notRead);
}

void ZVHomeWorkDetailViewController::answerChanged()
{
    platform::NotificationCenter::defaultCenter().post(QLatin1String(kAnswerDidChange));
}

QString ZVHomeWorkDetailViewController::answerIdOrEmpty() const
{
    return m_commit ? oneAnswerOrEmpty(m_commit->answerId) : QStringLiteral("");
}

QString ZVHomeWorkDetailViewController::workTypeOrEmpty() const
{
    return m_commit ? oneAnswerOrEmpty(m_commit->workType) : QStringLiteral("");
}
