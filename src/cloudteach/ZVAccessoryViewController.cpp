/*
 * Lists the lessons of a textbook by unit and hands the chosen lesson on. viewDidLoad builds the
 * header and the table, turns the add-panel button into m_taskType and requests the lessons. Each
 * answer is checked against m_load's sequence number, so only the latest request counts; it
 * refills the header through assignDataForTextbook and the sections from the book's units. A tap
 * either pushes the composer (task type "7") or slides a detail panel into the navigation
 * controller's view, locking the table through m_isSelected until dismissVC slides the panel out
 * or the screen appears again. "切换" pushes the textbook picker, and its choice starts a new
 * request.
 */
#include "ZVAccessoryViewController.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "NSStringZV.h"
#include "NavigationController.h"
#include "Screen.h"
#include "ZVAccessoryDetailViewController.h"
#include "ZVBaseHTTPParam.h"
#include "ZVBookModel.h"
#include "ZVCloudTeachRequestHTTPTool.h"
#include "ZVCloudTeachRoad.h"
#include "ZVCommonFunctions.h"
#include "ZVGetCloudLessonModel.h"
#include "ZVHUD.h"
#include "ZVSetTextbookModel.h"
#include "ZVTextTruth.h"

#include <QPointer>

namespace {

// The header is this tall; the table starts directly under it.
constexpr double kLessonHeaderHeight = 90;
constexpr double kLessonSubjectMaxWidth = 100;

// Pairs an add-panel button's task type with its title; a null title means the textbook decides
// the title (see syncTaskType).
struct LessonKind {
    const char* taskType;
    const char16_t* title;
};
// By add-panel button; Quilmo and synchronous classroom share button 3 and get their title
// from the textbook.
constexpr LessonKind kLessonKinds[] = {{"1", u"预习"}, {"5", u"课件"}, {"6", u"板书"}, {"2", nullptr}, {"4", u"电子作业"}, {"7", u"口语作业"}};

// A frameless-font label with the given size and hex colour, used for the three header texts.
ui::Label* lessonLabel(const ui::Rect& frame, double size, const char* colour)
{
    auto* label = new ui::Label(frame);
    label->setFont(ui::Font::systemFont(size));
    label->setTextColor(ZVColorFromHexString(QLatin1String(colour)));
    return label;
}

} // namespace

// The retry asks again for m_textbookId, which is the book last shown (empty at first), not the
// book of a request that failed.
ZVAccessoryViewController::ZVAccessoryViewController() : m_load([this] { requestLessons(m_textbookId); }) { }

ZVAccessoryViewController::~ZVAccessoryViewController()
{
    // Clears the table's pointers to this screen before the screen goes.
    if (m_mainTableView) {
        m_mainTableView->setDataSource(nullptr);
        m_mainTableView->setDelegate(nullptr);
    }
    // The panel lies in the container's view, which outlives this screen.
    removeAccessoryDetail();
}

QString ZVAccessoryViewController::taskTypeForAccessoryType(unsigned accessoryType)
{
    // Button 0 to 5 maps by index: 3 gives "2", and 6 or more gives "".
    return accessoryType < std::size(kLessonKinds) ? QLatin1String(kLessonKinds[accessoryType].taskType) : QStringLiteral("");
}

QString ZVAccessoryViewController::titleForTaskType(const QString& taskType)
{
    // "2" and "3" are handled first: "2" has a null title in the table and "3" is not in it.
    if (taskType == u"2")
        return QStringLiteral("Quilmo");
    if (taskType == u"3")
        return QStringLiteral("同步课堂");
    // Entries with a null title are skipped, so they never match here.
    for (const LessonKind& k : kLessonKinds)
        if (k.title && taskType == QLatin1String(k.taskType))
            return QString::fromUtf16(k.title);
    // An unknown or empty task type gives a null QString, which sets an empty title.
    return QString();
}

QString ZVAccessoryViewController::syncTaskType(const ZVBookModel& book, const QString& taskType)
{
    // A non-empty isSyncClass decides alone: true gives "3", false gives "2".
    if (!NSStringZV::isEmpty(book.isSyncClass, true))
        return ZVTextTruth::boolValue(book.isSyncClass) ? QStringLiteral("3") : QStringLiteral("2");
    static const QStringList primary = {QStringLiteral("一年级"), QStringLiteral("二年级"), QStringLiteral("三年级"),
                                        QStringLiteral("四年级"), QStringLiteral("五年级"), QStringLiteral("六年级")};
    static const QStringList middle = {QStringLiteral("七年级"), QStringLiteral("八年级"), QStringLiteral("九年级")};
    // Otherwise the grade decides. Grades one to six give "3" and grades seven to nine give "2";
    // for example, "八年级" with no isSyncClass gives "2". Any other grade keeps the task type it
    // had.
    if (primary.contains(book.gradeName))
        return QStringLiteral("3");
    if (middle.contains(book.gradeName))
        return QStringLiteral("2");
    return taskType;
}

void ZVAccessoryViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(0);
    const ui::Size screen = ui::Screen::mainScreen().size();
    const double W = screen.width, H = screen.height;
    view()->setBackgroundColor(ui::colors::white());

    auto* header = new ui::View(ui::Rect(0, 0, W, kLessonHeaderHeight));
    header->setBackgroundColor(ui::colors::white());
    m_coverView = new ui::ImageView(ui::Rect(15, 15, 45, 60));
    m_coverView->setImageNamed(QStringLiteral("accessory_img_textbook"));
    m_coverView->setContentMode(ui::ContentMode::ScaleAspectFit);
    header->addSubview(m_coverView);
    // The width starts at 0; assignDataForTextbook sizes it to the subject text.
    m_subjectNameLabel = lessonLabel({72, 18, 0, 22}, 17, "#333333");
    header->addSubview(m_subjectNameLabel);
    // Its x is moved by assignDataForTextbook to follow the subject label.
    m_gradeNameLael = lessonLabel({80, 18, W - 80 - 80, 22}, 14, "#666666");
    header->addSubview(m_gradeNameLael);
    m_textbookNameLabel = lessonLabel({72, 50, W - 72 - 80, 20}, 14, "#999999");
    header->addSubview(m_textbookNameLabel);
    m_switchButton = new ui::Button(ui::Rect(W - 70, 30, 56, 30), ui::Button::Type::Custom);
    m_switchButton->setTitle(QStringLiteral("切换"));
    m_switchButton->titleLabel()->setFont(ui::Font::systemFont(14));
    m_switchButton->setTitleColor(ZVColorFromHexString(QStringLiteral("#338af7")));
    m_switchButton->setBorderColor(ZVColorFromHexString(QStringLiteral("#338af7")));
    m_switchButton->setBorderWidth(1);
    m_switchButton->setCornerRadius(4);
    m_switchButton->addTarget([this] { didClickButtonForSiftCourseAndTextbook(); }, ui::ControlEvent::TouchUpInside, this);
    header->addSubview(m_switchButton);
    auto* rule = new ui::View(ui::Rect(0, kLessonHeaderHeight - 8, W, 8));
    rule->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    header->addSubview(rule);
    view()->addSubview(header);

    m_mainTableView = new ui::TableView(ui::Rect(0, kLessonHeaderHeight, W, H - 64 - kLessonHeaderHeight), ui::TableViewStyle::Plain);
    m_mainTableView->registerCell(QStringLiteral("Cell"), [](const QString& id) -> ui::TableViewCell* {
        return new ui::TableViewCell(ui::TableViewCellStyle::Default, id);
    });
    m_mainTableView->setTableFooterView(new ui::View());
    m_mainTableView->setDataSource(this);
    m_mainTableView->setDelegate(this);
    view()->addSubview(m_mainTableView);

    // This must come before requestLessons, which sends m_taskType as "type".
    m_taskType = taskTypeForAccessoryType(m_accessoryType);
    requestLessons(m_textbookId);
    // For button 3 the title waits until assignDataForTextbook has the textbook.
    if (m_taskType != u"2" && m_taskType != u"3")
        setTitle(titleForTaskType(m_taskType));
}

void ZVAccessoryViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    // Back from the composer or the filter page, the lessons take taps again whether or not
    // the panel is still over them.
    m_isSelected = false;
    if (m_mainTableView)
        m_mainTableView->setUserInteractionEnabled(true);
}

void ZVAccessoryViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    // The container lays this screen's view back on top when a pushed screen goes; the panel
    // belongs above it.
    if (m_accessoryDetailVC && m_accessoryDetailVC->isViewLoaded()) {
        // Only a panel whose view exists and sits in a superview is raised.
        if (ui::View* container = m_accessoryDetailVC->view()->superview())
            container->bringSubviewToFront(m_accessoryDetailVC->view());
    }
}

