/*
 * Runs one course screen. viewDidLoad builds a table whose header holds the lazily made top view,
 * shows the course it was given, then requests the lessons. The answer replaces the lesson list
 * and, when present, the course, and reloadData redraws both header and rows. Each row is tagged
 * with its index, so a cell's tap reported through coureseCell maps back to its lesson and opens
 * either the exercise page or the lesson's records.
 */
#include "ZVImproveCourseViewController.h"

#include "Button.h"
#include "Color.h"
#include "Label.h"
#include "NavigationController.h"
#include "ProgressView.h"
#include "Screen.h"
#include "ZVBaseHTTPParam.h"
#include "ZVChallengeRecordViewController.h"
#include "ZVCloudLearnHTTPTool.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonVariable.h"
#include "ZVImproveCourseTableViewCell.h"
#include "ZVImproveCourseTopView.h"
#include "ZVImproveItemViewController.h"
#include "ZVImproveLessonInfoResult.h"
#include "ZVLessonWorkInfo.h"
#include "ZVWorkFormat.h"

ZVImproveCourseViewController::ZVImproveCourseViewController() = default;
ZVImproveCourseViewController::~ZVImproveCourseViewController() = default;

ZVImproveCourseTopView* ZVImproveCourseViewController::topView()
{
    if (!m_topView) {
        // Made once at y 14 and 205 high inside the 230-high table header, which leaves 11 below
        // it.
        m_topView = new ZVImproveCourseTopView(ui::Rect(0, 14, ui::Screen::mainScreen().size().width, 205));
        m_topView->setBackgroundColor(ui::colors::white());
    }
    return m_topView.get();
}

QStringList ZVImproveCourseViewController::tierCounts(const ZVLessonWorkInfo& course)
{
    // Every tier starts at "0", so a course without records shows zeros rather than a bare "x".
    QStringList counts(6, QStringLiteral("0"));
    for (const auto& record : course.records) {
        if (!record)
            continue;
        const qint64 k = ZVWorkFormat::integerValue(record->score);
        // Tier 4 (and anything outside the badges) has no counter.
        if (k >= 5 && k <= 10)
            counts[int(10 - k)] = record->recordCount;
    }
    return counts;
}

void ZVImproveCourseViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    const ZVLessonWorkInfo empty;
    const ZVLessonWorkInfo& course = m_lessonInfo ? *m_lessonInfo : empty;
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    const QString name = course.subjectName + course.gradeName + course.semesterDesc;
    // A student sees only the course name; anyone else sees it followed by "｜" and the child's
    // name, which is blank when no child is set.
    if (user && user->dutyId == u"STUDENT")
        setTitle(name);
    else
        setTitle(QStringLiteral("%1｜%2").arg(name, m_childrenInfo ? m_childrenInfo->studentName : QString()));
    const QColor background = ZVColorFromHexString(QStringLiteral("#f6f6f6"));
    view()->setBackgroundColor(background);

    const ui::Size screen = ui::Screen::mainScreen().size();
    m_tableView = new ui::TableView(ui::Rect(0, 0, screen.width, screen.height - 64), ui::TableViewStyle::Plain);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_tableView->setTableFooterView(new ui::View());
    m_tableView->setBackgroundColor(background);
    // Every dequeue of this identifier yields a ZVImproveCourseTableViewCell, which the cast in
    // cellForRowAtIndexPath relies on.
    m_tableView->registerCell(QLatin1String(ZVImproveCourseTableViewCell::kReuseIdentifier),
                              [](const QString& identifier) { return new ZVImproveCourseTableViewCell(identifier); });
    auto* header = new ui::View(ui::Rect(0, 0, screen.width, 230));
    header->addSubview(topView());
    m_tableView->setTableHeaderView(header);
    view()->addSubview(m_tableView);
    // Under the course's header, which the course list already gave: where the lessons would be.
    m_load.setUp(view(), m_tableView, header->height());

    // The header shows the course passed in before the request answers, and is redrawn later from
    // the answer's course.
    reloadTopData();
    loadRequestData();
}

