#include "ZVImproveItemViewController.h"

#include "Button.h"
#include "Color.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "Scheduler.h"
#include "ZVCompareResultViewController.h"
#include "ZVWorkFormat.h"

namespace {

ui::Label* itemTitleLabel()
{
    auto* label = new ui::Label(ui::Rect(0, 0, 150, 30));
    label->setTextColor(ui::colors::white());
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

} // namespace

ZVImproveItemViewController::ZVImproveItemViewController() = default;
ZVImproveItemViewController::~ZVImproveItemViewController() = default;

bool ZVImproveItemViewController::isViewOnly() const
{
    const qint64 status = ZVWorkFormat::integerValue(m_statse);
    return status == 3 || status == 4;
}

void ZVImproveItemViewController::viewDidLoad()
{
    ZVImproveWebScreen::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(ui::colors::white());
    m_label = itemTitleLabel();
    navigationItem()->setTitleView(m_label);

    if (m_url.isEmpty()) {
        m_url = ZVWorkFormat::integerValue(m_statse) == 3 ? ZVImprovePage::finishedURL(m_bankId, m_orderNum, m_statse)
                                                           : ZVImprovePage::challengeURL(m_workId, m_bankId, m_statse);
    }
    setUpPage(m_url, QStringLiteral("完成"));

    if (isViewOnly()) {
        rightButton()->setHidden(true);
        button()->setHidden(true);
        m_label->setHidden(true);
        m_viewOnlyLabel = itemTitleLabel();
        m_viewOnlyLabel->setText(QStringLiteral("Quilmo"));
        navigationItem()->setTitleView(m_viewOnlyLabel);
    }
}

void ZVImproveItemViewController::pageDidFinishLoad()
{
    // Every finished load starts a countdown of its own and begins the attempt again; a countdown
    // started before runs on to its end. A page only looked at is no attempt and counts nothing.
    m_beganTime = ZVImprovePage::nowText();
    if (!isViewOnly())
        startTime();
}

void ZVImproveItemViewController::startTime()
{
    auto remaining = std::make_shared<qint64>(ZVWorkFormat::integerValue(m_questionCount) * kSecondsPerQuestion);
    auto timer = std::make_shared<QPointer<platform::Timer>>();
    const int countdown = ++m_countdowns;
    *timer = new platform::Timer(1.0, true, [this, remaining, timer, countdown] { tick(*remaining, *timer, countdown); }, this);
    tick(*remaining, *timer, countdown);
}

void ZVImproveItemViewController::tick(qint64& remaining, platform::Timer* timer, int countdown)
{
    if (remaining <= 0) {
        if (timer)
            timer->invalidate();
        // The title ends at no time left rather than at the last second counted; a countdown
        // that had nothing to count leaves it empty, and an earlier one leaves a later one's time.
        if (m_label && countdown == m_countdowns && !m_label->text().isEmpty())
            m_label->setText(QStringLiteral("00:00"));
        m_ready = true;
        activate([this] { rightClick(); });
        return;
    }
    if (m_label)
        m_label->setText(QString::asprintf("%.2lld:%.2lld", remaining / 60, remaining % 60));
    --remaining;
}

void ZVImproveItemViewController::topicLink(const ZVImprovePage::Link& link)
{
    // The attempt number as the page gives it, all of it: the answer check and the record
    // carry it on (each address escapes it as a value).
    m_orderNum = link.rest;
}

void ZVImproveItemViewController::rightClick()
{
    ui::NavigationController* nav = navigationController();
    // A page only looked at (a finished or overdue challenge, a teacher's look) is never an attempt.
    if (!nav || isViewOnly())
        return;
    m_endTime = ZVImprovePage::nowText();
    auto* check = new ZVCompareResultViewController();
    check->setBeganTime(m_beganTime);
    check->setEndTime(m_endTime);
    check->setUnitId(m_unitId);
    check->setWorkId(m_workId);
    check->setBankId(m_bankId);
    check->setRequireCommitType(m_requireCommitType);
    check->setWorkType(m_workType);
    check->setUrl(m_url);
    check->setOrderNum(m_orderNum);
    check->setQuestionCount(m_questionCount);
    nav->pushViewController(check, true);
}
