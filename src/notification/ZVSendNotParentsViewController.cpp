/*
 * Lets a teacher pick classes as receivers. Grades are the table's sections and their classes are
 * its rows, with a tick for each class, one for each grade header and one for all classes. Each
 * tick writes the class model's select flag and the grade's gradeSelect, and pick() keeps m_picked
 * (ids with their names) in step with those flags. The classes come from the server, unless
 * m_backArr was handed in; then its picks are shown again and nothing is fetched. "完成" pops the
 * screen and hands the picks to the getClassId delegate, while tapping a class also fetches its
 * members, which drawClassStudent shows in a popup grid with its own checks.
 */
#include "ZVSendNotParentsViewController.h"

#include "BarButtonItem.h"
#include "ZVClassModel.h"
#include "ZVGetClass.h"
#include "ZVGetStudentModel.h"
#include "ZVGradeModel.h"
#include "ZVNotBarButton.h"
#include "Button.h"
#include "Font.h"
#include "Label.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "ImageView.h"
#include "Screen.h"
#include "WebImage.h"
#include "ZVBaseHTTPParam.h"
#include "ZVChooseParentsTableViewCell.h"
#include "ZVChooseSendNotCollectionViewCell.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonVariable.h"
#include "ZVNotCheckButton.h"
#include "ZVNoticationHTTPTool.h"
#include "ZVSearchViewController.h"

namespace {

// The user id and token that each request here sends; the id is empty when there is no user.
QJsonObject classPickerKeys()
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    return {{QStringLiteral("userId"), user ? user->userId : QString()},
            {QStringLiteral("token"), ZVCommonVariable::sharedZVCommonVariable().token()}};
}

// Also true for a grade with no classes, since nothing in it is left unpicked.
bool everyClassPicked(const ZVGradeModel& grade)
{
    for (const auto& cls : grade.classes)
        if (!cls->select)
            return false;
    return true;
}

// A 14-point dark caption placed beside a check button, used for "所有班级" and for each grade's name.
ui::Label* classPickerCaption(const ui::Rect& frame, const QString& text)
{
    auto* label = new ui::Label(frame);
    label->setFont(ui::Font::systemFont(14));
    label->setTextColor(ZVColorFromHexString(QStringLiteral("#383838")));
    label->setText(text);
    return label;
}

// Height of the yellow hint band; the table starts below it until closeClick gives the space back.
constexpr double kHintHeight = 40;
constexpr const char* kClassStudentCell = "ZVChooseSendNotCollectionViewCell";

} // namespace

ZVSendNotParentsViewController::ZVSendNotParentsViewController() = default;

void ZVSendNotParentsViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    const ui::Size screen = ui::Screen::mainScreen().size();

    // When a list of grades is handed in, m_picked is rebuilt from the class flags it carries, so
    // the ids and the ticks agree from the start.
    if (!m_backArr.isEmpty()) {
        m_gradeArr = ZVPickedReceivers::deepCopy(m_backArr, &ZVGradeModel::classes);
        for (const auto& grade : std::as_const(m_gradeArr))
            for (const auto& cls : grade->classes)
                if (cls->select)
                    m_picked.add(cls->classId, cls->className);
    }

    setTitle(m_titleString);
    view()->setBackgroundColor(QColor(255, 255, 255));
    navigationItem()->setRightBarButtonItem(ZVNotBarButton::make(QStringLiteral("完成"), [this] { rightClick(); }, this));

    m_hintView = new ui::View(ui::Rect(0, 0, screen.width, kHintHeight));
    m_hintView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#fff3bb")));
    auto* hint = new ui::Label(ui::Rect(15, 10, screen.width - 50, 20));
    hint->setFont(ui::Font::systemFont(12));
    hint->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    hint->setText(QStringLiteral("提示：通知会发送给对应班级的学生家长!"));
    m_hintView->addSubview(hint);
    m_closeButton = new ui::Button(ui::Rect(screen.width - 30, 13, 15, 15));
    m_closeButton->setImage(ui::Image::named(QStringLiteral("notificationCenter_image_delete")));
    m_closeButton->addTarget([this] { closeClick(); }, ui::ControlEvent::TouchUpInside, this);
    m_hintView->addSubview(m_closeButton);
    view()->addSubview(m_hintView);

    // The table starts right under the hint band, 40 points down, and is 40 points shorter because
    // of it.
    m_tableView = new ui::TableView(ui::Rect(0, kHintHeight, screen.width, screen.height - 64 - kHintHeight));
    m_tableView->setRowHeight(52);
    m_tableView->setSectionHeaderHeight(52);
    m_tableView->setTableFooterView(new ui::View());
    m_tableView->registerCell(QLatin1String(ZVChooseParentsTableViewCell::kReuseIdentifier),
                              [](const QString&) { return new ZVChooseParentsTableViewCell(); });
    auto* header = new ui::View(ui::Rect(0, 0, screen.width, 50));
    header->setBackgroundColor(QColor(255, 255, 255));
    // The table's own header holds the all-classes tick, above every grade section.
    m_chooseAllButton = ZVNotCheckButton::make({15, 15, 25, 25});
    m_chooseAllButton->addTarget([this] { chooseAllClick(); }, ui::ControlEvent::TouchUpInside, this);
    header->addSubview(m_chooseAllButton);
    header->addSubview(classPickerCaption({m_chooseAllButton->frame().maxX() + 7, 18, 150, 20}, QStringLiteral("所有班级")));
    m_tableView->setTableHeaderView(header);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);

    // Sets the all tick from what is loaded. With no grades yet, everyGradeMarked gives false, so
    // the tick starts off.
    updateAllMark();
    // Students get their own notifications: the hint about parents is not theirs.
    if (m_titleString == u"选择班级")
        closeClick();
    // Asked once the list is laid out: its busy message, or the page of a failure, lies in it.
    if (m_backArr.isEmpty())
        postURL();
}

void ZVSendNotParentsViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    if (ui::NavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(false, animated);
        nav->navigationBar()->setUserInteractionEnabled(true);
    }
}

void ZVSendNotParentsViewController::postURL()
{
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    QJsonObject keys = classPickerKeys();
    keys.insert(QStringLiteral("isGetAllClass"), QStringLiteral("0"));
    param.addDictionary(keys);
    // Under "所有班级", where the classes would be.
    m_load.setUp(m_tableView, m_tableView, m_tableView->tableHeaderView()->height());
    // A reply replaces the grades shown and keeps the whole result in m_gradeModel alongside them;
    // then the all tick and the table are refreshed.
    m_load.request(this, &ZVNoticationHTTPTool::getClassWithParam, param, {[this](std::shared_ptr<ZVGetClass> result) {
                       m_gradeArr = result->grades;
                       m_gradeModel = std::move(result);
                       updateAllMark();
                       m_tableView->reloadData();
                   }});
}

// Fetches one class's members into m_userArr for the member popup. A failure is ignored and leaves
// the last list in place.
void ZVSendNotParentsViewController::postGetStudent(const QString& classId)
{
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    QJsonObject keys = classPickerKeys();
    keys.insert(QStringLiteral("classId"), classId);
    param.addDictionary(keys);
    // The reply may arrive after this screen is gone; the guard drops it in that case.
    QPointer<ZVSendNotParentsViewController> self(this);
    ZVNoticationHTTPTool::getStudentWithParam(
        param,
        [self](std::shared_ptr<ZVGetStudentModel> result) {
            if (self)
                self->m_userArr = result->users;
        },
        [](const ZVError&) {});
}

// Null for a section or row out of range, since QList::value gives an empty pointer there.
std::shared_ptr<ZVClassModel> ZVSendNotParentsViewController::modelFromIndexPath(const ui::IndexPath& indexPath) const
{
    const auto grade = m_gradeArr.value(indexPath.section);
    return grade ? grade->classes.value(indexPath.row) : nullptr;
}

// The grade's check button, found among its section header's children; null when there is no table
// or no header for that section.
ui::Button* ZVSendNotParentsViewController::gradeButton(int section) const
{
    ui::View* header = m_tableView ? m_tableView->headerViewForSection(section) : nullptr;
    return header ? header->findChild<ui::Button*>() : nullptr;
}

// Keeps the class flag and m_picked together; every tick and untick in this screen goes through
// here.
void ZVSendNotParentsViewController::pick(const std::shared_ptr<ZVClassModel>& cls, bool on)
{
    cls->select = on;
    if (on)
        m_picked.add(cls->classId, cls->className);
    else
        m_picked.remove(cls->classId);
}

// False when there are no grades or when every grade is empty.
bool ZVSendNotParentsViewController::hasClasses() const
{
    for (const auto& grade : std::as_const(m_gradeArr))
        if (!grade->classes.isEmpty())
            return true;
    return false;
}

// True only when every grade's flag is set and at least one class exists. For example, grade A
// ticked and grade B not gives false; with no grades the loop passes, but hasClasses makes the
// result false.
bool ZVSendNotParentsViewController::everyGradeMarked() const
{
    for (const auto& grade : std::as_const(m_gradeArr))
        if (!grade->gradeSelect)
            return false;
    return hasClasses();
}

