/*
 * A two-pane picker: the left table lists grades, and the right table lists the books or classes
 * of the grade shown. m_typeStr fixes the mode. 选择教材 loads grades with textbooks by subjectId; any
 * other value loads grades with classes. The recorded left row decides the white highlight and the
 * right pane's items, and the recorded right row decides the tick. On 完成 a textbook is handed back
 * through the block and the screen pops. A class is instead sent to addTeacherClass, whose success
 * later calls the block with an empty list and pops.
 */
#include "ZVSelectTextbookViewController.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Color.h"
#include "Dispatch.h"
#include "Font.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "Screen.h"
#include "ZVClassModel.h"
#include "ZVCloudTeachRequestHTTPTool.h"
#include "ZVCommonFunctions.h"
#include "ZVGetClass.h"
#include "ZVGetTextbookModel.h"
#include "ZVGradeModel.h"
#include "ZVGradeModel2.h"
#include "ZVNoticationHTTPTool.h"
#include "ZVSelectCourseTableViewCell.h"
#include "ZVSetUpSupport.h"
#include "ZVTextbookModel.h"

#include <QPointer>

namespace {

// Width of the grade pane; the item pane begins at this x and takes the rest, 265 points on a
// 375-point screen.
constexpr double kGradePaneWidth = 110;

// Widens a list of a concrete model type to ZVModel pointers, so grades, books and classes fit
// this controller's lists; the pointers share the same objects.
template <class T>
QList<std::shared_ptr<ZVModel>> selectTextbookModels(const QList<std::shared_ptr<T>>& list)
{
    QList<std::shared_ptr<ZVModel>> out;
    for (const auto& item : list)
        out.append(item);
    return out;
}

} // namespace

// m_load is built with a callback that requests the grades again.
ZVSelectTextbookViewController::ZVSelectTextbookViewController()
    : m_load([this] { requestGrades(); })
{
}

ZVSelectTextbookViewController::~ZVSelectTextbookViewController()
{
    // Both tables forget this controller before it goes, so neither calls into it afterwards.
    for (ui::TableView* table : {m_leftTableView, m_rightTableView}) {
        if (table) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
    }
}

void ZVSelectTextbookViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(0);
    // Only the two known modes get a title; any other m_typeStr leaves the screen untitled and
    // behaves as the class picker.
    if (m_typeStr == u"选择教材" || m_typeStr == u"选择班级")
        setTitle(m_typeStr);
    view()->setBackgroundColor(ui::colors::white());
    navigationItem()->setLeftBarButtonItem(ZVSetUpSupport::popItem(this, QStringLiteral("取消")));
    navigationItem()->setRightBarButtonItem(
        ZVSetUpSupport::actionItem(this, QStringLiteral("完成"), &ZVSelectTextbookViewController::didClickButtonForComplete));

    const ui::Size screen = ui::Screen::mainScreen().size();
    const double H = screen.height - 64;
    m_leftTableView = new ui::TableView(ui::Rect(0, 0, kGradePaneWidth, H), ui::TableViewStyle::Plain);
    m_leftTableView->setTag(1);
    m_leftTableView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#F8F8F8")));
    m_leftTableView->registerCell(QStringLiteral("Cell"), [](const QString& id) -> ui::TableViewCell* {
        return new ui::TableViewCell(ui::TableViewCellStyle::Default, id);
    });
    m_rightTableView = new ui::TableView(ui::Rect(kGradePaneWidth, 0, screen.width - kGradePaneWidth, H), ui::TableViewStyle::Plain);
    m_rightTableView->registerCell(QLatin1String(ZVSelectCourseTableViewCell::kReuseIdentifier),
                                   [](const QString& id) -> ui::TableViewCell* { return new ZVSelectCourseTableViewCell(id); });
    for (ui::TableView* table : {m_leftTableView, m_rightTableView}) {
        table->setDataSource(this);
        table->setDelegate(this);
        table->setTableFooterView(new ui::View());
        view()->addSubview(table);
    }

    // Class mode asks for every class with "1"; textbook mode leaves the flag empty and sends the
    // subject id instead.
    if (!isTextbookMode())
        m_isGetAllClass = QStringLiteral("1");
    requestGrades();
}

