/*
 * Lets the teacher add a subject with its textbook, or change or delete the textbook of one
 * already set. Two rows, subject and textbook, push the course and textbook pickers. Their
 * callbacks store the choice, set the chosen flags and, through reloadThenWakeSave, reload the
 * rows and then turn the save button on. Save and delete both go through sendModify, which passes
 * the request to ZVSetUpSupport::change with a draft and an ask. On success it shows a toast,
 * reloads the signed-in user, runs m_block and pops the screen.
 */
#include "ZVAddOrEditCourseAndTextbookVC.h"

#include "AlertController.h"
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
#include "ZVAddOrEditCourseAndTextbookCell.h"
#include "ZVCloudTeachRequestHTTPTool.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVCourseModel.h"
#include "ZVSelectCourseViewController.h"
#include "ZVSelectTextbookViewController.h"
#include "ZVSetUpSupport.h"
#include "ZVSignIn.h"
#include "ZVTextbookModel.h"

#include <QPointer>

ZVAddOrEditCourseAndTextbookVC::ZVAddOrEditCourseAndTextbookVC() = default;

ZVAddOrEditCourseAndTextbookVC::~ZVAddOrEditCourseAndTextbookVC()
{
    // Clears the table's pointers to this screen before it goes.
    if (m_mainTableView) {
        m_mainTableView->setDataSource(nullptr);
        m_mainTableView->setDelegate(nullptr);
    }
}

void ZVAddOrEditCourseAndTextbookVC::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(0);
    view()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    // m_rows is read here, so the opener must set the course and textbook names before the view
    // loads; row 0 holds the subject and row 1 the textbook.
    m_rows = {m_courseNameStr, m_textbookNameStr};
    QPointer<ZVAddOrEditCourseAndTextbookVC> self(this);
    if (isEdit()) {
        setTitle(QStringLiteral("编辑科目与教材"));
        ui::Image bin = ui::Image::named(QStringLiteral("editCourse_btn_topDelete"));
        // The bar item's closure holds a QPointer, so a tap after the screen is gone does nothing.
        navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(bin, ui::BarButtonItem::Style::Plain, [self] {
            if (self)
                self->didClickButtonForDelete();
        }));
    } else {
        setTitle(QStringLiteral("添加科目与教材"));
    }
    navigationItem()->setLeftBarButtonItem(ZVSetUpSupport::popItem(this, QStringLiteral("取消")));
    // Until a new textbook is chosen, the picker and a save both use the textbook the screen was
    // opened with.
    m_textbookIdStr = m_oldTextbookIdStr;

    const double W = ui::Screen::mainScreen().size().width;
    m_mainTableView = new ui::TableView(ui::Rect(0, 10, W, 88), ui::TableViewStyle::Plain);
    m_mainTableView->registerCell(QLatin1String(ZVAddOrEditCourseAndTextbookCell::kReuseIdentifier),
                                  [](const QString& id) -> ui::TableViewCell* { return new ZVAddOrEditCourseAndTextbookCell(id); });
    m_mainTableView->setDataSource(this);
    m_mainTableView->setDelegate(this);
    m_mainTableView->setTableFooterView(new ui::View());
    view()->addSubview(m_mainTableView);

    // Grey while there is nothing to save; blue once a textbook makes saving possible.
    m_saveButton = new ui::Button(ui::Rect(15, 128, W - 30, 44), ui::Button::Type::Custom);
    m_saveButton->setTitle(QStringLiteral("保存"));
    m_saveButton->setTitleColor(ui::colors::white());
    m_saveButton->titleLabel()->setFont(ui::Font::systemFont(16));
    m_saveButton->setBackgroundImage(ui::Image(ZVCommonMethod::getPurityImageWithColor(ZVColorFromHexString(QStringLiteral("#cccccc")))));
    m_saveButton->setBackgroundImage(ui::Image(ZVCommonMethod::getPurityImageWithColor(ZVColorFromHexString(QStringLiteral("#338af7")))),
                                     ui::ControlState::Selected);
    m_saveButton->setCornerRadius(4);
    m_saveButton->setClipsToBounds(true);
    // The button stays off until wakeSaveButton enables it.
    m_saveButton->setEnabled(false);
    m_saveButton->addTarget([this] { didClickButtonForSave(); }, ui::ControlEvent::TouchUpInside, this);
    view()->addSubview(m_saveButton);
}

bool ZVAddOrEditCourseAndTextbookVC::isRowDisabled(int row) const
{
    // When editing, the subject row is locked. When adding, the textbook row stays locked until a
    // subject or textbook is chosen: with nothing chosen, row 0 is enabled and row 1 is disabled.
    if (row == 0)
        return isEdit();
    return !isEdit() && !m_isSelectedCourse && !m_isSelectedTextbook;
}

