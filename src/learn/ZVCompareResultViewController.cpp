/*
 * Shows the platform's answer-check page for one attempt and then leads on to the result screen.
 * viewDidLoad builds the page address from the work, bank and attempt number and wires "完成".
 * topicLink takes the attempt number and the answers the page reports. rightClick pushes the
 * result screen with every field copied onto it, including the answers held at that moment.
 */
#include "ZVCompareResultViewController.h"

#include "Button.h"
#include "Color.h"
#include "NavigationController.h"
#include "ZVCommonMethod.h"
#include "ZVGetEevaluatingResultViewController.h"

ZVCompareResultViewController::ZVCompareResultViewController() = default;
ZVCompareResultViewController::~ZVCompareResultViewController() = default;

void ZVCompareResultViewController::viewDidLoad()
{
    ZVImproveWebScreen::viewDidLoad();
    setTitle(QStringLiteral("校对答案"));
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(ui::colors::white());
    // The address comes from the fields the opener set, so setWorkId, setBankId and setOrderNum
    // must come before the view loads; it is kept in m_pageURL for pageURL().
    m_pageURL = ZVImprovePage::checkURL(m_workId, m_bankId, m_orderNum);
    setUpPage(m_pageURL, QStringLiteral("校对答案"));
    // "完成" already goes on, with the answers received so far (none: an empty dictionary).
    rightButton()->addTarget([this] { rightClick(); }, ui::ControlEvent::TouchUpInside, this);
}

void ZVCompareResultViewController::topicLink(const ZVImprovePage::Link& link)
{
    // The link's head always replaces the attempt number, even when its tail carries no answers.
    m_orderNum = link.head;
    // Only an object is a set of answers; anything else leaves the last ones.
    const QJsonValue answers = ZVCommonMethod::dictionaryWithString(link.tail);
    if (answers.isObject())
        m_dict = answers.toObject();
    activate([this] { rightClick(); });
}

void ZVCompareResultViewController::rightClick()
{
    ui::NavigationController* nav = navigationController();
    if (!nav)
        return;
    // Every field is handed over, so the result screen works from the same attempt, times and
    // answers this screen holds; m_dict stays empty if no topic link has brought an object.
    auto* result = new ZVGetEevaluatingResultViewController();
    result->setUnitId(m_unitId);
    result->setWorkId(m_workId);
    result->setBankId(m_bankId);
    result->setAnswerInfo(m_dict);
    result->setOrderNum(m_orderNum);
    result->setEndTime(m_endTime);
    result->setBeganTime(m_beganTime);
    result->setRequireCommitType(m_requireCommitType);
    result->setWorkType(m_workType);
    result->setUrl(m_url);
    result->setQuestionCount(m_questionCount);
    nav->pushViewController(result, true);
}
