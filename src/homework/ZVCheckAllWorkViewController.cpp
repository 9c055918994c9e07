/*
 * Lets a teacher correct all homework of one subject and class at once, using a comment box and an
 * "encourage all students" toggle. The send button stays disabled until there is text or
 * encouragement. Sending goes through ZVCorrectionForm::send with the comment, praise flag and
 * class keys. On success the delegate is told, a work change is posted and the screen pops.
 * askAllCorrected is handed to it as the way to ask the school, through the teacher's homework
 * list, whether a correction whose reply was lost went through.
 */
#include "ZVCheckAllWorkViewController.h"
#include "ZVWorkChange.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "Screen.h"
#include "ZVCheckAllWork.h"
#include "ZVCommonFunctions.h"
#include "ZVCorrectionForm.h"
#include "ZVWork.h"
#include "ZVWorkManageHTTPTool.h"
#include "ZVWorkResult.h"

namespace {

// Pages of the teacher's homework read before giving up on telling whether any is left to correct.
constexpr int kPagesAsked = 20;

// Reads one page after `timeline`. It answers Unknown on an error, a non-answer or a failed
// result, and No as soon as any homework has answers handed in whose correctStatus is not "2".
// Otherwise it moves on with the page's last publishTime and one page fewer. With kPagesAsked 20,
// a twentieth full page of corrected work ends in Unknown.
void askPage(const QJsonObject& filters, const QString& timeline, int pagesLeft, ZVLostChanges::Told told)
{
    // Each call copies the filters, so every later page keeps the same filters and only the
    // timeline is replaced.
    QJsonObject keys = filters;
    keys.insert(QStringLiteral("timeline"), timeline);
    ZVWorkManageHTTPTool::workListWithParam(
        ZVBaseHTTPParam::paramWithDict(keys),
        [filters, pagesLeft, told](std::shared_ptr<ZVWorkResult> result) {
            if (!ZVLostChanges::isAnswer(result.get()) || !result->isSuccess()) {
                told(ZVLostChanges::Held::Unknown, {});
                return;
            }
            // An empty page means every earlier page passed, or the filter holds no homework at
            // all, so it answers Yes.
            if (result->works.isEmpty()) {
                told(ZVLostChanges::Held::Yes, {});
                return;
            }
            for (const auto& w : std::as_const(result->works))
                if (w && w->finishedCount().toInt() > 0 && w->correctStatus != u"2") {
                    told(ZVLostChanges::Held::No, {});
                    return;
                }
            const QString last = result->works.last() ? result->works.last()->publishTime : QString();
            // With no cursor to page on, it answers Unknown instead of starting over.
            if (pagesLeft <= 1 || last.isEmpty()) {
                told(ZVLostChanges::Held::Unknown, {});
                return;
            }
            askPage(filters, last, pagesLeft - 1, told);
        },
        [told](const ZVError&) { told(ZVLostChanges::Held::Unknown, {}); });
}

// Whether the school holds the teacher's homework of the filter all corrected, which 批改全部
// that went through leaves: none of it has an answer handed in and not corrected.
void askAllCorrected(const ZVLostChanges::Lost& lost, ZVLostChanges::Told told)
{
    // Missing subjectId or classId keys become empty strings in the filter.
    const QJsonObject filters{{QStringLiteral("workStatus"), QStringLiteral("0")},
                              {QStringLiteral("subjectId"), lost.keys.value(QStringLiteral("subjectId")).toString()},
                              {QStringLiteral("classId"), lost.keys.value(QStringLiteral("classId")).toString()}};
    // The school keeps no correction of its own to read back: what it holds is the lost one.
    askPage(filters, QStringLiteral("0"), kPagesAsked,
            [told = std::move(told), keys = lost.keys](ZVLostChanges::Held held, const QJsonObject&) {
                // Only a Yes carries the lost keys back as what the school holds.
                told(held, held == ZVLostChanges::Held::Yes ? keys : QJsonObject());
            });
}

constexpr double kAllCommentHeight = 150;

} // namespace

ZVCheckAllWorkViewController::ZVCheckAllWorkViewController() = default;

void ZVCheckAllWorkViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    const double W = ui::Screen::mainScreen().size().width;
    setTitle(QStringLiteral("批改全部"));
    setEdgesForExtendedLayout(0);
    view()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f2f2f2")));

    // makeCommentBox fills m_textView and m_placeLabel through its out-parameters; the delegate is
    // set afterwards, so this screen handles the edits.
    ui::View* box = ZVCorrectionForm::makeCommentBox(ui::Rect(15, 15, W - 30, kAllCommentHeight), &m_textView, &m_placeLabel,
                                                     QStringLiteral("请输入评语"));
    m_textView->setDelegate(this);
    view()->addSubview(box);

    m_rightButton = ZVCorrectionForm::makeSendButton(QStringLiteral("确定"));
    navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(m_rightButton));

    // 15 top margin + 150 box + 20 gap puts the encourage row at 185.
    const double praiseTop = 15 + kAllCommentHeight + 20;
    m_encourageButton = ZVCorrectionForm::addEncourageRow(view(), praiseTop, QStringLiteral("鼓励所有学生"), &m_encourageLabel,
                                                          [this] { encourageClick(); }, this);
}

bool ZVCheckAllWorkViewController::touchesBegan(ui::Point)
{
    view()->endEditing(true);
    return true;
}

bool ZVCheckAllWorkViewController::isLive() const
{
    // Before the first setLive(true) the button has no tap target, so the screen does not count as
    // live.
    return m_rightButton && m_rightButton->isUserInteractionEnabled() && m_rightButton->hasTargets(ui::ControlEvent::TouchUpInside);
}

void ZVCheckAllWorkViewController::setLive(bool live)
{
    ZVCorrectionForm::setSendButtonLive(m_rightButton, live);
    m_rightButton->setUserInteractionEnabled(live);
    // The post target is added only the first time the button goes live; later toggles change just
    // its interaction, so taps never run post() twice.
    if (live && !m_rightButton->hasTargets(ui::ControlEvent::TouchUpInside))
        m_rightButton->addTarget([this] { post(); }, ui::ControlEvent::TouchUpInside, this);
}

bool ZVCheckAllWorkViewController::textViewShouldChangeTextInRange(ui::TextView* textView, int start, int length, const QString& text)
{
    if (!text.isEmpty()) {
        m_placeLabel->setHidden(true);
        setLive(true);
    } else if (ZVCorrectionForm::deletesLastCharacter(textView, start, length, text)) {
        m_placeLabel->setHidden(false);
        // Emptying the box keeps sending possible while encouragement is on ("1").
        if (m_praiseStatus != u"1")
            setLive(false);
    }
    return true;
}

void ZVCheckAllWorkViewController::encourageClick()
{
    m_encourageButton->setSelected(!m_encourageButton->isSelected());
    const bool on = m_encourageButton->isSelected();
    m_encourageLabel->setText(on ? QStringLiteral("已鼓励所有学生") : QStringLiteral("鼓励所有学生"));
    m_praiseStatus = on ? QStringLiteral("1") : QStringLiteral("0");
    // Turning encouragement off disables sending only when the comment is empty too.
    if (on)
        setLive(true);
    else if (m_textView->text().isEmpty())
        setLive(false);
}

void ZVCheckAllWorkViewController::post()
{
    const QJsonObject keys{{QStringLiteral("content"), m_textView ? m_textView->text() : QStringLiteral("")},
                           {QStringLiteral("praiseStatus"), ZVCorrectionForm::orEmpty(m_praiseStatus)},
                           {QStringLiteral("subjectId"), ZVCorrectionForm::orEmpty(m_subjectId)},
                           {QStringLiteral("classId"), ZVCorrectionForm::orEmpty(m_classId)}};
    // The change is keyed by subject and class, e.g. subject "3", class "12" gives
    // "correct-all:3:12". Success means the reply's state is "1".
    ZVCorrectionForm::send<ZVCheckAllWork>(
        this, &m_sending, &ZVWorkManageHTTPTool::checkAllWorkWithParam, keys,
        [](const ZVCheckAllWork& r) { return r.state == u"1"; },
        [](ZVCheckAllWorkViewController* self) {
            if (self->m_delegate)
                self->m_delegate->didCheckAllWithClassId(self, self->m_classId);
            // dynamic_cast yields null when the delegate is not a QObject.
            ZVWorkChange::post(dynamic_cast<const QObject*>(self->m_delegate));
            if (ui::NavigationController* nav = self->navigationController())
                nav->popViewControllerAnimated(true);
        },
        QStringLiteral("correct-all:%1:%2").arg(m_subjectId, m_classId), &askAllCorrected);
}