ui::TableViewCell* ZVAddOrEditCourseAndTextbookVC::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVAddOrEditCourseAndTextbookCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVAddOrEditCourseAndTextbookCell::kReuseIdentifier), indexPath));
    cell->courseOrTextbookLabel()->setText(indexPath.row == 0 ? QStringLiteral("科目") : QStringLiteral("教材"));
    // A row past m_rows shows an empty value.
    cell->courseOrTextbookNameLabe()->setText(m_rows.value(indexPath.row));
    const bool disabled = isRowDisabled(indexPath.row);
    cell->setSelectionStyle(disabled ? ui::TableViewCellSelectionStyle::None : ui::TableViewCellSelectionStyle::Default);
    cell->courseOrTextbookLabel()->setTextColor(ZVColorFromHexString(disabled ? QStringLiteral("#bfbfbf") : QStringLiteral("#333333")));
    cell->courseOrTextbookNameLabe()->setTextColor(ZVColorFromHexString(disabled ? QStringLiteral("#bfbfbf") : QStringLiteral("#666666")));
    return cell;
}

void ZVAddOrEditCourseAndTextbookVC::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // These conditions match isRowDisabled, so a greyed row does nothing when tapped.
    if (indexPath.row == 0 && !isEdit()) {
        openCoursePicker();
    } else if (indexPath.row == 1 && (m_isSelectedCourse || m_isSelectedTextbook || isEdit())) {
        openTextbookPicker();
    }
}

void ZVAddOrEditCourseAndTextbookVC::openCoursePicker()
{
    auto* picker = new ZVSelectCourseViewController();
    picker->setCourseNameStr(m_courseNameStr);
    QPointer<ZVAddOrEditCourseAndTextbookVC> self(this);
    picker->setSelecCourseBlock([self](const QList<std::shared_ptr<ZVCourseModel>>& courses) {
        // An empty list or a null first course leaves everything as it was.
        if (!self || courses.isEmpty() || !courses.first())
            return;
        self->m_isSelectedCourse = true;
        const auto& course = courses.first();
        // Choosing the same subject name again keeps the old subject id and row text.
        if (course->subjectName != self->m_courseNameStr) {
            self->m_courseNameStr = course->subjectName;
            self->m_rows[0] = course->subjectName;
            self->m_courseIdStr = course->subjectId;
        }
        // Saving wakes only when adding and a textbook has already been chosen.
        self->reloadThenWakeSave(!self->isEdit() && self->m_isSelectedTextbook);
    });
    if (m_isSelectedCourse && m_isSelectedTextbook)
        m_saveButton->setSelected(true);
    if (ui::NavigationController* nav = navigationController())
        nav->pushViewController(picker, true);
}

void ZVAddOrEditCourseAndTextbookVC::openTextbookPicker()
{
    auto* picker = new ZVSelectTextbookViewController();
    picker->setTypeStr(QStringLiteral("选择教材"));
    picker->setCourseId(m_courseIdStr);
    picker->setOldGradeNameStr(m_oldGradeNameStr);
    picker->setTextbookIdStr(m_textbookIdStr);
    // The first-entry flag goes to the picker until a textbook is chosen, which clears it.
    picker->setIsFirstInto(m_isFirstInto);
    QPointer<ZVAddOrEditCourseAndTextbookVC> self(this);
    picker->setSelectDataBlock([self](const QList<std::shared_ptr<ZVModel>>& books) {
        if (!self || books.isEmpty() || !books.first())
            return;
        self->m_isSelectedTextbook = true;
        self->m_isFirstInto = false;
        // The picker's models are cast to ZVTextbookModel without a check.
        const auto book = std::static_pointer_cast<ZVTextbookModel>(books.first());
        // The choice is compared by name; a book with the same name as the current one changes
        // nothing but the flags.
        if (book->bookName != self->m_textbookNameStr) {
            self->m_oldGradeNameStr = book->gradeName;
            self->m_textbookNameStr = book->bookName;
            self->m_rows[1] = book->bookName;
            self->m_textbookIdStr = book->bookId;
        }
        // When editing, a textbook alone wakes saving; when adding, a subject must also have been
        // chosen.
        self->reloadThenWakeSave(self->isEdit() || self->m_isSelectedCourse);
    });
    if (ui::NavigationController* nav = navigationController())
        nav->pushViewController(picker, true);
}

void ZVAddOrEditCourseAndTextbookVC::reloadThenWakeSave(bool wake)
{
    QPointer<ZVAddOrEditCourseAndTextbookVC> self(this);
    // The rows reload after kDelay and the button wakes after a second kDelay. Each step checks
    // the QPointer, so a closed screen stops the chain.
    platform::dispatch::after(kDelay, [self, wake] {
        if (!self)
            return;
        self->m_mainTableView->reloadData();
        if (!wake)
            return;
        platform::dispatch::after(kDelay, [self] {
            if (self)
                self->wakeSaveButton();
        });
    });
}

