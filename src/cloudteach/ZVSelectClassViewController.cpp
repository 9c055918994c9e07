/*
 * Lists the teacher's classes by grade and keeps a choice of them that is handed back when the
 * screen is confirmed. viewDidLoad builds the table and the bottom "全部班级" bar and sends the first
 * request; each answer passes through classesAnswered, which first drops any earlier positions the
 * new list cannot hold. Taps on rows, grade headers and the all button edit the two selection
 * lists together, so that a grade is listed exactly when all its classes are chosen. Group actions
 * show their mark at once and fill in the rows after kGroupDelay. "确定" trims the choice once more,
 * turns positions into class models and pops the screen.
 */
#include "ZVSelectClassViewController.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Color.h"
#include "Dispatch.h"
#include "Font.h"
#include "Image.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "Screen.h"
#include "ZVBaseHTTPParam.h"
#include "ZVClassModel.h"
#include "ZVCommonFunctions.h"
#include "ZVGetClass.h"
#include "ZVGradeModel.h"
#include "ZVHUD.h"
#include "ZVNoticationHTTPTool.h"
#include "ZVSelectClassTableViewCell.h"

#include <QPointer>

namespace {

constexpr double kSelectClassBarHeight = 50;

} // namespace

// The loader is handed requestClasses as the request to repeat on another try.
ZVSelectClassViewController::ZVSelectClassViewController() : m_load([this] { requestClasses(); }) { }

ZVSelectClassViewController::~ZVSelectClassViewController()
{
    // The table may outlive this screen for a moment (reference counted): it must not call back.
    if (!m_mainTableView)
        return;
    m_mainTableView->setDataSource(nullptr);
    m_mainTableView->setDelegate(nullptr);
}

void ZVSelectClassViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(0);
    setTitle(QStringLiteral("选择班级"));
    view()->setBackgroundColor(ui::colors::white());
    // The button closures may outlive the screen, so each one checks this guard before calling
    // back.
    QPointer<ZVSelectClassViewController> self(this);
    navigationItem()->setLeftBarButtonItem(new ui::BarButtonItem(QStringLiteral("取消"), ui::BarButtonItem::Style::Plain, [self] {
        if (self)
            self->didClickButtonForCancel();
    }));
    navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(QStringLiteral("确定"), ui::BarButtonItem::Style::Plain, [self] {
        if (self)
            self->didClickButtonForFinish();
    }));

    const ui::Size screen = ui::Screen::mainScreen().size();
    // Below the navigation bar.
    const double W = screen.width, H = screen.height - 64;
    // The table fills the space above the bottom bar: on a 667-point screen H is 603, so the table
    // is 553 high and the bar starts at y 553.
    m_mainTableView = new ui::TableView(ui::Rect(0, 0, W, H - kSelectClassBarHeight), ui::TableViewStyle::Grouped);
    m_mainTableView->setDataSource(this);
    m_mainTableView->setDelegate(this);
    view()->addSubview(m_mainTableView);

    auto* bar = new ui::View(ui::Rect(0, H - kSelectClassBarHeight, W, kSelectClassBarHeight));
    bar->setBackgroundColor(ui::colors::white());
    auto* rule = new ui::View(ui::Rect(0, 0, W, 0.5));
    rule->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#dddddd")));
    bar->addSubview(rule);
    // The all button spans the bar with 15-point insets, and its title follows the mark; the
    // leading space in the title separates the two.
    m_allClassButton = ZVSelectClassTableViewCell::checkMarkButton(ui::Rect(15, 0, W - 30, kSelectClassBarHeight));
    m_allClassButton->setTitle(QStringLiteral(" 全部班级"));
    m_allClassButton->setTitleColor(ZVColorFromHexString(QStringLiteral("#333333")));
    m_allClassButton->titleLabel()->setFont(ui::Font::systemFont(15));
    m_allClassButton->addTarget([self] {
        if (self)
            self->didClickButtonForSelectAllClass();
    });
    bar->addSubview(m_allClassButton);
    view()->addSubview(bar);

    // This is the value sent as isGetAllClass with every class request.
    m_isGetAllClass = QStringLiteral("0");
    requestClasses();
}