void ZVSelectTextbookViewController::requestGrades()
{
    QPointer<ZVSelectTextbookViewController> self(this);
    // Shared by both requests: the grades replace the left list and only the left table reloads.
    // The right pane is filled as the grade cells are drawn.
    auto accepted = [self](const QList<std::shared_ptr<ZVModel>>& grades) {
        self->m_arrayForRequestData = grades;
        self->m_leftTableView->reloadData();
    };
    // A failure lays its page over both panes.
    if (isTextbookMode()) {
        ZVSetUpSupport::load<ZVGetTextbookModel>(this, m_load, view(), &ZVCloudTeachRequestHTTPTool::getTextbookWithParam,
                                                 {{QStringLiteral("subjectId"), m_courseId}},
                                                 [accepted](ZVGetTextbookModel& r) { accepted(selectTextbookModels(r.grades)); });
    } else {
        ZVSetUpSupport::load<ZVGetClass>(this, m_load, view(), &ZVNoticationHTTPTool::getClassWithParam,
                                         {{QStringLiteral("isGetAllClass"), m_isGetAllClass}},
                                         [accepted](ZVGetClass& r) { accepted(selectTextbookModels(r.grades)); });
    }
}

QList<std::shared_ptr<ZVModel>> ZVSelectTextbookViewController::rightItemsOfGrade(int row) const
{
    // A row with no grade gives an empty right pane. The casts rely on the grades coming from the
    // request of the same mode: ZVGradeModel2 with books in textbook mode, ZVGradeModel with
    // classes otherwise.
    const auto grade = m_arrayForRequestData.value(row);
    if (!grade)
        return {};
    if (isTextbookMode())
        return selectTextbookModels(std::static_pointer_cast<ZVGradeModel2>(grade)->books);
    return selectTextbookModels(std::static_pointer_cast<ZVGradeModel>(grade)->classes);
}

int ZVSelectTextbookViewController::numberOfRowsInSection(ui::TableView* tableView, int)
{
    // Both tables share this controller and are told apart by pointer: the left counts grades, the
    // right counts the items now shown.
    return int(tableView == m_leftTableView ? m_arrayForRequestData.size() : m_rightData.size());
}

double ZVSelectTextbookViewController::heightForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath&)
{
    // Grade rows are 49 points tall, item rows 52.
    return tableView == m_leftTableView ? 49 : 52;
}

ui::TableViewCell* ZVSelectTextbookViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    return tableView == m_leftTableView ? gradeCell(tableView, indexPath) : itemCell(tableView, indexPath);
}

void ZVSelectTextbookViewController::showRightItems(const QList<std::shared_ptr<ZVModel>>& items)
{
    // The list is replaced at once, so any count the right table takes from now on already sees
    // it.
    m_rightData = items;
    // The right pane is redrawn once the grade being drawn is finished.
    QPointer<ui::TableView> right(m_rightTableView);
    platform::dispatch::main([right] {
        if (right)
            right->reloadData();
    });
}

ui::TableViewCell* ZVSelectTextbookViewController::gradeCell(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("Cell"), indexPath);
    const auto grade = m_arrayForRequestData.value(indexPath.row);
    QString gradeName;
    if (grade)
        gradeName = isTextbookMode() ? std::static_pointer_cast<ZVGradeModel2>(grade)->gradeName : std::static_pointer_cast<ZVGradeModel>(grade)->gradeName;
    cell->textLabel()->setText(gradeName);
    cell->textLabel()->setFont(ui::Font::systemFont(13));
    cell->textLabel()->setTextColor(ZVColorFromHexString(QStringLiteral("#666666")));
    const QColor grey = ZVColorFromHexString(QStringLiteral("#F8F8F8")), white = ZVColorFromHexString(QStringLiteral("#FFFFFF"));
    cell->setBackgroundColor(grey);
    // In textbook mode, a preset grade name turns the row with that name white and fills the right
    // pane with its books. Otherwise, on first entry without a preset, the first grade cell drawn
    // turns white and the right pane shows grade 0's items, whatever row is being drawn.
    // m_isFirstInto is cleared, so this happens once.
    if (isTextbookMode() && !m_oldGradeNameStr.isEmpty() && m_oldGradeNameStr == gradeName) {
        cell->setBackgroundColor(white);
        showRightItems(rightItemsOfGrade(indexPath.row));
    } else if (m_oldGradeNameStr.isEmpty() && m_isFirstInto) {
        m_isFirstInto = false;
        // Only textbook mode records that row, so in class mode the recorded-grade rule below has
        // nothing to apply until the teacher taps a grade.
        if (isTextbookMode())
            m_leftSelection.append(indexPath);
        cell->setBackgroundColor(white);
        showRightItems(rightItemsOfGrade(0));
    }
    // Once a grade is recorded, it alone decides white or grey, overriding both cases above.
    if (!m_leftSelection.isEmpty())
        cell->setBackgroundColor(m_leftSelection.first().row == indexPath.row ? white : grey);
    return cell;
}