void ZVAddOrEditCourseAndTextbookVC::wakeSaveButton()
{
    // Selected gives the blue background set in viewDidLoad, and enabled lets the button take
    // taps.
    m_saveButton->setSelected(true);
    m_saveButton->setEnabled(true);
}

void ZVAddOrEditCourseAndTextbookVC::didClickButtonForSave()
{
    // When adding there is no old book to replace, and isMain is "1" only on the first load. When
    // editing, the old id and isMain are sent as the opener gave them.
    if (!isEdit()) {
        m_oldTextbookIdStr = QStringLiteral("");
        m_isMain = m_isFirstLoad ? QStringLiteral("1") : QStringLiteral("0");
    }
    sendModify({{QStringLiteral("oldBookId"), m_oldTextbookIdStr}, {QStringLiteral("bookId"), m_textbookIdStr}, {QStringLiteral("isMain"), m_isMain}},
               false);
}

void ZVAddOrEditCourseAndTextbookVC::didClickButtonForDelete()
{
    // Cancel only closes the alert; confirm deletes the textbook the screen was opened with.
    auto* alert = ui::AlertController::alertControllerWithTitle(QStringLiteral("确定删除该教材吗？"), QString(), ui::AlertController::Style::Alert);
    alert->addAction(ui::AlertAction::action(QStringLiteral("取消"), ui::AlertAction::Style::Cancel));
    QPointer<ZVAddOrEditCourseAndTextbookVC> self(this);
    alert->addAction(ui::AlertAction::action(QStringLiteral("确定"), ui::AlertAction::Style::Default, [self] {
        if (self)
            self->sendModify({{QStringLiteral("bookId"), self->m_oldTextbookIdStr}, {QStringLiteral("isMain"), self->m_isMain}}, true);
    }));
    presentViewController(alert, true);
}

void ZVAddOrEditCourseAndTextbookVC::sendModify(const QJsonObject& keys, bool deleting)
{
    // The textbook of the subject chosen at the first save: another subject chosen after it in
    // this opening still takes the place of what that save set.
    if (!deleting && m_setDraft.isEmpty())
        m_setDraft = ZVSetUpSupport::textbookSetDraft(m_courseIdStr);
    // The request, delete or add-or-edit, is chosen by deleting; both take the same arguments.
    QPointer<ZVAddOrEditCourseAndTextbookVC> self(this);
    auto send = deleting ? &ZVCloudTeachRequestHTTPTool::deleteCourseAndTextbookWithParam : &ZVCloudTeachRequestHTTPTool::addOrEditCourseAndTextbookWithParam;
    // The list this screen came from loads again even if the teacher has left this screen.
    ZVSetUpSupport::change<ZVAddOrEditCourseAndTextbookVC>(this, send, keys, [self, deleting, changed = m_block](ZVAddOrEditCourseAndTextbookVC*) {
        // m_block was copied into the closure as changed, so it runs even after the screen has
        // gone.
        ZVHUD::showSuccess(QStringLiteral("操作成功"));
        ZVSignIn::reloadSignedInUser();
        // The list's callback runs first; the pop happens only if the screen is still in a
        // navigation controller.
        auto finish = [self, changed] {
            if (changed)
                changed();
            if (self && self->navigationController())
                self->navigationController()->popViewControllerAnimated(true);
        };
        // A deletion leaves at once; a save lets its toast be read first.
        if (deleting)
            finish();
        else
            platform::dispatch::after(kDelay, finish);
    },
    deleting ? ZVSetUpSupport::draftOf(QStringLiteral("textbook-delete/") + keys.value(QStringLiteral("bookId")).toString()) : m_setDraft,
    deleting ? ZVSetUpSupport::textbookDeleteAsk() : ZVSetUpSupport::textbookSetAsk(),
    // This screen sets one textbook: one chosen after a lost save the school made takes the place
    // of the textbook that save set, so that the teacher has what the screen shows, once.
    [](const QJsonObject& chosen, const QJsonObject& made) {
        // Copies the chosen keys and, when the lost save set a book, points oldBookId at it. For
        // example, chosen {oldBookId "", bookId B2} and made {bookId B1} give {oldBookId B1,
        // bookId B2}; an empty made id leaves the chosen keys unchanged.
        QJsonObject edit = chosen;
        const QString madeId = made.value(QStringLiteral("bookId")).toString();
        if (!madeId.isEmpty())
            edit.insert(QStringLiteral("oldBookId"), madeId);
        return edit;
    });
}
