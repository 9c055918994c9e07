/*
 * Shows the "科目筛选" list: a "全部" row in section 0 and the class's subjects in section 1, with
 * m_index marking the chosen subject and -1 marking "全部". The subjects come either from the opener
 * through setDataArray or from one schoolListSubjectWithParam request, whose list is also handed
 * back through the delegate. A tap reports a change of choice to the delegate, and then every tap
 * closes the screen.
 */
#include "ZVCourseFilterViewController.h"

#include "ZVBaseHTTPParam.h"
#include "ZVCloudLearnHTTPTool.h"
#include "ZVCourseFilterViewControllerDelegate.h"
#include "ZVLearnTable.h"
#include "ZVSchoolSubjectResult.h"

ZVCourseFilterViewController::ZVCourseFilterViewController() = default;
ZVCourseFilterViewController::~ZVCourseFilterViewController() = default;

void ZVCourseFilterViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    m_tableView = ZVLearnTable::addChoiceList(this, QStringLiteral("科目筛选"), [this] { leftCancel(); }, this, this);
    // Under "全部", which needs no answer: where the subjects would be.
    m_load.setUp(view(), m_tableView, kRowHeight);
    loadRequestData();
}

void ZVCourseFilterViewController::loadRequestData()
{
    // A list that was handed in and holds subjects only needs drawing. An empty list counts as
    // missing, so the subjects are asked for again.
    if (m_dataArray && !m_dataArray->isEmpty()) {
        m_tableView->reloadData();
        return;
    }
    // Without a class id there is nothing to ask for; section 1 stays empty and only "全部" shows.
    if (m_classId.isEmpty())
        return;
    const ZVBaseHTTPParam param = ZVBaseHTTPParam::paramWithDict({{QStringLiteral("classId"), m_classId}});
    m_load.request<ZVSchoolSubjectResult>(this, &ZVCloudLearnHTTPTool::schoolListSubjectWithParam, param,
                                          {[this](const std::shared_ptr<ZVSchoolSubjectResult>& result) {
                                              // The reply replaces any list held so far. The
                                              // delegate receives it so the opener can hand it
                                              // back the next time and spare the request.
                                              m_dataArray = result->subjects;
                                              m_tableView->reloadData();
                                              if (m_delegate)
                                                  m_delegate->courseVC(this, *m_dataArray);
                                          }});
}

void ZVCourseFilterViewController::leftCancel() { dismissViewControllerAnimated(true); }

int ZVCourseFilterViewController::numberOfRowsInSection(ui::TableView*, int section)
{
    if (section == 0)
        return 1;
    // Section 1 lists the subjects in their reply order, so a row number is also the index the
    // delegate gets back.
    return m_dataArray ? int(m_dataArray->size()) : 0;
}

ui::TableViewCell* ZVCourseFilterViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("cell"));
    if (indexPath.section == 0) {
        ZVLearnTable::showChoice(cell, QStringLiteral("全部"), m_index == -1);
    } else {
        // value() gives nullptr past the end of the list, so such a row shows no name rather than
        // reading out of range.
        const auto subject = m_dataArray ? m_dataArray->value(indexPath.row) : nullptr;
        ZVLearnTable::showChoice(cell, subject ? subject->subjectName : QString(), indexPath.row == m_index);
    }
    return cell;
}

void ZVCourseFilterViewController::didSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    // The opener applies the choice in a block of its own, after the filter has begun to close.
    if (m_delegate) {
        // A tap on the subject or on "全部" that is already chosen sends nothing. For example, with
        // m_index 2, tapping row 2 only closes the screen.
        if (indexPath.section == 1 && indexPath.row != m_index)
            m_delegate->courseVC(this, indexPath.row);
        else if (indexPath.section == 0 && m_index != -1)
            m_delegate->allCourse();
    }
    leftCancel();
}