void ZVImproveCourseViewController::loadRequestData()
{
    QJsonObject keys;
    // Without a child's id the request carries no keys at all; the book id is empty when no course
    // was given.
    if (m_childrenInfo && !m_childrenInfo->studentId.isEmpty()) {
        keys = {{QStringLiteral("studentId"), m_childrenInfo->studentId},
                {QStringLiteral("schoolId"), m_childrenInfo->schoolId},
                {QStringLiteral("bookId"), m_lessonInfo ? m_lessonInfo->bookId : QString()}};
    }
    const ZVBaseHTTPParam param = ZVBaseHTTPParam::paramWithDict(keys);
    m_load.request<ZVImproveLessonInfoResult>(this, &ZVCloudLearnHTTPTool::magicWorkLessonInfoWithParam, param,
                                              {[this](const std::shared_ptr<ZVImproveLessonInfoResult>& result) {
                                                  m_dataSource = result->magicWorkLessonInfos;
                                                  // An answer without a course keeps the current one.
                                                  if (result->workInfo)
                                                      m_lessonInfo = result->workInfo;
                                                  reloadData();
                                              }});
}

void ZVImproveCourseViewController::reloadTopData()
{
    const ZVLessonWorkInfo empty;
    const ZVLessonWorkInfo& course = m_lessonInfo ? *m_lessonInfo : empty;
    ZVImproveCourseTopView* top = topView();
    // The multi-argument arg fills only %1–%3, so the literal % stays: percent "40" with 2 of 5
    // done gives "40%(2/5)" and a bar at 0.4.
    top->progressLabel()->setText(QStringLiteral("%1%(%2/%3)").arg(course.percent, course.userWorkAmount, course.workAmount));
    top->progressView()->setProgress(double(ZVWorkFormat::integerValue(course.percent)) / 100.0);
    top->reloadRecordDataWithArray(tierCounts(course));
}

void ZVImproveCourseViewController::reloadData()
{
    reloadTopData();
    m_tableView->reloadData();
}

ui::TableViewCell* ZVImproveCourseViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVImproveCourseTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVImproveCourseTableViewCell::kReuseIdentifier)));
    if (!cell->delegate())
        cell->setDelegate(this);
    // The tag is rewritten on every fill because it is the only link coureseCell has from a cell
    // back to its lesson.
    cell->setTag(indexPath.row);
    // value gives null past the list's end, and the cell then shows an empty lesson.
    cell->setLessonInfo(m_dataSource.value(indexPath.row));
    return cell;
}

double ZVImproveCourseViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    const auto lesson = m_dataSource.value(indexPath.row);
    // A positive score gets the taller card with room for the badge row; zero, a missing lesson or
    // any other score gets the short one.
    return lesson && ZVWorkFormat::integerValue(lesson->score) > 0 ? ZVImproveCourseTableViewCell::kScoredHeight
                                                                   : ZVImproveCourseTableViewCell::kPlainHeight;
}

void ZVImproveCourseViewController::coureseCell(ZVImproveCourseTableViewCell* cell, unsigned click)
{
    const auto lesson = cell ? m_dataSource.value(cell->tag()) : nullptr;
    ui::NavigationController* nav = navigationController();
    // A tag with no lesson, or a screen outside a navigation stack, makes the tap do nothing.
    if (!lesson || !nav)
        return;
    // Clicks other than 0 and 1 are ignored.
    if (click == 1) {
        auto* item = new ZVImproveItemViewController();
        item->setBankId(lesson->bankId);
        item->setQuestionCount(lesson->questionCount);
        item->setUnitId(lesson->unitId);
        // "1" is neither 3 nor 4, so the exercise page treats this as an attempt rather than
        // view-only and builds its challenge address.
        item->setStatse(QStringLiteral("1"));
        nav->pushViewController(item, true);
    } else if (click == 0) {
        auto* records = new ZVChallengeRecordViewController();
        records->setType(QStringLiteral("2"));
        records->setBankId(lesson->bankId);
        nav->pushViewController(records, true);
    }
}
