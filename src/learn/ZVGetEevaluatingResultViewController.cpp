#include "ZVGetEevaluatingResultViewController.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "Screen.h"
#include "ZVBaseHTTPParam.h"
#include "ZVChallengeRecordModel.h"
#include "ZVChallengeRecordRecordsArrModel.h"
#include "ZVChallengeRecordViewController.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVHUD.h"
#include "ZVImproveCourseViewController.h"
#include "ZVImproveItemViewController.h"
#include "ZVImprovePage.h"
#include "ZVImproveScoreTool.h"
#include "ZVLostChanges.h"
#include "ZVMAgicRecordModel.h"
#include "ZVMAgicRecordModelRecArr.h"
#include "ZVPendingViewController.h"
#include "ZVScreenRegistry.h"
#include "ZVSubmitHomeWorkViewController.h"
#include "ZVUnansweredRequests.h"
#include "ZVWorkDetailViewController.h"
#include "ZVWorkFormat.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {

ui::Button* resultButton(const ui::Rect& frame, const char* colour)
{
    auto* b = new ui::Button(frame, ui::Button::Type::Custom);
    b->setBackgroundColor(ZVColorFromHexString(QLatin1String(colour)));
    b->setCornerRadius(5);
    b->setTitleColor(ui::colors::white());
    b->titleLabel()->setFont(ui::Font::systemFont(16));
    return b;
}

// Whether the school holds the attempt of a lost record: its records of the homework or the
// question bank, where an attempt is the one with its begin and end to the millisecond, the
// phone's own times sent with it (the records carry no time the school stamped).
void askChallengeRecords(const ZVLostChanges::Lost& lost, const ZVLostChanges::Told& told)
{
    const QString workId = lost.keys.value(QStringLiteral("workId")).toString();
    const bool homework = !workId.isEmpty();
    const ZVBaseHTTPParam param =
        ZVImprovePage::signedParam({{QStringLiteral("workId"), workId},
                                    {QStringLiteral("bankId"), homework ? QString() : lost.keys.value(QStringLiteral("bankId")).toString()},
                                    {QStringLiteral("type"), homework ? QStringLiteral("1") : QStringLiteral("2")}});
    const QString begin = lost.keys.value(QStringLiteral("beginTime")).toString();
    const QString end = lost.keys.value(QStringLiteral("endTime")).toString();
    ZVImproveScoreTool::challengeRecordWithParam(
        param,
        [told, begin, end](std::shared_ptr<ZVChallengeRecordModel> result) {
            if (!ZVLostChanges::isAnswer(result.get()) || ZVWorkFormat::integerValue(result->state) != 1) {
                told(ZVLostChanges::Held::Unknown, {});
                return;
            }
            for (const auto& r : std::as_const(result->records))
                if (r && r->beginTime == begin && r->endTime == end) {
                    told(ZVLostChanges::Held::Yes, r->keyValues());
                    return;
                }
            told(ZVLostChanges::Held::No, {});
        },
        [told](const ZVError&) { told(ZVLostChanges::Held::Unknown, {}); });
}

} // namespace

ZVGetEevaluatingResultViewController::ZVGetEevaluatingResultViewController() = default;
ZVGetEevaluatingResultViewController::~ZVGetEevaluatingResultViewController() = default;

void ZVGetEevaluatingResultViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    setTitle(QStringLiteral("评测结果"));
    view()->setBackgroundColor(ui::colors::white());
    const double W = ui::Screen::mainScreen().size().width;

    m_avatarImageView = new ui::ImageView(ui::Rect((W - 160) / 2, 30, 160, 150));
    m_avatarImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_avatarImageView->setClipsToBounds(true);
    view()->addSubview(m_avatarImageView);
    m_detailLabel = new ui::Label(ui::Rect(30, 200, W - 60, 50));
    m_detailLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#666666")));
    m_detailLabel->setCornerRadius(5);
    m_detailLabel->setBorderWidth(0.5);
    m_detailLabel->setBorderColor(ZVColorFromHexString(QStringLiteral("#cccccc")));
    m_detailLabel->setTextAlignment(ui::TextAlignment::Center);
    m_detailLabel->setNumberOfLines(0);
    view()->addSubview(m_detailLabel);
    const double buttonWidth = (W - 75) / 2;
    m_againChallengeButton = resultButton(ui::Rect(30, 280, buttonWidth, 40), "#238727");
    m_submitButton = resultButton(ui::Rect(45 + buttonWidth, 280, buttonWidth, 40), "#03a9f4");
    view()->addSubview(m_againChallengeButton);
    view()->addSubview(m_submitButton);
    // Between the text and the buttons, only while the record's state is unknown.
    m_settleButton = new ui::Button(ui::Rect(30, 250, W - 60, 30), ui::Button::Type::Custom);
    m_settleButton->setTitle(QStringLiteral("点击重试"));
    m_settleButton->setTitleColor(ZVColorFromHexString(QStringLiteral("#03a9f4")));
    m_settleButton->titleLabel()->setFont(ui::Font::systemFont(15));
    m_settleButton->setHidden(true);
    m_settleButton->addTarget([this] { record(); }, ui::ControlEvent::TouchUpInside, this);
    view()->addSubview(m_settleButton);

    post();
    navigationItem()->setLeftBarButtonItem(
        new ui::BarButtonItem(ui::Image::named(QStringLiteral("navigationbar_back")), ui::BarButtonItem::Style::Done, [this] { leftClick(); }));

    if (m_workId.isEmpty()) {
        m_againChallengeButton->setTitle(QStringLiteral("挑战纪录"));
        m_againChallengeButton->addTarget([this] { recordClick(); }, ui::ControlEvent::TouchUpInside, this);
        m_submitButton->setTitle(QStringLiteral("再次挑战"));
        m_submitButton->addTarget([this] { againClick(); }, ui::ControlEvent::TouchUpInside, this);
    } else {
        m_againChallengeButton->setTitle(QStringLiteral("再次挑战"));
        m_againChallengeButton->addTarget([this] { againClick(); }, ui::ControlEvent::TouchUpInside, this);
        m_submitButton->setTitle(QStringLiteral("提交作业"));
        m_submitButton->addTarget([this] { submitClick(); }, ui::ControlEvent::TouchUpInside, this);
    }
}

void ZVGetEevaluatingResultViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    // Back on the page while the record's fate is unknown: the school is asked again (nothing is
    // sent), and the attempt it holds shows.
    if (!m_lost || m_posting)
        return;
    m_posting = true;
    QPointer<ZVGetEevaluatingResultViewController> self(this);
    ZVLostChanges::settle(draft(), askChallengeRecords, [self](ZVLostChanges::Held held, const QJsonObject& found) {
        if (!self)
            return;
        self->m_posting = false;
        if (held == ZVLostChanges::Held::Yes)
            self->showHeld(found);
    });
}

void ZVGetEevaluatingResultViewController::post()
{
    // Sent through record(): an attempt whose earlier answer was lost is asked for first.
    record();
}

QString ZVGetEevaluatingResultViewController::draft() const
{
    // The attempt, by its own begin and end: whichever opening of its result sends its record.
    return QStringLiteral("challenge:%1/%2:%3-%4").arg(m_workId, m_bankId, m_beganTime, m_endTime);
}

QJsonObject ZVGetEevaluatingResultViewController::attemptKeys()
{
    m_unitId = ZVImprovePage::present(m_unitId);
    m_workId = ZVImprovePage::present(m_workId);
    m_bankId = ZVImprovePage::present(m_bankId);
    m_orderNum = ZVImprovePage::present(m_orderNum);
    return {{QStringLiteral("unitId"), m_unitId},       {QStringLiteral("workId"), m_workId},
            {QStringLiteral("bankId"), m_bankId},       {QStringLiteral("orderNum"), m_orderNum},
            {QStringLiteral("beginTime"), m_beganTime}, {QStringLiteral("endTime"), m_endTime},
            {QStringLiteral("answerInfo"), m_answerInfo}};
}

void ZVGetEevaluatingResultViewController::record()
{
    if (m_posting)
        return;
    const QJsonObject keys = attemptKeys();
    m_askedForId = false;
    m_posting = true;
    QPointer<ZVGetEevaluatingResultViewController> self(this);
    const QString attempt = draft();
    ZVLostChanges::sendOnce(
        attempt, askChallengeRecords, [self, attempt, keys] { sendRecord(self, attempt, keys); },
        [self](const QJsonObject& held) {
            if (!self)
                return;
            self->m_posting = false;
            self->showHeld(held);
        },
        [self] {
            ZVHUD::showError(ZVError::unansweredChangeText());
            if (!self)
                return;
            self->m_posting = false;
            self->m_handInWaiting = false;
            self->showUnknown();
        });
}

