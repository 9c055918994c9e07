#include "ZVChallengeRecordViewController.h"

#include "Color.h"
#include "ImageView.h"
#include "Label.h"
#include "ZVBaseHTTPParam.h"
#include "ZVChallengeRecordModel.h"
#include "ZVChallengeRecorgTableViewCell.h"
#include "ZVCommonMethod.h"
#include "ZVHUD.h"
#include "ZVImprovePage.h"
#include "ZVImproveScoreTool.h"
#include "ZVWorkFormat.h"

#include <QPointer>

ZVChallengeRecordViewController::ZVChallengeRecordViewController() = default;
ZVChallengeRecordViewController::~ZVChallengeRecordViewController() = default;

void ZVChallengeRecordViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setTitle(QStringLiteral("挑战纪录"));
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(ui::colors::white());
    m_tableView = new ui::TableView(view()->bounds(), ui::TableViewStyle::Plain);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setTableFooterView(new ui::View());
    m_tableView->registerCell(QStringLiteral("reuse"), [](const QString& identifier) {
        return new ZVChallengeRecorgTableViewCell(ui::TableViewCellStyle::Value1, identifier);
    });
    view()->addSubview(m_tableView);
    post();
}

void ZVChallengeRecordViewController::post()
{
    m_workId = ZVImprovePage::present(m_workId);
    m_bankId = ZVImprovePage::present(m_bankId);
    m_type = ZVImprovePage::present(m_type);
    ZVHUD::showMessage(QStringLiteral("正在加载..."), view());
    const ZVBaseHTTPParam param = ZVImprovePage::signedParam(
        {{QStringLiteral("workId"), m_workId}, {QStringLiteral("bankId"), m_bankId}, {QStringLiteral("type"), m_type}});
    QPointer<ZVChallengeRecordViewController> self(this);
    ZVImproveScoreTool::challengeRecordWithParam(
        param,
        [self](std::shared_ptr<ZVChallengeRecordModel> result) {
            if (!self)
                return;
            ZVImprovePage::hideEveryHUD(self->view());
            if (result->state == u"1")
                self->m_recordArr.append(result->records);
            else
                ZVHUD::showError(result->message.isEmpty() ? QStringLiteral("网络错误") : result->message);
            self->m_tableView->reloadData();
        },
        [self](const ZVError&) {
            if (self)
                ZVImprovePage::hideEveryHUD(self->view());
        });
}

ui::TableViewCell* ZVChallengeRecordViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVChallengeRecorgTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(QStringLiteral("reuse")));
    const auto record = m_recordArr.value(indexPath.row);
    if (!record)
        return cell;
    bool ok = false;
    const qint64 end = record->endTime.toLongLong(&ok);
    cell->timeLabel()->setText(ok ? ZVCommonMethod::stringWithDate(ZVCommonMethod::dateWithSecondTime(end)) : QString());
    const QString badge = ZVCommonMethod::chagllengeImageNameWithIndex(int(ZVWorkFormat::integerValue(record->score)));
    cell->collegeImageView()->setImage(badge.isEmpty() ? ui::Image() : ui::Image::named(badge));
    return cell;
}
