/*
 * Collects a quick correction for one homework, made of a letter grade, a comment and a praise
 * flag, and posts it. The send button does nothing until the first grade tap, praise tap or typed
 * text calls makeLive, which gives it the post target once. post builds the request keys from the
 * stored fields and hands them to ZVCorrectionForm::send, together with a success test and a
 * completion that tells the delegate, broadcasts a ZVWorkChange and leaves the screen. It also
 * passes a key naming the correction and askCorrected.
 */
#include "ZVQuickCheckWorkViewController.h"
#include "ZVWorkChange.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "Image.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "Screen.h"
#include "ZVCommonFunctions.h"
#include "ZVCorrectionForm.h"
#include "ZVDashboard.h"
#include "ZVFinishWork.h"
#include "ZVQuickCheckWorkModel.h"
#include "ZVWorkFormat.h"
#include "ZVWMLogic.h"
#include "ZVWorkManageHTTPTool.h"

#include <QPointer>

namespace {

// Whether the school holds the homework corrected: every answer handed in to it is, which a
// quick correction that went through leaves (it corrects all there are).
void askCorrected(const ZVLostChanges::Lost& lost, ZVLostChanges::Told told)
{
    // Reads the homework's finish detail with the workId and workType kept in the lost
    // correction's keys.
    ZVWorkManageHTTPTool::workFinishDetailWithParam(
        ZVBaseHTTPParam::paramWithDict({{QStringLiteral("workId"), lost.keys.value(QStringLiteral("workId")).toString()},
                                        {QStringLiteral("workType"), lost.keys.value(QStringLiteral("workType")).toString()},
                                        {QStringLiteral("classId"), QStringLiteral("")}}),
        [told, keys = lost.keys](std::shared_ptr<ZVFinishWork> result) {
            // Anything other than a state-1 answer with a dashboard leaves the answer unknown, not
            // No.
            if (!ZVLostChanges::isAnswer(result.get()) || ZVWorkFormat::integerValue(result->state) != 1 || !result->dashboard) {
                told(ZVLostChanges::Held::Unknown, {});
                return;
            }
            const auto& d = *result->dashboard;
            // Corrected only when at least one answer came in and the corrected count reaches it:
            // 0 of 0 is No, 11 of 12 is No, 12 of 12 is Yes.
            const bool corrected = d.workSubStudentNum > 0 && d.workCorrectStudentNum >= d.workSubStudentNum;
            // The school keeps no correction of its own to read back: what it holds is the lost one.
            told(corrected ? ZVLostChanges::Held::Yes : ZVLostChanges::Held::No, corrected ? keys : QJsonObject());
        },
        [told](const ZVError&) { told(ZVLostChanges::Held::Unknown, {}); });
}

// The grade row, and how far below it the comment box starts.
constexpr double kQuickGradeTop = 15;
// The grade row spans 15 to 65, and the comment box starts where it ends.
constexpr double kQuickGradeRow = 50;
constexpr double kQuickCommentHeight = 150;

} // namespace

ZVQuickCheckWorkViewController::ZVQuickCheckWorkViewController() = default;

void ZVQuickCheckWorkViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    const double W = ui::Screen::mainScreen().size().width;
    setEdgesForExtendedLayout(0);
    setTitle(QStringLiteral("快速批改"));
    view()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f2f2f2")));

    m_leftButton = new ui::Button(ui::Rect(0, 0, 30, 30), ui::Button::Type::System);
    m_leftButton->setTitle(QStringLiteral("取消"));
    m_leftButton->setTitleColor(ui::colors::white());
    // Cancel leaves the screen without posting anything.
    m_leftButton->addTarget(
        [this] {
            if (ui::NavigationController* nav = navigationController())
                nav->popViewControllerAnimated(true);
        },
        ui::ControlEvent::TouchUpInside, this);
    navigationItem()->setLeftBarButtonItem(new ui::BarButtonItem(m_leftButton));
    // It gets no target here; makeLive adds the post target on the first change.
    m_rightButton = ZVCorrectionForm::makeSendButton(QStringLiteral("提交"));
    navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(m_rightButton));

    m_levelLabel = new ui::Label(ui::Rect(15, kQuickGradeTop, 60, kQuickGradeRow));
    m_levelLabel->setText(QStringLiteral("等级"));
    m_levelLabel->setFont(ui::Font::systemFont(15));
    m_levelLabel->setTextColor(ZVColorFromHexString(QStringLiteral("999999")));
    view()->addSubview(m_levelLabel);
    static const char* const letters[] = {"A", "B", "C", "D"};
    // The four circles share the width right of the 75-wide caption, less 15 on the right, and
    // each 30-wide one is centred in its step: at 375 wide a step is 71.25, so A starts at 95.625.
    const double step = (W - 90) / 4;
    for (int i = 0; i < 4; ++i) {
        auto* b = new ui::Button(ui::Rect(75 + step * i + (step - 30) / 2, kQuickGradeTop + 10, 30, 30), ui::Button::Type::Custom);
        b->setTitle(QLatin1String(letters[i]));
        b->setCornerRadius(15);
        b->setClipsToBounds(true);
        b->setTitleColor(ZVColorFromHexString(QStringLiteral("#999999")));
        b->setTitleColor(ui::colors::white(), ui::ControlState::Selected);
        b->setBackgroundImage(ZVWMLogic::gradeOval(b->size(), false));
        b->setBackgroundImage(ZVWMLogic::gradeOval(b->size(), true), ui::ControlState::Selected);
        // The captured index, 0 to 3, tells gradeClick which button was tapped.
        b->addTarget([this, i] { gradeClick(i); }, ui::ControlEvent::TouchUpInside, this);
        view()->addSubview(b);
        m_gradeButtons[size_t(i)] = b;
    }

    // Preview, score-booster and spoken-English homework take no grade: the comment moves up.
    if (m_workType == u"3" || m_workType == u"2" || m_workType == u"7") {
        m_levelLabel->setHidden(true);
        for (ui::Button* b : m_gradeButtons)
            b->setHidden(true);
        // The comment box then starts at 15, where the grade row would have begun.
        m_topSpace = -50;
    }
    // With the grades shown, this is 15 + 50 = 65.
    const double commentTop = kQuickGradeTop + kQuickGradeRow + m_topSpace;
    // makeCommentBox fills m_textView and m_placeLabel through the pointers, so both exist from
    // here on.
    m_inputView = ZVCorrectionForm::makeCommentBox(ui::Rect(15, commentTop, W - 30, kQuickCommentHeight), &m_textView, &m_placeLabel,
                                                   QStringLiteral("请输入评语"));
    // Each edit now goes through textViewShouldChangeTextInRange on this screen.
    m_textView->setDelegate(this);
    view()->addSubview(m_inputView);

    // The praise row starts 20 under the comment box: 235 with grades, 185 without.
    const double praiseTop = commentTop + kQuickCommentHeight + 20;
    m_encourageButton = ZVCorrectionForm::addEncourageRow(view(), praiseTop, QStringLiteral("鼓励该学生"), &m_encourageLabel,
                                                          [this] { encourageClick(); }, this);
}

