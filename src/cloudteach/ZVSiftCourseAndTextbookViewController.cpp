/*
 * Lists the teacher's subject-and-textbook pairs read from the school. From here the teacher can
 * make a pair the main one, edit or add a pair on ZVAddOrEditCourseAndTextbookVC, pick a pair for
 * the screen below, or, in first-time set-up, go on to the class screen. Each row's buttons carry
 * the tag base plus the row, so a click maps back to its pair through pairForButton. Every change
 * or edit re-reads the list half a second later through requestListLater. In set-up a welcome view
 * covers the list until a pair is added; then "下一步" appears.
 */
#include "ZVSiftCourseAndTextbookViewController.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Color.h"
#include "Dispatch.h"
#include "Font.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "Screen.h"
#include "ZVAddOrEditCourseAndTextbookVC.h"
#include "ZVCloudTeachRequestHTTPTool.h"
#include "ZVCommonFunctions.h"
#include "ZVGetSetTextbookModel.h"
#include "ZVSetClassViewController.h"
#include "ZVSetTextbookModel.h"
#include "ZVSetUpSupport.h"
#include "ZVSiftCourseAndTextbookTableViewCell.h"
#include "ZVSignIn.h"

#include <QPointer>

namespace {

ui::Button* siftAddButton(const ui::Rect& frame)
{
    auto* button = new ui::Button(frame, ui::Button::Type::Custom);
    button->setTitle(QStringLiteral("+ 添加科目与教材"));
    button->titleLabel()->setFont(ui::Font::systemFont(16));
    button->setTitleColor(ui::colors::white());
    button->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#338af7")));
    return button;
}

// An id that is empty or a single space counts as unset.
bool siftIsUnset(const QString& id) { return id.isEmpty() || id == u" "; }

} // namespace

// m_load gets requestList as its retry, so the failure page's try-again reads the list anew.
ZVSiftCourseAndTextbookViewController::ZVSiftCourseAndTextbookViewController() : m_load([this] { requestList(); }) { }

ZVSiftCourseAndTextbookViewController::~ZVSiftCourseAndTextbookViewController()
{
    // Clearing both links stops the table from calling into a screen that is being destroyed.
    if (m_mainTableView) {
        m_mainTableView->setDataSource(nullptr);
        m_mainTableView->setDelegate(nullptr);
    }
}

void ZVSiftCourseAndTextbookViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(0);
    setTitle(QStringLiteral("设置科目与教材"));
    view()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    const ui::Size screen = ui::Screen::mainScreen().size();
    // H leaves 64 points for the bars. The table takes H minus kAddBarHeight, and the add bar
    // fills the strip below it.
    const double W = screen.width, H = screen.height - 64;

    m_mainTableView = new ui::TableView(ui::Rect(0, 0, W, H - kAddBarHeight), ui::TableViewStyle::Plain);
    m_mainTableView->registerCell(QLatin1String(ZVSiftCourseAndTextbookTableViewCell::kReuseIdentifier),
                                  [](const QString& id) -> ui::TableViewCell* { return new ZVSiftCourseAndTextbookTableViewCell(id); });
    m_mainTableView->setDataSource(this);
    m_mainTableView->setDelegate(this);
    m_mainTableView->setTableFooterView(new ui::View());
    view()->addSubview(m_mainTableView);
    m_addButton = siftAddButton({0, H - kAddBarHeight, W, kAddBarHeight});
    m_addButton->addTarget([this] { didClickButtonForAddCourseAndTextbook(); }, ui::ControlEvent::TouchUpInside, this);
    view()->addSubview(m_addButton);

    // Outside set-up the list is read at once. In set-up it is not read here; the welcome view
    // covers the whole area with its own add button, and m_isFirstLoad is passed on to the add
    // screen.
    if (!m_isInitCourseAndTextbook) {
        requestList();
        return;
    }
    m_isFirstLoad = true;
    m_defaultView = new ui::View(ui::Rect(0, 0, W, H));
    m_defaultView->setBackgroundColor(ui::colors::white());
    auto* tip = new ui::Label(ui::Rect(0, 120, W, 44));
    tip->setNumberOfLines(2);
    tip->setText(QStringLiteral("欢迎使用！\n请先设置您所教的科目与教材"));
    tip->setTextAlignment(ui::TextAlignment::Center);
    tip->setFont(ui::Font::systemFont(15));
    tip->setTextColor(ZVColorFromHexString(QStringLiteral("#999999")));
    m_defaultView->addSubview(tip);
    auto* add = siftAddButton({(W - 180) / 2, 184, 180, 40});
    add->setCornerRadius(4);
    add->addTarget([this] { didClickButtonForAddCourseAndTextbook(); }, ui::ControlEvent::TouchUpInside, this);
    m_defaultView->addSubview(add);
    view()->addSubview(m_defaultView);
}

