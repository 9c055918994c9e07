/*
 * Lets the teacher set the classes they teach: the teacher's classes are loaded, flattened from
 * grades into one list shown as table rows, and can be deleted one by one or added through the
 * textbook picker. A full-screen invitation to add a class covers the table until the first load
 * ends, whether it succeeds or fails. Deletions, the lost class add and the end of first-time
 * set-up go through ZVSetUpSupport and ZVLostChanges with a draft key each, so an answer that
 * never arrived can be asked about later. Each change that lands reloads the signed-in user and
 * then the list.
 */
#include "ZVSetClassViewController.h"

#include "AlertController.h"
#include "BarButtonItem.h"
#include "Button.h"
#include "Color.h"
#include "Dispatch.h"
#include "Font.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "Screen.h"
#include "ZVAppRoot.h"
#include "ZVClassListTableViewCell.h"
#include "ZVCloudTeachRequestHTTPTool.h"
#include "ZVCommonFunctions.h"
#include "ZVGetClass.h"
#include "ZVNoticationHTTPTool.h"
#include "ZVSelectTextbookViewController.h"
#include "ZVSetUpSupport.h"
#include "ZVSignIn.h"
#include "ZVTextTruth.h"

#include <QPointer>
#include <memory>

namespace {

// Both add buttons share this look: the bottom bar and the smaller one on the invitation, which
// the caller also rounds.
ui::Button* setClassAddButton(const ui::Rect& frame)
{
    auto* button = new ui::Button(frame, ui::Button::Type::Custom);
    button->setTitle(QStringLiteral("+ 添加班级"));
    button->titleLabel()->setFont(ui::Font::systemFont(16));
    button->setTitleColor(ui::colors::white());
    button->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#338af7")));
    return button;
}

} // namespace

// m_load is built around requestForGetClass and handed to ZVSetUpSupport::load on every load of
// the list.
ZVSetClassViewController::ZVSetClassViewController() : m_load([this] { requestForGetClass(); }) { }

// The table holds this controller as data source and delegate, so both links are cut before the
// controller goes.
ZVSetClassViewController::~ZVSetClassViewController()
{
    if (m_mainTableView) {
        m_mainTableView->setDataSource(nullptr);
        m_mainTableView->setDelegate(nullptr);
    }
}

void ZVSetClassViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(0);
    setTitle(QStringLiteral("设置授课班级"));
    view()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    // Only in first-time set-up does the bar get the back item and "完成"; no other code path here
    // reaches didClickButtonForFinish.
    if (m_isInitClass) {
        navigationItem()->setLeftBarButtonItem(ZVSetUpSupport::popItem(this, QStringLiteral("上一步")));
        navigationItem()->setRightBarButtonItem(
            ZVSetUpSupport::actionItem(this, QStringLiteral("完成"), &ZVSetClassViewController::didClickButtonForFinish));
    }
    const ui::Size screen = ui::Screen::mainScreen().size();
    const double W = screen.width, H = screen.height - 64;

    // The table and the add bar tile the height: the table ends at H - kAddBarHeight, exactly
    // where the bar begins.
    m_mainTableView = new ui::TableView(ui::Rect(0, 0, W, H - kAddBarHeight), ui::TableViewStyle::Plain);
    m_mainTableView->registerCell(QLatin1String(ZVClassListTableViewCell::kReuseIdentifier), [](const QString& id) -> ui::TableViewCell* {
        auto* cell = new ZVClassListTableViewCell(id);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        return cell;
    });
    m_mainTableView->setDataSource(this);
    m_mainTableView->setDelegate(this);
    m_mainTableView->setTableFooterView(new ui::View());
    view()->addSubview(m_mainTableView);
    m_addButton = setClassAddButton({0, H - kAddBarHeight, W, kAddBarHeight});
    m_addButton->addTarget([this] { didClickButtonForAddClass(); }, ui::ControlEvent::TouchUpInside, this);
    view()->addSubview(m_addButton);

    // Until the teacher's classes are known the screen offers only adding one.
    m_defaultView = new ui::View(ui::Rect(0, 0, screen.width, screen.height));
    m_defaultView->setBackgroundColor(ui::colors::white());
    auto* tip = new ui::Label(ui::Rect(0, 120, W, 24));
    tip->setText(QStringLiteral("请添加您任课的班级"));
    tip->setTextAlignment(ui::TextAlignment::Center);
    tip->setFont(ui::Font::systemFont(15));
    tip->setTextColor(ZVColorFromHexString(QStringLiteral("#999999")));
    m_defaultView->addSubview(tip);
    auto* add = setClassAddButton({(W - 160) / 2, 164, 160, 40});
    add->setCornerRadius(4);
    add->addTarget([this] { didClickButtonForAddClass(); }, ui::ControlEvent::TouchUpInside, this);
    m_defaultView->addSubview(add);
    view()->addSubview(m_defaultView);

    requestForGetClass();
}

void ZVSetClassViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    // Every time the screen appears, a class add whose answer was lost is looked into again.
    settleLostClassAdd();
}

void ZVSetClassViewController::settleLostClassAdd()
{
    const QString draft = ZVSetUpSupport::classAddDraft();
    // No lost add recorded under the draft key means there is nothing to ask the school.
    if (!ZVLostChanges::lostOf(draft))
        return;
    QPointer<ZVSetClassViewController> self(this);
    ZVLostChanges::settle(draft, ZVSetUpSupport::classAddAsk(), [self](ZVLostChanges::Held held, const QJsonObject&) {
        if (held == ZVLostChanges::Held::Yes) {
            // The last word the teacher had of it was that trying again is safe.
            ZVHUD::showSuccess(QStringLiteral("新增班级成功"));
            // The signed-in user is read again even when the screen is gone, because the teacher's
            // classes have changed either way.
            ZVSignIn::reloadSignedInUser();
            if (self)
                self->requestForGetClass();
            return;
        }
        // Any outcome besides Yes and No leaves the question open, so it is scheduled again, but
        // only while the screen still exists.
        if (held == ZVLostChanges::Held::No || !self)
            return;
        // Out of view, the screen asks when it comes back.
        self->m_askAgain.schedule([self] { self->settleLostClassAdd(); });
    });
}

void ZVSetClassViewController::requestForGetClass()
{
    QPointer<ZVSetClassViewController> self(this);
    // A failure says why in the list's place; the invitation to add a first class would say
    // there is none.
    ZVSetUpSupport::load<ZVGetClass>(
        this, m_load, m_mainTableView, &ZVNoticationHTTPTool::getClassWithParam,
        {{QStringLiteral("isGetAllClass"), QStringLiteral("0")}},
        [self](ZVGetClass& result) {
            self->m_defaultView->setHidden(true);
            // The grades are flattened in order and null grades or classes are skipped, so row n
            // is m_classArray[n]; for example grades A{c1,c2} and B{c3} give rows c1, c2, c3.
            self->m_arrayForRequestData = result.grades;
            self->m_classArray.clear();
            for (const auto& grade : std::as_const(self->m_arrayForRequestData))
                if (grade)
                    for (const auto& c : grade->classes)
                        if (c)
                            self->m_classArray.append(c);
            self->m_mainTableView->reloadData();
        },
        [self] { self->m_defaultView->setHidden(true); });
}

ui::TableViewCell* ZVSetClassViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVClassListTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVClassListTableViewCell::kReuseIdentifier), indexPath));
    // value() yields an empty model for a row past the end, so the cell then shows no name.
    const auto model = m_classArray.value(indexPath.row);
    cell->classNamelabel()->setText(model ? model->className : QString());
    ui::Button* del = cell->delateButton();
    // Cells are reused, so the targets of a row shown earlier must go, or one tap would also act
    // on that old row.
    del->removeAllTargets();
    // The last class stays, and so does a class the teacher manages.
    const bool keep = m_classArray.size() == 1 || (model && ZVTextTruth::boolValue(model->isManager));
    del->setHidden(keep);
    if (!keep) {
        // The tag carries the row: row 2 gets kDeleteTagBase + 2, and didClickButtonForDeleteClass
        // subtracts the base again.
        del->setTag(kDeleteTagBase + indexPath.row);
        del->addTarget([this, del] { didClickButtonForDeleteClass(del); }, ui::ControlEvent::TouchUpInside, this);
    }
    return cell;
}

