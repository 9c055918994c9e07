/*
 * Builds the screen for filtering by subject and class. The lists come from one request, each
 * headed by a "全部" entry, and are drawn as two grids of toggle buttons. Each tap keeps the chosen
 * model and selects only that button. "完成" hands both models to the delegate and goes back, but
 * only once both have been chosen.
 */
#include "ZVWorkFiltrateViewController.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "Image.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "Screen.h"
#include "UIViewZV.h"
#include "ZVBaseHTTPParam.h"
#include "ZVClassModel.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVHUD.h"
#include "ZVMyInfoClassSubjectResult.h"
#include "ZVMyInfoHTTPTool.h"
#include "ZVSubjectModel.h"

#include <cmath>

namespace {
// Buttons on successive rows are 46 points apart and each is 30 high.
constexpr double kFiltrateRowStep = 46;
constexpr double kFiltrateButtonHeight = 30;

ui::Label* filtrateSectionLabel(const QString& text, double top)
{
    auto* label = new ui::Label(ui::Rect(15, top, 100, 20));
    label->setText(text);
    label->setTextColor(ZVColorFromHexString(QStringLiteral("#555555")));
    label->setFont(ui::Font::systemFont(15));
    return label;
}
} // namespace

// m_load is handed a block that runs requestChoices again.
ZVWorkFiltrateViewController::ZVWorkFiltrateViewController() : m_load([this] { requestChoices(); }) { }

double ZVWorkFiltrateViewController::sectionHeight(qint64 count, int line)
{
    // Rows needed for the count, 46 each, plus 61 for the heading. For example, 5 subjects at 4
    // per row need 2 rows: 92 + 61 = 153.
    return std::ceil(double(count) / double(line)) * kFiltrateRowStep + 61;
}

void ZVWorkFiltrateViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::colors::white());
    setEdgesForExtendedLayout(0);
    setTitle(QStringLiteral("筛选"));
    m_doneButton = new ui::Button(ui::Rect(0, 0, 30, 30), ui::Button::Type::System);
    m_doneButton->setTitle(QStringLiteral("完成"));
    // In the bar's white, as every title-bar text of the app: the button's own blue does not
    // read on the orange bar.
    m_doneButton->setTitleColor(ui::colors::white());
    m_doneButton->addTarget([this] { done(); }, ui::ControlEvent::TouchUpInside, this);
    navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(m_doneButton));
    requestChoices();
}

void ZVWorkFiltrateViewController::requestChoices()
{
    // The sequence number ties the reply below to this request; a reply that m_load no longer
    // answers to is dropped.
    const quint64 seq = m_load.start(view());
    QPointer<ZVWorkFiltrateViewController> self(this);
    const auto failed = [self](const QString& reason) {
        ZVHUD::showError(reason, self->view());
        self->m_load.failed(reason, self->view(), 0);
    };
    ZVMyInfoHTTPTool::getMySubjectClassesAndWithParam(
        ZVBaseHTTPParam::paramWithDict({}),
        [self, seq, failed](std::shared_ptr<ZVMyInfoClassSubjectResult> result) {
            // A reply that arrives after the screen is gone, or for a superseded request, changes
            // nothing.
            if (!self || !self->m_load.answered(seq))
                return;
            // A refusal has no choices to offer: "全部" alone would pass for the teacher's.
            if (result->state != u"1") {
                failed(result->message.isEmpty() ? QStringLiteral("加载失败") : result->message);
                return;
            }
            // Each list gets its "全部" model first, so index 0 always stands for every class or
            // every subject.
            self->m_load.shown();
            auto allClasses = std::make_shared<ZVClassModel>();
            allClasses->className = QStringLiteral("全部");
            self->m_classArr.append(allClasses);
            self->m_classArr.append(result->classes);
            auto allSubjects = std::make_shared<ZVSubjectModel>();
            allSubjects->subjectName = QStringLiteral("全部");
            self->m_courseArr.append(allSubjects);
            self->m_courseArr.append(result->subjects);
            self->buildGrid();
        },
        [self, seq, failed](const ZVError&) {
            // A transport error is shown as "网络异常", whatever the error says.
            if (self && self->m_load.answered(seq))
                failed(QStringLiteral("网络异常"));
        });
}