ui::TableViewCell* ZVSelectTextbookViewController::itemCell(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVSelectCourseTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVSelectCourseTableViewCell::kReuseIdentifier), indexPath));
    const auto item = m_rightData.value(indexPath.row);
    // The check is cleared first because cells are reused; the tag is the base plus the row.
    cell->selectButton()->setTag(kSelectTagBase + indexPath.row);
    cell->selectButton()->setSelected(false);
    if (isTextbookMode()) {
        const auto book = std::static_pointer_cast<ZVTextbookModel>(item);
        cell->courseLabel()->setText(book ? book->bookName : QString());
        // A preset textbook id ticks the matching book and records its row once; the contains
        // check keeps redraws from adding the row twice.
        if (book && !m_textbookIdStr.isEmpty() && m_textbookIdStr == book->bookId) {
            cell->selectButton()->setSelected(true);
            if (!m_rightSelection.contains(indexPath))
                m_rightSelection.append(indexPath);
        }
    } else {
        // Class rows have no preset: a class is ticked only after a tap.
        const auto schoolClass = std::static_pointer_cast<ZVClassModel>(item);
        cell->courseLabel()->setText(schoolClass ? schoolClass->className : QString());
    }
    // Only the first recorded row is ticked.
    if (!m_rightSelection.isEmpty())
        cell->selectButton()->setSelected(m_rightSelection.first().row == indexPath.row);
    return cell;
}

void ZVSelectTextbookViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    if (tableView == m_leftTableView) {
        // The white background marks the grade shown; a selection kept would lay the grey
        // highlight over it, a second look for the same state.
        tableView->deselectRowAtIndexPath(indexPath, false);
        // A tapped grade ends the first-entry rule and becomes the only recorded grade. In
        // textbook mode the presets are dropped, so later redraws neither tick a book nor
        // highlight a grade by them. The right pane is filled at once. Its selection is cleared
        // because its rows now belong to another grade.
        m_isFirstInto = false;
        m_leftSelection = {indexPath};
        m_leftTableView->reloadData();
        m_rightData.clear();
        if (isTextbookMode()) {
            m_textbookIdStr.clear();
            m_oldGradeNameStr.clear();
        }
        m_rightData = rightItemsOfGrade(indexPath.row);
        m_rightSelection.clear();
        m_rightTableView->reloadData();
        return;
    }
    // A tap on an item already ticked does nothing, and a tap whose cell is not on screen is
    // ignored.
    auto* cell = static_cast<ZVSelectCourseTableViewCell*>(m_rightTableView->cellForRowAtIndexPath(indexPath));
    if (cell && !cell->selectButton()->isSelected()) {
        cell->selectButton()->setSelected(true);
        m_rightSelection = {indexPath};
        m_rightTableView->reloadData();
    }
}

void ZVSelectTextbookViewController::didClickButtonForComplete()
{
    // Without a ticked item, 完成 does nothing; a recorded row past the end of the current list has
    // the same result.
    if (m_rightSelection.isEmpty())
        return;
    const auto record = m_rightData.value(m_rightSelection.first().row);
    if (!record)
        return;
    m_arrayForSelectedDataOfRightTableView = {record};
    if (isTextbookMode()) {
        if (m_selectDataBlock)
            m_selectDataBlock(m_arrayForSelectedDataOfRightTableView);
        if (navigationController())
            navigationController()->popViewControllerAnimated(true);
        return;
    }
    // Class mode: the id is kept for addTeacherClass, which sends it as classId.
    m_classId = std::static_pointer_cast<ZVClassModel>(record)->classId;
    addTeacherClass();
}

void ZVSelectTextbookViewController::addTeacherClass()
{
    // The list of classes this picker came from loads again even if the teacher has left it.
    ZVSetUpSupport::change<ZVSelectTextbookViewController>(
        this, &ZVCloudTeachRequestHTTPTool::addTeacherClassWithParam, {{QStringLiteral("classId"), m_classId}},
        [changed = m_selectDataBlock](ZVSelectTextbookViewController* screen) {
            ZVHUD::showSuccess(QStringLiteral("新增班级成功"));
            QPointer<ZVSelectTextbookViewController> self(screen);
            // After half a second the copied block runs with an empty list, which only says that a
            // class was added. The copy lets the block run even if the screen is gone by then,
            // while the pop needs the screen.
            platform::dispatch::after(0.5, [self, changed] {
                if (changed)
                    changed({});
                if (self && self->navigationController())
                    self->navigationController()->popViewControllerAnimated(true);
            });
        },
        ZVSetUpSupport::classAddDraft(), ZVSetUpSupport::classAddAsk());
}
