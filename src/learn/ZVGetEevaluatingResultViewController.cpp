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
#include "ZVChallengeRecordViewController.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVHUD.h"
#include "ZVImproveCourseViewController.h"
#include "ZVImproveItemViewController.h"
#include "ZVImprovePage.h"
#include "ZVImproveScoreTool.h"
#include "ZVMAgicRecordModel.h"
#include "ZVMAgicRecordModelRecArr.h"
#include "ZVPendingViewController.h"
#include "ZVScreenRegistry.h"
#include "ZVWorkDetailViewController.h"
#include "ZVWorkFormat.h"

#include <QPointer>
#include <algorithm>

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
    view()->addSubview(m_detailLabel);
    const double buttonWidth = (W - 75) / 2;
    m_againChallengeButton = resultButton(ui::Rect(30, 280, buttonWidth, 40), "#238727");
    m_submitButton = resultButton(ui::Rect(45 + buttonWidth, 280, buttonWidth, 40), "#03a9f4");
    view()->addSubview(m_againChallengeButton);
    view()->addSubview(m_submitButton);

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

void ZVGetEevaluatingResultViewController::post()
{
    m_unitId = ZVImprovePage::present(m_unitId);
    m_workId = ZVImprovePage::present(m_workId);
    m_bankId = ZVImprovePage::present(m_bankId);
    m_orderNum = ZVImprovePage::present(m_orderNum);
    const ZVBaseHTTPParam param = ZVImprovePage::signedParam({{QStringLiteral("unitId"), m_unitId},
                                                             {QStringLiteral("workId"), m_workId},
                                                             {QStringLiteral("bankId"), m_bankId},
                                                             {QStringLiteral("orderNum"), m_orderNum},
                                                             {QStringLiteral("beginTime"), m_beganTime},
                                                             {QStringLiteral("endTime"), m_endTime},
                                                             {QStringLiteral("answerInfo"), m_answerInfo}});
    m_posting = true;
    QPointer<ZVGetEevaluatingResultViewController> self(this);
    ZVImproveScoreTool::getRecordWithParam(
        param,
        // The student may have left the result before the school answered: an attempt it did
        // not record is told on the window all the same; only the result's own page waits.
        [self](std::shared_ptr<ZVMAgicRecordModel> result) {
            const bool recorded = ZVWorkFormat::integerValue(result->state) == 1 && result->recordInfo;
            if (!recorded)
                ZVHUD::showError(QStringLiteral("获取失败"));
            if (!self)
                return;
            self->m_posting = false;
            self->m_lost = false;
            if (recorded) {
                self->m_model = result->recordInfo;
                self->drawView();
                if (self->m_handInWaiting)
                    self->openHandIn();
            } else {
                self->m_handInWaiting = false;
            }
        },
        [self](const ZVError&) {
            if (self)
                self->recordLost();
            else
                ZVHUD::showError(ZVError::unansweredChangeText());
        });
}

void ZVGetEevaluatingResultViewController::recordLost()
{
    m_posting = false;
    m_handInWaiting = false;
    m_lost = true;
    ZVHUD::showError(ZVError::unansweredChangeText());
    // The toast goes; the screen goes on saying that the attempt is not recorded yet.
    m_detailLabel->setText(QStringLiteral("网络异常，挑战记录未保存"));
}

void ZVGetEevaluatingResultViewController::findLostRecord()
{
    m_posting = true;
    const bool homework = !m_workId.isEmpty();
    const ZVBaseHTTPParam param = ZVImprovePage::signedParam({{QStringLiteral("workId"), m_workId},
                                                             {QStringLiteral("bankId"), homework ? QString() : m_bankId},
                                                             {QStringLiteral("type"), homework ? QStringLiteral("1") : QStringLiteral("2")}});
    QPointer<ZVGetEevaluatingResultViewController> self(this);
    ZVImproveScoreTool::challengeRecordWithParam(
        param,
        [self](std::shared_ptr<ZVChallengeRecordModel> result) {
            if (!self)
                return;
            if (result->state != u"1") {
                self->m_posting = false;
                self->m_handInWaiting = false;
                ZVHUD::showError(QStringLiteral("获取失败"));
                return;
            }
            self->m_lost = false;
            // An attempt is told by its begin and end, to the millisecond.
            for (const auto& r : result->records) {
                if (r && r->beginTime == self->m_beganTime && r->endTime == self->m_endTime) {
                    auto model = std::make_shared<ZVMAgicRecordModelRecArr>();
                    model->bankId = self->m_bankId;
                    model->beginTime = r->beginTime;
                    model->endTime = r->endTime;
                    model->totalQuenum = r->totalQuenum;
                    model->rightQuenum = r->rightQuenum;
                    model->score = r->score;
                    model->scorecontext = r->scorecontext;
                    self->m_posting = false;
                    self->m_model = model;
                    self->drawView();
                    if (self->m_handInWaiting)
                        self->openHandIn();
                    return;
                }
            }
            self->post();
        },
        [self](const ZVError&) {
            if (self)
                self->recordLost();
        });
}

void ZVGetEevaluatingResultViewController::drawView()
{
    if (!m_model)
        return;
    const QString image = ZVCommonMethod::chagllengeImageNameWithIndex(int(ZVWorkFormat::integerValue(m_model->score)) + 100);
    m_avatarImageView->setImage(image.isEmpty() ? ui::Image() : ui::Image::named(image));
    m_detailLabel->setText(m_model->scorecontext);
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
    // asking again when the first request found no answer. An attempt that only the records
    // show (its answer was lost) has no id to give; it still is recorded only once.
    if (m_model) {
        openHandIn();
        return;
    }
    m_handInWaiting = true;
    if (m_posting)
        return;
    if (m_lost)
        findLostRecord();
    else
        post();
}

void ZVGetEevaluatingResultViewController::openHandIn()
{
    m_handInWaiting = false;
    ui::NavigationController* nav = navigationController();
    if (!nav || !m_model)
        return;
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