void ZVSelectClassViewController::requestClasses()
{
    // Each request takes a sequence number from the loader. Both callbacks act only if the screen
    // still exists and m_load.answered(seq) accepts that number.
    const quint64 seq = m_load.start(view());
    QPointer<ZVSelectClassViewController> self(this);
    ZVNoticationHTTPTool::getClassWithParam(
        ZVBaseHTTPParam::paramWithDict({{QStringLiteral("isGetAllClass"), m_isGetAllClass}}),
        [self, seq](std::shared_ptr<ZVGetClass> result) {
            if (!self || !self->m_load.answered(seq))
                return;
            // State "1" is success. Any other state shows the server's message, or "加载失败" when
            // that message is empty.
            if (result->state == u"1")
                self->classesAnswered(result->grades, QString());
            else
                self->classesAnswered({}, result->message.isEmpty() ? QStringLiteral("加载失败") : result->message);
        },
        [self, seq](const ZVError&) {
            // A transport error is reported as "网络异常".
            if (self && self->m_load.answered(seq))
                self->classesAnswered({}, QStringLiteral("网络异常"));
        });
}

// A failure (error given) leaves the list empty under the page that says why; the earlier
// choice is kept for the classes another try brings.
void ZVSelectClassViewController::classesAnswered(const QList<std::shared_ptr<ZVGradeModel>>& grades, const QString& error)
{
    // The HUD shows every error, but m_load.failed is called only while hasShown is false, so a
    // failure after a list has been shown leaves that list in place.
    if (!error.isEmpty()) {
        ZVHUD::showError(error, view());
        if (!m_load.hasShown())
            m_load.failed(error, m_mainTableView, 0);
        return;
    }
    // Null grades are removed before the choice is checked, so grade positions match the table's
    // sections.
    m_load.shown();
    m_gradeArray = grades;
    m_gradeArray.removeAll(nullptr);
    dropPositionsNotListed();
    syncAllClassButton();
    m_mainTableView->reloadData();
}

// The choice comes as positions: those the list now shown cannot hold (fewer grades or classes
// than when it was made, or none after a failed request) are dropped, so that "确定" never
// hands back a class that is not listed.
void ZVSelectClassViewController::dropPositionsNotListed()
{
    // Positions outside the new list are dropped and duplicates are collapsed. For example, with
    // grade 0 holding 3 classes, (0,2), (0,5), (0,2) becomes (0,2).
    QList<ui::IndexPath> kept;
    for (const ui::IndexPath& p : std::as_const(arrayForIndexPathOfSelectData))
        if (p.section >= 0 && p.section < m_gradeArray.size() && p.row >= 0 && p.row < classCount(p.section) && !kept.contains(p))
            kept.append(p);
    arrayForIndexPathOfSelectData = kept;
    QStringList grades;
    // Grade texts must parse as integers inside the grade list and are kept only once; with 3
    // grades, "7" or "x" is dropped.
    for (const QString& g : std::as_const(arrayForSelectSection)) {
        bool ok = false;
        const int grade = g.toInt(&ok);
        if (ok && grade >= 0 && grade < m_gradeArray.size() && !grades.contains(g))
            grades.append(g);
    }
    arrayForSelectSection = grades;
}

int ZVSelectClassViewController::classCount(int grade) const
{
    // value() yields null for any index outside the list, so such a grade counts 0 classes.
    const auto g = m_gradeArray.value(grade);
    return g ? int(g->classes.size()) : 0;
}

// A grade with no classes counts as full, because the loop never runs.
bool ZVSelectClassViewController::isGradeFull(int grade) const
{
    for (int row = 0; row < classCount(grade); ++row)
        if (!arrayForIndexPathOfSelectData.contains(ui::IndexPath(row, grade)))
            return false;
    return true;
}