void ZVSiftCourseAndTextbookViewController::requestList()
{
    QPointer<ZVSiftCourseAndTextbookViewController> self(this);
    ZVSetUpSupport::load<ZVGetSetTextbookModel>(this, m_load, m_mainTableView,
                                                &ZVCloudTeachRequestHTTPTool::getSetTextbookWithParam, {},
                                                [self](ZVGetSetTextbookModel& result) {
                                                    // The whole list is replaced and redrawn with each
                                                    // accepted read.
                                                    self->m_arrayForRequestData = result.books;
                                                    self->m_mainTableView->reloadData();
                                                });
}

void ZVSiftCourseAndTextbookViewController::requestListLater()
{
    QPointer<ZVSiftCourseAndTextbookViewController> self(this);
    // The short delay comes before the re-read, and the check skips the read when the screen has
    // gone meanwhile.
    platform::dispatch::after(0.5, [self] {
        if (self)
            self->requestList();
    });
}

ui::TableViewCell* ZVSiftCourseAndTextbookViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVSiftCourseAndTextbookTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVSiftCourseAndTextbookTableViewCell::kReuseIdentifier), indexPath));
    // value() gives null for a row outside the list; that cell is returned unfilled.
    const auto pair = m_arrayForRequestData.value(indexPath.row);
    if (!pair)
        return cell;
    const int r = indexPath.row;
    cell->courseLabel()->setText(pair->subjectName);
    cell->textbookLabel()->setText(pair->bookName);
    struct Wiring {
        ui::Button* button;
        int base;
        void (ZVSiftCourseAndTextbookViewController::*action)(ui::Button*);
    };
    for (const Wiring& w : {Wiring{cell->setMainCourseButton(), kMainTagBase, &ZVSiftCourseAndTextbookViewController::didClickButtonForSetMainCourse},
                            Wiring{cell->editButton(), kEditTagBase, &ZVSiftCourseAndTextbookViewController::didClickButtonForEdit},
                            Wiring{cell->siftTextbookButton(), kSiftTagBase, &ZVSiftCourseAndTextbookViewController::didClickButtonForSiftTextbook}}) {
        ui::Button* button = w.button;
        // Cells are reused, so old targets are removed first; otherwise a reused button would also
        // run the action for the row it showed before. Example: the edit button in row 3 gets
        // kEditTagBase + 3, and pairForButton subtracts the base back to 3.
        button->removeAllTargets();
        button->setTag(w.base + r);
        button->addTarget([this, button, action = w.action] { (this->*action)(button); }, ui::ControlEvent::TouchUpInside, this);
    }
    cell->setMainCourseButton()->setSelected(pair->isMain == u"1");
    // The pick button is hidden in set-up. The selected pair is the one whose bookId equals
    // m_oldTextbookId, or the main pair when that id is unset.
    cell->siftTextbookButton()->setHidden(m_isInitCourseAndTextbook);
    cell->siftTextbookButton()->setSelected(siftIsUnset(m_oldTextbookId) ? pair->isMain == u"1" : m_oldTextbookId == pair->bookId);
    return cell;
}

std::shared_ptr<ZVSetTextbookModel> ZVSiftCourseAndTextbookViewController::pairForButton(ui::Button* button, int base) const
{
    // A tag pointing past the current list gives null, which every caller checks.
    return m_arrayForRequestData.value(button->tag() - base);
}