void ZVSetClassViewController::didClickButtonForDeleteClass(ui::Button* button)
{
    // A tag whose row is no longer in the list gives an empty model, and the tap does nothing.
    const auto model = m_classArray.value(button->tag() - kDeleteTagBase);
    if (!model)
        return;
    // The id is kept for the request that the alert's "确定" starts, because that action carries no
    // argument.
    m_deleteClassIdStr = model->classId;
    auto* alert = ui::AlertController::alertControllerWithTitle(QStringLiteral("确定删除该班级吗？"), QString(), ui::AlertController::Style::Alert);
    alert->addAction(ui::AlertAction::action(QStringLiteral("取消"), ui::AlertAction::Style::Cancel));
    QPointer<ZVSetClassViewController> self(this);
    alert->addAction(ui::AlertAction::action(QStringLiteral("确定"), ui::AlertAction::Style::Default, [self] {
        if (self)
            self->requestForDeleteTeacherClass();
    }));
    presentViewController(alert, true);
}

void ZVSetClassViewController::requestForDeleteTeacherClass()
{
    // The draft key "class-delete/<id>" and classDeleteAsk let a lost answer be settled later; the
    // success callback may get a null screen, so only the list reload needs it.
    ZVSetUpSupport::change<ZVSetClassViewController>(this, &ZVCloudTeachRequestHTTPTool::deleteTeacherClassWithParam,
                                                     {{QStringLiteral("classId"), m_deleteClassIdStr}}, [](ZVSetClassViewController* self) {
                                                         ZVHUD::showSuccess(QStringLiteral("删除班级成功"));
                                                         ZVSignIn::reloadSignedInUser();
                                                         if (self)
                                                             self->reloadLater();
                                                     },
                                                     ZVSetUpSupport::draftOf(QStringLiteral("class-delete/") + m_deleteClassIdStr),
                                                     ZVSetUpSupport::classDeleteAsk());
}

void ZVSetClassViewController::reloadLater()
{
    QPointer<ZVSetClassViewController> self(this);
    // The list is read again half a second later, and only if the screen still exists.
    platform::dispatch::after(0.5, [self] {
        if (self)
            self->requestForGetClass();
    });
}

void ZVSetClassViewController::didClickButtonForAddClass()
{
    // The picker reports the classes it picked, but they are not used here: its callback reloads
    // the user, hides the invitation and reads the list again.
    auto* picker = new ZVSelectTextbookViewController();
    picker->setTypeStr(QStringLiteral("选择班级"));
    picker->setIsFirstInto(true);
    QPointer<ZVSetClassViewController> self(this);
    picker->setSelectDataBlock([self](const QList<std::shared_ptr<ZVModel>>&) {
        if (!self)
            return;
        ZVSignIn::reloadSignedInUser();
        self->m_defaultView->setHidden(true);
        self->reloadLater();
    });
    if (ui::NavigationController* nav = navigationController())
        nav->pushViewController(picker, true);
}

void ZVSetClassViewController::didClickButtonForFinish()
{
    // This guard keeps the finish request to first-time set-up.
    if (m_isInitClass)
        requestForTeacherInitFinished();
}

void ZVSetClassViewController::requestForTeacherInitFinished()
{
    // The set-up is over at the school whatever became of this screen: the home follows.
    ZVSetUpSupport::change<ZVSetClassViewController>(this, &ZVCloudTeachRequestHTTPTool::teacherInitFinishedWithParam, {}, [](ZVSetClassViewController*) {
        ZVHUD::showSuccess(QStringLiteral("教师初始化成功"));
        // The home opens on the user the set-up has made (the post follows the subjects): it
        // waits for the user read again as well as for the toast's half second.
        auto waiting = std::make_shared<int>(2);
        auto home = [waiting] {
            if (--*waiting == 0)
                ZVAppRoot::setRootViewControllerWithType(ZVRootTypeHome);
        };
        ZVSignIn::reloadSignedInUser(home);
        platform::dispatch::after(0.5, home);
    }, ZVSetUpSupport::draftOf(QStringLiteral("init-finished")), ZVSetUpSupport::initFinishedAsk());
}