void ZVGetEevaluatingResultViewController::sendRecord(QPointer<ZVGetEevaluatingResultViewController> self, const QString& attempt,
                                                      const QJsonObject& keys)
{
    ZVImproveScoreTool::getRecordWithParam(
        ZVImprovePage::signedParam(keys),
        // The student may have left the result before the school answered: an attempt it did
        // not record is told on the window all the same; only the result's own page waits.
        [self, attempt, keys](std::shared_ptr<ZVMAgicRecordModel> result) {
            if (!ZVLostChanges::isAnswer(result.get())) {
                recordLost(self, attempt, keys);
                return;
            }
            const bool recorded = ZVWorkFormat::integerValue(result->state) == 1 && result->recordInfo;
            if (!recorded)
                ZVHUD::showError(QStringLiteral("获取失败"));
            if (!self)
                return;
            self->m_posting = false;
            if (recorded) {
                self->m_lost = false;
                self->m_settleButton->setHidden(true);
                self->m_model = result->recordInfo;
                self->drawView();
                if (self->m_handInWaiting)
                    self->openHandIn();
            } else {
                self->m_handInWaiting = false;
                // Refused, the attempt is not held; the retry button would only be refused again.
                if (self->m_lost) {
                    self->m_lost = false;
                    self->m_settleButton->setHidden(true);
                    self->setDetail(QString());
                }
            }
        },
        [self, attempt, keys](const ZVError&) { recordLost(self, attempt, keys); });
}

void ZVGetEevaluatingResultViewController::recordLost(QPointer<ZVGetEevaluatingResultViewController> self, const QString& attempt,
                                                      const QJsonObject& keys)
{
    // The challenge id is only in the school's answer to this very envelope (no list gives it):
    // the envelope stays to be sent again for it once the records show the attempt held.
    ZVLostChanges::lost(attempt, keys, ZVLostChanges::Envelope::KeptForItsAnswer);
    if (self) {
        self->showUnknown();
        // Still asking: the record is not told missing until the school has been asked.
        self->m_posting = true;
    }
    ZVLostChanges::settle(attempt, askChallengeRecords, [self](ZVLostChanges::Held held, const QJsonObject& found) {
        if (held != ZVLostChanges::Held::Yes)
            ZVHUD::showError(ZVError::unansweredChangeText());
        if (!self)
            return;
        self->m_posting = false;
        if (held == ZVLostChanges::Held::Yes)
            self->showHeld(found);
        else
            self->m_handInWaiting = false;
    });
}

void ZVGetEevaluatingResultViewController::showUnknown()
{
    m_lost = true;
    // Kept in memory only, a restart would not know of the attempt: the words say so.
    setDetail(ZVError::unansweredChangeText(QStringLiteral("网络异常，挑战记录是否保存未知")));
    m_settleButton->setHidden(false);
}

void ZVGetEevaluatingResultViewController::setDetail(const QString& text)
{
    constexpr double kTop = 200, kHeight = 50, kSettleHeight = 30;
    m_detailLabel->setText(text);
    const ui::Rect frame = m_detailLabel->frame();
    const double fits = std::ceil(m_detailLabel->sizeThatFits({frame.width(), 1e6}).height) + 10;
    const double height = std::max(kHeight, fits);
    m_detailLabel->setFrame(ui::Rect(frame.x(), kTop, frame.width(), height));
    const double below = kTop + height;
    m_settleButton->setFrame(ui::Rect(m_settleButton->frame().x(), below, m_settleButton->frame().width(), kSettleHeight));
    for (ui::Button* button : {m_againChallengeButton, m_submitButton}) {
        const ui::Rect f = button->frame();
        button->setFrame(ui::Rect(f.x(), below + kSettleHeight, f.width(), f.height()));
    }
}

void ZVGetEevaluatingResultViewController::showHeld(const QJsonObject& found)
{
    // The records list carries no challenge id, and a homework's hand-in without it would take
    // no grade: the id is asked of the record's own answer (askForId), or the hand-in waits.
    auto model = std::make_shared<ZVMAgicRecordModelRecArr>();
    model->setKeyValues(found);
    model->bankId = m_bankId;
    m_lost = false;
    m_settleButton->setHidden(true);
    m_model = std::move(model);
    drawView();
    if (m_model->challengeId.isEmpty() && askForId())
        return;
    if (m_handInWaiting)
        openHandIn();
}