bool ZVQuickCheckWorkViewController::touchesBegan(ui::Point)
{
    // A touch anywhere on the screen closes the keyboard.
    view()->endEditing(true);
    return true;
}

void ZVQuickCheckWorkViewController::gradeClick(int index)
{
    ui::Button* tapped = m_gradeButtons[size_t(index)];
    tapped->setSelected(!tapped->isSelected());
    // A second tap takes the mark away but leaves the grade it gave.
    m_score = QString::number(index + 1);
    // Marking one clears the others, so at most one grade shows as marked.
    if (tapped->isSelected())
        for (ui::Button* b : m_gradeButtons)
            if (b != tapped)
                b->setSelected(false);
    makeLive();
}

void ZVQuickCheckWorkViewController::encourageClick()
{
    m_encourageButton->setSelected(!m_encourageButton->isSelected());
    const bool on = m_encourageButton->isSelected();
    m_encourageLabel->setText(on ? QStringLiteral("已鼓励该学生") : QStringLiteral("鼓励该学生"));
    // Sent as the text "1" or "0".
    m_praiseStatus = on ? QStringLiteral("1") : QStringLiteral("0");
    makeLive();
}

bool ZVQuickCheckWorkViewController::textViewShouldChangeTextInRange(ui::TextView* textView, int start, int length, const QString& text)
{
    // Any insertion hides the placeholder and makes sending possible; a deletion brings the
    // placeholder back only when it empties the text, and sending stays possible.
    if (!text.isEmpty()) {
        m_placeLabel->setHidden(true);
        makeLive();
    } else if (ZVCorrectionForm::deletesLastCharacter(textView, start, length, text)) {
        m_placeLabel->setHidden(false);
    }
    return true;
}

void ZVQuickCheckWorkViewController::makeLive()
{
    // Guarded so the target is added only once; a second target would post twice per tap.
    if (m_live)
        return;
    m_live = true;
    ZVCorrectionForm::setSendButtonLive(m_rightButton, true);
    m_rightButton->addTarget([this] { post(); }, ui::ControlEvent::TouchUpInside, this);
}

void ZVQuickCheckWorkViewController::post()
{
    // The grade sent is the last one tapped, even if a second tap took its mark away.
    const QJsonObject keys{{QStringLiteral("workId"), ZVCorrectionForm::orEmpty(m_workId)},
                           {QStringLiteral("workType"), ZVCorrectionForm::orEmpty(m_workType)},
                           {QStringLiteral("content"), m_textView ? m_textView->text() : QStringLiteral("")},
                           {QStringLiteral("praiseStatus"), ZVCorrectionForm::orEmpty(m_praiseStatus)},
                           {QStringLiteral("score"), ZVCorrectionForm::orEmpty(m_score)}};
    // The success test counts only a reply with state 1 as done.
    ZVCorrectionForm::send<ZVQuickCheckWorkModel>(
        this, &m_sending, &ZVWorkManageHTTPTool::quickCheckWorkWithParam, keys,
        [](const ZVQuickCheckWorkModel& r) { return ZVWorkFormat::integerValue(r.state) == 1; },
        [](ZVQuickCheckWorkViewController* self) {
            // The delegate hears of the correction before the change is broadcast.
            if (self->m_delegate)
                self->m_delegate->didFastCheckWithWorkId(self, self->m_workId);
            // The opener's list shows the correction now; the other lists learn of it.
            ZVWorkChange::post(dynamic_cast<const QObject*>(self->m_delegate));
            // Leaving the screen comes last, after the delegate and the broadcast have run.
            if (ui::NavigationController* nav = self->navigationController())
                nav->popViewControllerAnimated(true);
        },
        QStringLiteral("correct:%1:%2").arg(m_workType, m_workId), &askCorrected);
}