void ZVSendNotParentsViewController::updateAllMark()
{
    if (m_chooseAllButton)
        m_chooseAllButton->setSelected(everyGradeMarked());
}

// Toggles one class, then derives its grade's flag from all of that grade's classes. Unticking one
// class of a fully ticked grade clears both the grade tick and the all tick.
void ZVSendNotParentsViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    const auto grade = m_gradeArr.value(indexPath.section);
    const auto cls = modelFromIndexPath(indexPath);
    if (!grade || !cls)
        return;
    pick(cls, !cls->select);
    grade->gradeSelect = everyClassPicked(*grade);
    updateAllMark();
    // The row reload leaves the section header as it is, so its button is set here by hand.
    if (ui::Button* button = gradeButton(indexPath.section))
        button->setSelected(grade->gradeSelect);
    tableView->reloadRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::None);
    // Members are fetched on an untick as well as on a tick, and the popup shows whichever list
    // came last.
    postGetStudent(cls->classId);
}

// Applies the grade's new flag to each of its classes. A half-ticked grade has its flag off, so a
// tap turns every class in it on.
void ZVSendNotParentsViewController::chooseGradeClick(int section)
{
    const auto grade = m_gradeArr.value(section);
    if (!grade)
        return;
    grade->gradeSelect = !grade->gradeSelect;
    for (const auto& cls : grade->classes)
        pick(cls, grade->gradeSelect);
    updateAllMark();
    m_tableView->reloadSections({section}, ui::TableViewRowAnimation::None);
    if (ui::Button* button = gradeButton(section))
        button->setSelected(grade->gradeSelect);
}

void ZVSendNotParentsViewController::chooseAllClick()
{
    // Nothing to pick: a tick here would send to no one as if to everyone.
    if (!hasClasses()) {
        updateAllMark();
        return;
    }
    // Ticks everything unless everything is already ticked. With one of three grades ticked, on is
    // true and all three get ticked; with all three ticked, it is false and all get unticked.
    const bool on = !everyGradeMarked();
    // Unticking starts from an empty pick; the loop below then clears each class flag.
    if (!on)
        m_picked.clear();
    for (const auto& grade : std::as_const(m_gradeArr)) {
        grade->gradeSelect = on;
        for (const auto& cls : grade->classes)
            pick(cls, on);
    }
    updateAllMark();
    m_tableView->reloadData();
}

// Everything the delegate receives is read before the pop, so nothing of this controller is used
// after it. The all flag is the state of the all tick, not a recount of the classes.
void ZVSendNotParentsViewController::rightClick()
{
    getClassId* delegate = m_delegate;
    const QStringList ids = m_picked.ids();
    const QStringList names = m_picked.names();
    const auto grades = m_gradeArr;
    const bool all = m_chooseAllButton->isSelected();
    if (ui::NavigationController* nav = navigationController())
        nav->popViewControllerAnimated(true);
    if (delegate)
        delegate->getID(ids, grades, names, all);
}

// Hides the hint and gives its 40 points to the table: a table at y 40 moves to 0 and grows by 40.
// The close button is hidden along with the band, so a tap cannot run this twice.
void ZVSendNotParentsViewController::closeClick()
{
    m_hintView->setHidden(true);
    const ui::Rect f = m_tableView->frame();
    m_tableView->setFrame({f.x(), 0, f.width(), f.height() + kHintHeight});
}

void ZVSendNotParentsViewController::searchClick()
{
    if (ui::NavigationController* nav = navigationController())
        nav->pushViewController(new ZVSearchViewController(), true);
}