void ZVSelectClassViewController::syncAllClassButton()
{
    // Equal counts mean every grade is chosen, since the grade texts are kept unique and in range.
    m_allClassButton->setSelected(arrayForSelectSection.size() == m_gradeArray.size());
}

void ZVSelectClassViewController::appendGrade(int grade)
{
    // The guard keeps each grade text listed only once.
    if (!isGradeSelected(grade))
        arrayForSelectSection.append(QString::number(grade));
}

void ZVSelectClassViewController::removeGrade(int grade) { arrayForSelectSection.removeAll(QString::number(grade)); }

// The missing rows are appended in row order after the rows already chosen.
void ZVSelectClassViewController::chooseMissingClasses(int grade)
{
    for (int row = 0; row < classCount(grade); ++row)
        if (!arrayForIndexPathOfSelectData.contains(ui::IndexPath(row, grade)))
            arrayForIndexPathOfSelectData.append(ui::IndexPath(row, grade));
}

int ZVSelectClassViewController::numberOfRowsInSection(ui::TableView*, int section) { return classCount(section); }

double ZVSelectClassViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) { return ZVSelectClassTableViewCell::kHeight; }

ui::TableViewCell* ZVSelectClassViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    // A cell is reused when one is free; otherwise a new one is made.
    const QString id = QLatin1String(ZVSelectClassTableViewCell::kReuseIdentifier);
    auto* cell = qobject_cast<ZVSelectClassTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(id));
    if (!cell)
        cell = new ZVSelectClassTableViewCell(id);
    const auto grade = m_gradeArray.value(indexPath.section);
    // Positions the list cannot fill show an empty name.
    const auto c = grade ? grade->classes.value(indexPath.row) : nullptr;
    cell->classNameLabel()->setText(c ? c->className : QString());
    // A class tag is 1000 + 1000 × grade + row; for grade 2, row 3, that is 3003.
    cell->selectButton()->setTag(classTag(indexPath));
    // The mark is read from the selection list on every reload, so reused cells never keep an old
    // state.
    cell->selectButton()->setSelected(arrayForIndexPathOfSelectData.contains(indexPath));
    return cell;
}

ui::View* ZVSelectClassViewController::viewForHeaderInSection(ui::TableView*, int section)
{
    const double W = ui::Screen::mainScreen().size().width;
    // The header is built anew on every call; its 52-point height matches
    // heightForHeaderInSection.
    auto* header = new ui::View(ui::Rect(0, 0, W, 52));
    header->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#F8F8F8")));
    auto* label = new ui::Label(ui::Rect(15, 16, 100, 20));
    label->setFont(ui::Font::systemFont(14));
    label->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    label->setTextAlignment(ui::TextAlignment::Left);
    const auto grade = m_gradeArray.value(section);
    label->setText(grade ? grade->gradeName : QString());
    header->addSubview(label);
    auto* button = ZVSelectClassTableViewCell::checkMarkButton(ui::Rect(W - 39, 14, 24, 24));
    // A grade tag is 200 + grade, so grade 2's button is tagged 202.
    button->setTag(gradeTag(section));
    button->setSelected(isGradeSelected(section));
    QPointer<ZVSelectClassViewController> self(this);
    // The section is captured by value, so each header's button acts on its own grade.
    button->addTarget([self, section] {
        if (self)
            self->didClickButtonForSelectClass(section);
    });
    header->addSubview(button);
    return header;
}

void ZVSelectClassViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    // The row is deselected at once because the cell shows no selection; the check mark carries
    // the state instead.
    tableView->deselectRowAtIndexPath(indexPath, false);
    const int grade = indexPath.section;
    // Removing one class also un-chooses its grade and the all button.
    if (arrayForIndexPathOfSelectData.contains(indexPath)) {
        arrayForIndexPathOfSelectData.removeAll(indexPath);
        m_allClassButton->setSelected(false);
        removeGrade(grade);
    } else {
        arrayForIndexPathOfSelectData.append(indexPath);
        // Choosing the last missing class makes the grade chosen. With 3 classes and 2 already
        // chosen, tapping the third lists the grade, and the all button too if every grade is now
        // listed.
        if (isGradeFull(grade) && !isGradeSelected(grade)) {
            appendGrade(grade);
            if (arrayForSelectSection.size() == m_gradeArray.size())
                m_allClassButton->setSelected(true);
        }
    }
    m_mainTableView->reloadData();
}

void ZVSelectClassViewController::didClickButtonForSelectClass(int grade)
{
    QPointer<ZVSelectClassViewController> self(this);
    // Un-choosing a grade clears its rows at once; choosing it adds the rows only after the delay.
    if (isGradeSelected(grade)) {
        removeGrade(grade);
        m_allClassButton->setSelected(false);
        arrayForIndexPathOfSelectData.removeIf([grade](const ui::IndexPath& p) { return p.section == grade; });
    } else {
        appendGrade(grade);
        if (arrayForSelectSection.size() == m_gradeArray.size())
            m_allClassButton->setSelected(true);
    }
    // The header shows its mark at once; the rows follow a moment later.
    m_mainTableView->reloadData();
    // The delayed step checks the grade again, because a second tap within kGroupDelay may have
    // un-chosen it; the table is reloaded either way.
    platform::dispatch::after(kGroupDelay, [self, grade] {
        if (!self)
            return;
        if (self->isGradeSelected(grade))
            self->chooseMissingClasses(grade);
        self->m_mainTableView->reloadData();
    });
}

void ZVSelectClassViewController::didClickButtonForSelectAllClass()
{
    QPointer<ZVSelectClassViewController> self(this);
    // Turning the all button off clears both lists at once; the rows lose their marks on the
    // delayed reload.
    if (m_allClassButton->isSelected()) {
        m_allClassButton->setSelected(false);
        arrayForIndexPathOfSelectData.clear();
        arrayForSelectSection.clear();
        platform::dispatch::after(kGroupDelay, [self] {
            if (self)
                self->m_mainTableView->reloadData();
        });
        return;
    }
    // The mark shows at once, and the delayed fill runs only if the button is still selected by
    // then.
    m_allClassButton->setSelected(true);
    platform::dispatch::after(kGroupDelay, [self] {
        if (!self || !self->m_allClassButton->isSelected())
            return;
        for (int grade = 0; grade < self->m_gradeArray.size(); ++grade) {
            self->appendGrade(grade);
            self->chooseMissingClasses(grade);
        }
        self->m_mainTableView->reloadData();
    });
}

void ZVSelectClassViewController::didClickButtonForFinish()
{
    // Only what is listed is handed back: nothing while the classes could not be loaded.
    dropPositionsNotListed();
    // Positions are turned into class models in the order they were chosen, and a position whose
    // class entry is null is skipped.
    QList<std::shared_ptr<ZVClassModel>> classes;
    for (const ui::IndexPath& p : std::as_const(arrayForIndexPathOfSelectData)) {
        const auto grade = m_gradeArray.value(p.section);
        if (const auto c = grade ? grade->classes.value(p.row) : nullptr)
            classes.append(c);
    }
    // The positions and grade texts go back with the classes so the opener can keep them for the
    // next opening.
    if (selectClassIdBlock)
        selectClassIdBlock(classes, arrayForIndexPathOfSelectData, arrayForSelectSection);
    // The screen is popped only when it sits in a navigation controller.
    if (ui::NavigationController* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void ZVSelectClassViewController::didClickButtonForCancel()
{
    // Nothing is handed back, so the edits made here are discarded.
    if (ui::NavigationController* nav = navigationController())
        nav->popViewControllerAnimated(true);
}