ui::Button* ZVWorkFiltrateViewController::makeChoice(ui::View* section, qint64 index, double top, const QString& title, int tag)
{
    // Spaces buttons p apart and wraps every m_line of them back to the left. On a 375-point
    // screen with 4 per row and a gap of 21, p is 88 and each button is 81 wide. Index 4 gets r =
    // 1 and x = 15 + 352 − 352 = 15, the start of the second row, 46 points lower.
    const double W = ui::Screen::mainScreen().size().width;
    const double line = double(m_line);
    const double p = (W - 30 - m_gap) / line + 7;
    const double r = std::floor(double(index) / line);
    auto* button = new ui::Button(ui::Button::Type::Custom);
    button->setFrame({15 + double(index) * p - r * (W - 23), top + r * kFiltrateRowStep, (W - 51) / line, kFiltrateButtonHeight});
    button->setTag(tag);
    button->setTitle(title);
    button->titleLabel()->setFont(ui::Font::systemFont(14));
    button->setTitleColor(ZVColorFromHexString(QStringLiteral("#6a6c72")));
    button->setTitleColor(ui::colors::white(), ui::ControlState::Selected);
    UIViewZV::addborderWidth(button, 0.5, ZVColorFromHexString(QStringLiteral("#666666")), 5);
    button->setBackgroundImage(ui::Image(ZVCommonMethod::getPurityImageWithColor(ZVColorFromHexString(QStringLiteral("#33baf7")))),
                               ui::ControlState::Selected);
    section->addSubview(button);
    return button;
}

void ZVWorkFiltrateViewController::buildGrid()
{
    const double W = ui::Screen::mainScreen().size().width;
    // A 320-point screen fits 3 choices per row with a gap of 13; any other width fits 4 with a
    // gap of 21.
    m_line = W == 320 ? 3 : 4;
    m_gap = W == 320 ? 13 : 21;
    const int line = int(m_line);

    m_subjectSection = new ui::View(ui::Rect(0, 0, W, sectionHeight(m_courseArr.size(), line)));
    ui::Label* subjectLabel = filtrateSectionLabel(QStringLiteral("科目"), 26);
    m_subjectSection->addSubview(subjectLabel);
    for (qint64 i = 0; i < m_courseArr.size(); ++i) {
        const auto& s = m_courseArr[i];
        // Subject buttons are tagged from 100 and class buttons from 500. Each button's index
        // matches its model's index in its list, which chooseSubject and chooseClass rely on.
        ui::Button* b = makeChoice(m_subjectSection, i, subjectLabel->frame().maxY() + 15, s ? s->subjectName : QString(), int(100 + i));
        b->addTarget([this, i] { chooseSubject(i); }, ui::ControlEvent::TouchUpInside, this);
        m_subjectButtons.append(b);
    }
    view()->addSubview(m_subjectSection);

    // The class section starts 20 points below the subject section, whose height sectionHeight
    // worked out for the subjects.
    m_classSection = new ui::View(ui::Rect(0, m_subjectSection->frame().maxY() + 20, W, sectionHeight(m_classArr.size(), line)));
    ui::Label* classLabel = filtrateSectionLabel(QStringLiteral("班级"), 10);
    m_classSection->addSubview(classLabel);
    for (qint64 i = 0; i < m_classArr.size(); ++i) {
        const auto& c = m_classArr[i];
        ui::Button* b = makeChoice(m_classSection, i, classLabel->frame().maxY() + 20, c ? c->className : QString(), int(500 + i));
        b->addTarget([this, i] { chooseClass(i); }, ui::ControlEvent::TouchUpInside, this);
        m_classButtons.append(b);
    }
    view()->addSubview(m_classSection);
}

void ZVWorkFiltrateViewController::chooseSubject(qint64 index)
{
    // An index outside the list changes nothing. The model and the buttons share indexes, so the
    // same index selects the matching button.
    if (index < 0 || index >= m_courseArr.size())
        return;
    m_subjectModel = m_courseArr[index];
    for (ui::Button* b : std::as_const(m_subjectButtons))
        b->setSelected(false);
    m_subjectButtons[index]->setSelected(true);
}

void ZVWorkFiltrateViewController::chooseClass(qint64 index)
{
    if (index < 0 || index >= m_classArr.size())
        return;
    m_classModel = m_classArr[index];
    for (ui::Button* b : std::as_const(m_classButtons))
        b->setSelected(false);
    m_classButtons[index]->setSelected(true);
}

void ZVWorkFiltrateViewController::done()
{
    // Both a subject and a class must have been tapped; "全部" counts as a choice.
    if (!m_subjectModel || !m_classModel) {
        ZVHUD::showError(QStringLiteral("请先选择班级或科目"), view());
        return;
    }
    if (m_delegate)
        m_delegate->workFiltrateDic(m_subjectModel, m_classModel);
    // The screen leaves only when it sits in a navigation stack.
    if (ui::NavigationController* nav = navigationController())
        nav->popViewControllerAnimated(true);
}
