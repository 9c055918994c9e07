/*
 * Loads and lists challenge records. viewDidLoad builds a white plain table, sets up the content
 * loader with no offset and calls post. post passes the three properties through
 * ZVImprovePage::present, stores the results back, signs them into the request, and on success
 * replaces m_recordArr and reloads. Each row shows a record's end time and its score badge. type,
 * workId and bankId must be set before the view loads.
 */
#include "ZVChallengeRecordViewController.h"

#include "Color.h"
#include "ImageView.h"
#include "Label.h"
#include "ZVBaseHTTPParam.h"
#include "ZVChallengeRecordModel.h"
#include "ZVChallengeRecorgTableViewCell.h"
#include "ZVCommonMethod.h"
#include "ZVImprovePage.h"
#include "ZVImproveScoreTool.h"
#include "ZVLearnTable.h"
#include "ZVWorkFormat.h"

ZVChallengeRecordViewController::ZVChallengeRecordViewController() = default;
ZVChallengeRecordViewController::~ZVChallengeRecordViewController() = default;

void ZVChallengeRecordViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setTitle(QStringLiteral("挑战纪录"));
    // The list fills the screen under the title bar whatever size the stack gives it, so that
    // its last rows, and the bottom of a failed load's page, can be reached.
    m_tableView = ZVLearnTable::addTable(this, ui::TableViewStyle::Plain, this, this);
    view()->setBackgroundColor(ui::colors::white());
    m_tableView->setBackgroundColor(ui::colors::white());
    m_tableView->setTableFooterView(new ui::View());
    m_tableView->registerCell(QStringLiteral("reuse"), [](const QString& identifier) {
        return new ZVChallengeRecorgTableViewCell(ui::TableViewCellStyle::Value1, identifier);
    });
    // The offset is 0 because this screen has no table header above the records.
    m_load.setUp(view(), m_tableView, 0);
    post();
}

void ZVChallengeRecordViewController::post()
{
    // The results are stored back into the members, so any later post starts from them.
    m_workId = ZVImprovePage::present(m_workId);
    m_bankId = ZVImprovePage::present(m_bankId);
    m_type = ZVImprovePage::present(m_type);
    const ZVBaseHTTPParam param = ZVImprovePage::signedParam(
        {{QStringLiteral("workId"), m_workId}, {QStringLiteral("bankId"), m_bankId}, {QStringLiteral("type"), m_type}});
    m_load.request<ZVChallengeRecordModel>(this, &ZVImproveScoreTool::challengeRecordWithParam, param,
                                           {[this](const std::shared_ptr<ZVChallengeRecordModel>& result) {
                                                m_recordArr = result->records;
                                                m_tableView->reloadData();
                                            },
                                            {},
                                            QStringLiteral("网络错误")});
}

ui::TableViewCell* ZVChallengeRecordViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVChallengeRecorgTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(QStringLiteral("reuse")));
    const auto record = m_recordArr.value(indexPath.row);
    // An index past the list returns the dequeued cell untouched.
    if (!record)
        return cell;
    bool ok = false;
    // endTime is text holding a number of seconds. Text that does not parse blanks the label
    // instead of showing a wrong date.
    const qint64 end = record->endTime.toLongLong(&ok);
    cell->timeLabel()->setText(ok ? ZVCommonMethod::stringWithDate(ZVCommonMethod::dateWithSecondTime(end)) : QString());
    // The score is taken as an integer and mapped to a badge image name. An empty name sets an
    // empty image, so a reused row drops its old badge.
    const QString badge = ZVCommonMethod::chagllengeImageNameWithIndex(int(ZVWorkFormat::integerValue(record->score)));
    cell->collegeImageView()->setImage(badge.isEmpty() ? ui::Image() : ui::Image::named(badge));
    return cell;
}