void ZVSiftCourseAndTextbookViewController::didClickButtonForSetMainCourse(ui::Button* button)
{
    const auto pair = pairForButton(button, kMainTagBase);
    // A click on the pair that is already main does nothing.
    if (!pair || button->isSelected())
        return;
    m_bookIdStr = pair->bookId;
    m_isMain = QStringLiteral("1");
    // The draft is per book. A lost answer for this book is therefore settled before any resend,
    // by textbookSetAsk, which counts it made once the book is listed as main. The callback runs
    // even if the screen has gone: the success message and the user reload always happen, and the
    // list re-read only happens with a live screen.
    ZVSetUpSupport::change<ZVSiftCourseAndTextbookViewController>(this, &ZVCloudTeachRequestHTTPTool::addOrEditCourseAndTextbookWithParam,
                                                                  {{QStringLiteral("oldBookId"), QStringLiteral("")},
                                                                   {QStringLiteral("bookId"), m_bookIdStr},
                                                                   {QStringLiteral("isMain"), m_isMain}},
                                                                  [](ZVSiftCourseAndTextbookViewController* self) {
                                                                      ZVHUD::showSuccess(QStringLiteral("设置主授课程成功"));
                                                                      ZVSignIn::reloadSignedInUser();
                                                                      if (self)
                                                                          self->requestListLater();
                                                                  },
                                                                  ZVSetUpSupport::draftOf(QStringLiteral("textbook-main/") + m_bookIdStr),
                                                                  ZVSetUpSupport::textbookSetAsk());
}

void ZVSiftCourseAndTextbookViewController::didClickButtonForAddCourseAndTextbook()
{
    auto* add = new ZVAddOrEditCourseAndTextbookVC();
    // Add passes 0 with "请选择" placeholders; edit passes 1 with the pair's own values.
    add->setAddOrEditCourseAndTextbook(0);
    add->setCourseNameStr(QStringLiteral("请选择"));
    add->setTextbookNameStr(QStringLiteral("请选择"));
    add->setIsFirstLoad(m_isFirstLoad);
    QPointer<ZVSiftCourseAndTextbookViewController> self(this);
    add->setAddOrEditCourseAndTextBookBlock([self] {
        if (!self)
            return;
        self->m_isFirstLoad = false;
        // In set-up the first add uncovers the list and shows the "下一步" item. Each later add sets
        // a fresh item.
        if (self->m_isInitCourseAndTextbook) {
            if (self->m_defaultView)
                self->m_defaultView->setHidden(true);
            self->navigationItem()->setRightBarButtonItem(ZVSetUpSupport::actionItem(
                self.data(), QStringLiteral("下一步"), &ZVSiftCourseAndTextbookViewController::didClickButtonForNextStep));
        }
        self->requestListLater();
    });
    if (ui::NavigationController* nav = navigationController())
        nav->pushViewController(add, true);
}

void ZVSiftCourseAndTextbookViewController::didClickButtonForEdit(ui::Button* button)
{
    const auto pair = pairForButton(button, kEditTagBase);
    if (!pair)
        return;
    auto* edit = new ZVAddOrEditCourseAndTextbookVC();
    edit->setAddOrEditCourseAndTextbook(1);
    edit->setCourseNameStr(pair->subjectName);
    edit->setTextbookNameStr(pair->bookName);
    // The pair's bookId is handed over as the old textbook, so the edit replaces that book.
    edit->setOldTextbookIdStr(pair->bookId);
    edit->setOldGradeNameStr(pair->gradeName);
    edit->setCourseIdStr(pair->subjectId);
    edit->setIsMain(pair->isMain);
    QPointer<ZVSiftCourseAndTextbookViewController> self(this);
    edit->setAddOrEditCourseAndTextBookBlock([self] {
        if (!self)
            return;
        self->m_isFirstLoad = false;
        self->requestListLater();
    });
    if (ui::NavigationController* nav = navigationController())
        nav->pushViewController(edit, true);
}

void ZVSiftCourseAndTextbookViewController::didClickButtonForSiftTextbook(ui::Button* button)
{
    const auto pair = pairForButton(button, kSiftTagBase);
    // The screen is popped whether or not a pair was found or a block was set.
    if (pair && m_siftTextbookBlock)
        m_siftTextbookBlock(pair);
    if (ui::NavigationController* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void ZVSiftCourseAndTextbookViewController::didClickButtonForNextStep()
{
    auto* setClass = new ZVSetClassViewController();
    // The set-up flag carries over, so the class screen knows whether it ends the set-up.
    setClass->setIsInitClass(m_isInitCourseAndTextbook);
    if (ui::NavigationController* nav = navigationController())
        nav->pushViewController(setClass, true);
}