void ZVAccessoryViewController::requestLessons(const QString& bookId)
{
    // start hands out a new sequence number. An answer to an older request fails answered(seq) and
    // is dropped, as is any answer after the screen is destroyed, since the QPointer is then null.
    const quint64 seq = m_load.start(view());
    QPointer<ZVAccessoryViewController> self(this);
    const auto failed = [self](const QString& reason) {
        ZVHUD::showError(reason, self->view());
        // Over the whole screen: a textbook header without its book would look like one.
        self->m_load.failed(reason, self->view(), 0);
    };
    ZVCloudTeachRequestHTTPTool::getCloudLessonWithParam(
        ZVBaseHTTPParam::paramWithDict({{QStringLiteral("bookId"), bookId}, {QStringLiteral("type"), m_taskType}}),
        [self, seq, failed](std::shared_ptr<ZVGetCloudLessonModel> result) {
            if (!self || !self->m_load.answered(seq))
                return;
            // "1" is success. Any other state shows the server's message, or "加载失败" when there is
            // none.
            if (result->state != u"1") {
                failed(result->message.isEmpty() ? QStringLiteral("加载失败") : result->message);
                return;
            }
            // The load state is told the content is shown before the header and rows are filled.
            self->m_load.shown();
            self->m_unitArray.clear();
            // A missing book becomes an empty model, so the header blanks out and no sections
            // appear; later code relies on m_bookModel being non-null.
            self->m_bookModel = result->book ? result->book : std::make_shared<ZVBookModel>();
            // This runs before the units are taken, because it sets m_textbookId and, for button
            // 3, m_taskType and the title.
            self->assignDataForTextbook();
            self->m_unitArray = self->m_bookModel->units;
            self->m_mainTableView->reloadData();
        },
        [self, seq, failed](const ZVError&) {
            // A transport error shows "网络异常" and the full-screen failure page, as a bad state
            // does.
            if (self && self->m_load.answered(seq))
                failed(QStringLiteral("网络异常"));
        });
}

void ZVAccessoryViewController::assignDataForTextbook()
{
    const ZVBookModel& book = *m_bookModel;
    m_subjectNameLabel->setText(book.subjectName);
    // The subject label is sized to its text and capped at 100 points. For example, text 64.3 wide
    // gives a width of 65, and the grade label then starts at 72 + 65 + 8 = 145.
    const double width = std::min(kLessonSubjectMaxWidth,
                                  NSStringZV::sizeWIthFontHeight(book.subjectName, m_subjectNameLabel->font(), m_subjectNameLabel->height()).width());
    const ui::Rect subject = m_subjectNameLabel->frame();
    m_subjectNameLabel->setFrame({subject.x(), subject.y(), std::ceil(width), subject.height()});
    const ui::Rect grade = m_gradeNameLael->frame();
    m_gradeNameLael->setFrame({m_subjectNameLabel->frame().maxX() + 8, grade.y(), grade.width(), grade.height()});
    const QString gradeText = book.gradeName + book.semesterDesc;
    // An empty grade text leaves the label's previous text in place.
    if (!NSStringZV::isEmpty(gradeText, true))
        m_gradeNameLael->setText(gradeText);
    m_textbookNameLabel->setText(book.bookName);
    // m_textbookId changes only here, after a successful answer, so the retry, the detail panel
    // and the picker all use the book on screen.
    m_textbookId = book.bookId;
    // Only button 3 has its task type settled by the textbook; the other buttons got their title
    // in viewDidLoad.
    if (m_accessoryType == 3) {
        m_taskType = syncTaskType(book, m_taskType);
        setTitle(titleForTaskType(m_taskType));
    }
}

int ZVAccessoryViewController::numberOfRowsInSection(ui::TableView*, int section)
{
    const auto unit = m_unitArray.value(section);
    // value() gives a null pointer for an index out of range, which counts as zero rows.
    return unit ? int(unit->lessons.size()) : 0;
}

ui::TableViewCell* ZVAccessoryViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    // "Cell" is the identifier registered in viewDidLoad.
    ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("Cell"), indexPath);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    const auto unit = m_unitArray.value(indexPath.section);
    const auto lesson = unit ? unit->lessons.value(indexPath.row) : nullptr;
    cell->textLabel()->setText(lesson ? lesson->lessonName : QString());
    cell->textLabel()->setFont(ui::Font::systemFont(16));
    cell->textLabel()->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    return cell;
}

ui::View* ZVAccessoryViewController::viewForHeaderInSection(ui::TableView* tableView, int section)
{
    // A new label is made for each header request and is not reused.
    auto* label = new ui::Label(ui::Rect(0, 0, tableView->width(), 32));
    const auto unit = m_unitArray.value(section);
    // The three leading spaces indent the unit name from the edge.
    label->setText(QStringLiteral("   ") + (unit ? unit->unitName : QString()));
    label->setFont(ui::Font::systemFont(15));
    label->setTextColor(ZVColorFromHexString(QStringLiteral("#999999")));
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    return label;
}

void ZVAccessoryViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const auto unit = m_unitArray.value(indexPath.section);
    const auto lesson = unit ? unit->lessons.value(indexPath.row) : nullptr;
    if (!lesson)
        return;
    ui::NavigationController* nav = navigationController();
    // Spoken-English lessons go straight to the composer. They skip the m_isSelected lock, so each
    // tap can push another composer.
    if (m_taskType == u"7") {
        ZVSendAccessoryHandOff handOff;
        handOff.taskType = m_taskType;
        handOff.unitIdStr = lesson->lessonId;
        handOff.lessonName = lesson->lessonName;
        if (nav)
            nav->pushViewController(ZVCloudTeachRoad::makeComposer(handOff), true);
        return;
    }
    // One panel at a time: the lock holds until dismissVC finishes or viewWillAppear clears it.
    if (m_isSelected || !nav)
        return;
    m_isSelected = true;
    m_mainTableView->setUserInteractionEnabled(false);
    // A panel left hidden under the filter page or the composer gives way to the new one.
    removeAccessoryDetail();
    auto* detail = new ZVAccessoryDetailViewController();
    detail->setLessonId(lesson->lessonId);
    detail->setLessonName(lesson->lessonName);
    detail->setAccessoryType(m_accessoryType);
    detail->setCourseNameStr(m_bookModel ? m_bookModel->subjectName : QString());
    detail->setGradeNumStr(m_bookModel ? m_bookModel->gradeNum : QString());
    detail->setBookId(m_textbookId);
    detail->setTaskType(m_taskType);
    detail->setDelegate(this);
    // This strong reference keeps the controller alive, since only its view is added to the
    // navigation view and the controller is never pushed.
    m_accessoryDetailVC = detail;
    const ui::Size screen = ui::Screen::mainScreen().size();
    // The panel starts one screen width to the right and 20 points down, then slides to x 0 over
    // kSlideDuration. On a screen 375 wide, x goes from 375 to 0.
    detail->view()->setFrame({screen.width, 20, screen.width, screen.height - 20});
    // Added to the navigation controller's view, so the panel covers the navigation bar as well as
    // this screen.
    nav->view()->addSubview(detail->view());
    ui::View::animate(kSlideDuration, [detail, screen] { detail->view()->setFrame({0, 20, screen.width, screen.height - 20}); });
}

void ZVAccessoryViewController::dismissVC(ZVAccessoryDetailViewController* accessoryDetailVC)
{
    // A null panel is ignored and the lock stays as it is.
    if (!accessoryDetailVC)
        return;
    ui::View* panel = accessoryDetailVC->view();
    const ui::Rect now = panel->frame();
    // The panel slides right by its own width: a frame at (0, 20, 375, h) ends at (375, 20, 375,
    // h).
    const ui::Rect out(now.width(), now.y(), now.width(), now.height());
    QPointer<ZVAccessoryViewController> self(this);
    // keep holds the controller through the animation even if m_accessoryDetailVC has been reset
    // meanwhile; its view is taken out only when the slide ends.
    ui::Strong<ZVAccessoryDetailViewController> keep(accessoryDetailVC);
    ui::View::animate(kSlideDuration, [panel, out] { panel->setFrame(out); }, [self, keep](bool) {
        keep->view()->removeFromSuperview();
        // If the screen is gone, the completion only removes the panel.
        if (!self)
            return;
        self->m_isSelected = false;
        self->m_mainTableView->setUserInteractionEnabled(true);
    });
}

void ZVAccessoryViewController::removeAccessoryDetail()
{
    // Checking isViewLoaded avoids touching the view of a controller whose view was never made.
    if (m_accessoryDetailVC && m_accessoryDetailVC->isViewLoaded())
        m_accessoryDetailVC->view()->removeFromSuperview();
    // Dropping the strong reference releases the panel controller.
    m_accessoryDetailVC.reset();
}

void ZVAccessoryViewController::didClickButtonForSiftCourseAndTextbook()
{
    QPointer<ZVAccessoryViewController> self(this);
    // The picker starts from the book on screen; its callback ignores a null choice and a screen
    // that is gone.
    ui::ViewController* picker = ZVCloudTeachRoad::makeTextbookPicker(m_textbookId, [self](const std::shared_ptr<ZVSetTextbookModel>& textbook) {
        if (!self || !textbook)
            return;
        // The book shown stays the one the lessons belong to until the new one's come.
        self->requestLessons(textbook->bookId);
    });
    if (ui::NavigationController* nav = navigationController())
        nav->pushViewController(picker, true);
}