bool ZVGetEevaluatingResultViewController::askForId()
{
    // Only a homework's hand-in carries the id. Once for each thing the student did: an answer
    // lost again leaves the page as it is.
    if (m_workId.isEmpty() || m_askedForId || m_posting)
        return false;
    const QJsonObject keys = attemptKeys();
    // Only the envelope that went first is answered as the first: the same keys in a new one
    // would be a second attempt to the school.
    if (!ZVUnansweredRequests::waits(QStringLiteral("cloudWork/GenerateMagicRecord"), ZVImprovePage::signedParam(keys)))
        return false;
    m_askedForId = true;
    m_posting = true;
    sendRecord(QPointer<ZVGetEevaluatingResultViewController>(this), draft(), keys);
    return true;
}

void ZVGetEevaluatingResultViewController::drawView()
{
    if (!m_model)
        return;
    const QString image = ZVCommonMethod::chagllengeImageNameWithIndex(int(ZVWorkFormat::integerValue(m_model->score)) + 100);
    m_avatarImageView->setImage(image.isEmpty() ? ui::Image() : ui::Image::named(image));
    setDetail(m_model->scorecontext);
}

void ZVGetEevaluatingResultViewController::recordClick()
{
    ui::NavigationController* nav = navigationController();
    if (!nav)
        return;
    auto* records = new ZVChallengeRecordViewController();
    records->setType(QStringLiteral("2"));
    records->setWorkId(m_workId);
    records->setBankId(m_bankId);
    nav->pushViewController(records, true);
}

void ZVGetEevaluatingResultViewController::againClick()
{
    ui::NavigationController* nav = navigationController();
    if (!nav)
        return;
    auto* item = new ZVImproveItemViewController();
    item->setUrl(m_url);
    item->setUnitId(m_unitId);
    item->setWorkId(m_workId);
    item->setBankId(m_bankId);
    item->setWorkType(m_workType);
    item->setQuestionCount(m_questionCount);
    item->setRequireCommitType(m_requireCommitType);
    nav->pushViewController(item, true);
}

void ZVGetEevaluatingResultViewController::submitClick()
{
    // A hand-in without the attempt's id would not count the challenge: wait for the record,
    // asking again when the first request found no answer (after a lost answer, the school is
    // asked first whether it holds the attempt, so it is recorded once).
    if (m_model) {
        if (m_model->challengeId.isEmpty()) {
            m_handInWaiting = true;
            m_askedForId = false;
            if (askForId())
                return;
        }
        openHandIn();
        return;
    }
    m_handInWaiting = true;
    record();
}

void ZVGetEevaluatingResultViewController::openHandIn()
{
    m_handInWaiting = false;
    ui::NavigationController* nav = navigationController();
    if (!nav || !m_model)
        return;
    // The school holds the attempt, but its id came with no answer: a hand-in would carry no
    // challenge. While the first envelope still goes, another tap may get the id; past that, the
    // student is told that a new challenge will do.
    if (m_model->challengeId.isEmpty()) {
        const bool canAsk = ZVUnansweredRequests::waits(QStringLiteral("cloudWork/GenerateMagicRecord"), ZVImprovePage::signedParam(attemptKeys()));
        ZVHUD::showError(canAsk ? ZVError::unansweredChangeText() : ZVSubmitHomeWorkViewController::noChallengeText());
        return;
    }
    const QString className = QStringLiteral("ZVSubmitHomeWorkViewController");
    ui::ViewController* handIn = ZVScreenRegistry::create(className);
    if (!handIn)
        handIn = new ZVPendingViewController(className, {});
    handIn->setProperty("viewType", m_requireCommitType);
    handIn->setProperty("workType", m_workType);
    handIn->setProperty("workId", m_workId);
    handIn->setProperty("challengeId", m_model->challengeId);
    nav->pushViewController(handIn, true);
}

void ZVGetEevaluatingResultViewController::leftClick()
{
    ui::NavigationController* nav = navigationController();
    if (!nav)
        return;
    const QList<ui::ViewController*> stack = nav->viewControllers();
    for (ui::ViewController* vc : stack) {
        if (qobject_cast<ZVImproveCourseViewController*>(vc) || qobject_cast<ZVWorkDetailViewController*>(vc)) {
            nav->popToViewController(vc, true);
            return;
        }
    }
    // Begun elsewhere (a teacher's look at a homework's exercises): back to where the first
    // exercise page of the challenge was opened from, past its retries; with no such page, one
    // step back. A back button that does nothing would leave a swipe as the only way out.
    const auto first = std::find_if(stack.begin(), stack.end(),
                                    [](ui::ViewController* vc) { return qobject_cast<ZVImproveItemViewController*>(vc) != nullptr; });
    if (first != stack.end() && first != stack.begin())
        nav->popToViewController(*(first - 1), true);
    else
        nav->popViewControllerAnimated(true);
}