// Opens the member popup, whose close goes to closeStudentClick, and fills it with the members
// fetched last; nothing is built when show gives no panel.
void ZVSendNotParentsViewController::drawClassStudent()
{
    const ui::Size screen = ui::Screen::mainScreen().size();
    ui::View* panel = m_studentPopup.show(navigationController(), m_tableView, ui::Rect(15, 120, screen.width - 30, screen.height - 160), 30,
                                          [this] { closeStudentClick(); });
    if (!panel)
        return;
    // Takes a snapshot, so a members reply that arrives while the popup is open does not change
    // the grid under it. The checks are item indexes into this list and start empty.
    m_studentArr = m_userArr;
    m_studentChecked.clear();

    ui::CollectionViewFlowLayout layout;
    // A member's name hangs 10 points below the 80-point item; a cell cannot draw outside its
    // item here, so the item takes the name in and the line spacing gives the 10 points back.
    layout.itemSize = {60, 90};
    layout.minimumLineSpacing = 23;
    layout.minimumInteritemSpacing = 2.7;
    layout.sectionInset = {50, 20, 20, 20};
    constexpr double kSureHeight = 35;
    const ui::Size size = panel->frame().size;
    // The grid leaves 55 points at the bottom. The 35-point button sits 10 points above the
    // panel's bottom edge, with 10 points between it and the grid.
    m_studentPopup.addGrid(ui::Rect(0, 0, size.width, size.height - kSureHeight - 20), layout, QLatin1String(kClassStudentCell),
                           [](const ui::Rect& frame) -> ui::CollectionViewCell* { return new ZVChooseSendNotCollectionViewCell(frame); }, this,
                           this);

    m_studentSureButton = new ui::Button(ui::Rect(20, size.height - kSureHeight - 10, size.width - 40, kSureHeight));
    m_studentSureButton->setTitle(QStringLiteral("确定"));
    m_studentSureButton->setTitleColor(ZVColorFromHexString(QStringLiteral("#333333")));
    m_studentSureButton->setBorderWidth(0.5);
    m_studentSureButton->setBorderColor(ZVColorFromHexString(QStringLiteral("#cccccc")));
    // Inserted at the back of the panel's subviews, where it does not overlap the grid.
    panel->insertSubview(m_studentSureButton, 0);
}

void ZVSendNotParentsViewController::closeStudentClick() { m_studentPopup.close(); }

ui::Button* ZVSendNotParentsViewController::studentSureButton() const { return m_studentSureButton; }

// Counts the snapshot, not m_userArr.
int ZVSendNotParentsViewController::numberOfItemsInSection(ui::CollectionView*, int) { return int(m_studentArr.size()); }

ui::CollectionViewCell* ZVSendNotParentsViewController::cellForItemAtIndexPath(ui::CollectionView* collectionView,
                                                                              const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVChooseSendNotCollectionViewCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifier(QLatin1String(kClassStudentCell), indexPath));
    const int item = indexPath.item();
    if (const auto member = m_studentArr.value(item)) {
        ui::WebImage::setImageWithURL(cell->imageView(), member->userHead);
        cell->nameLabel()->setText(member->userName);
    }
    // The check follows the item's index in the snapshot, so a reused cell never keeps another
    // member's check.
    cell->chooseButton()->setSelected(m_studentChecked.contains(item));
    return cell;
}

void ZVSendNotParentsViewController::didSelectItemAtIndexPath(ui::CollectionView* collectionView, const ui::IndexPath& indexPath)
{
    collectionView->deselectItemAtIndexPath(indexPath, false);
    const int item = indexPath.item();
    // QSet::remove reports whether the index was present: if it was, the member is unchecked;
    // otherwise it is added.
    if (!m_studentChecked.remove(item))
        m_studentChecked.insert(item);
    collectionView->reloadItemsAtIndexPaths({indexPath});
}

int ZVSendNotParentsViewController::numberOfSectionsInTableView(ui::TableView*) { return int(m_gradeArr.size()); }

// A section out of range gives zero rows.
int ZVSendNotParentsViewController::numberOfRowsInSection(ui::TableView*, int section)
{
    const auto grade = m_gradeArr.value(section);
    return grade ? int(grade->classes.size()) : 0;
}

ui::TableViewCell* ZVSendNotParentsViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVChooseParentsTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVChooseParentsTableViewCell::kReuseIdentifier)));
    if (const auto cls = modelFromIndexPath(indexPath)) {
        cell->classLabel()->setText(cls->className);
        // The tick comes from the class model, so a reused cell shows the current pick.
        cell->chooseButton()->setSelected(cls->isSelect());
    }
    return cell;
}

// Builds a fresh header on each call. Its check shows gradeSelect, and a tap carries this
// section's index to chooseGradeClick. A missing grade gives an unticked button with no name.
ui::View* ZVSendNotParentsViewController::viewForHeaderInSection(ui::TableView* tableView, int section)
{
    const auto grade = m_gradeArr.value(section);
    auto* header = new ui::View(ui::Rect(0, 0, tableView->width(), 52));
    header->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f8f8f8")));
    ui::Button* button = ZVNotCheckButton::make({15, 15, 25, 25});
    button->setBackgroundColor(QColor(255, 255, 255));
    button->setSelected(grade && grade->gradeSelect);
    button->addTarget([this, section] { chooseGradeClick(section); }, ui::ControlEvent::TouchUpInside, header);
    header->addSubview(button);
    header->addSubview(classPickerCaption({68, 18, 150, 20}, grade ? grade->gradeName : QString()));
    return header;
}
