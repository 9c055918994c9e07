#pragma once
#include "TableView.h"
#include "ViewController.h"
#include "ZVWork.h"
#include "ZVWorkDetailModel.h"
#include "ZVWorkListTableViewCellDelegate.h"

#include <QJsonObject>
#include <memory>

namespace ui {
class Button;
} // namespace ui

class ZVAudioPlayController;

// "作业详情" of a student or a parent: what the teacher assigned, the answer handed in, whether
// the homework is open, overdue or finished, and for a student with open homework the button
// that leads to the hand-in screen of its type.
class ZVWorkDetailViewController : public ui::ViewController,
                                   private ui::TableViewDataSource,
                                   private ui::TableViewDelegate,
                                   private ZVWorkListTableViewCellDelegate {
    Q_OBJECT
public:
    ZVWorkDetailViewController();
    ~ZVWorkDetailViewController() override;

    // workId, workType, pubUserId and studentId; sent unchanged as the detail request's keys.
    QJsonObject param() const { return m_param; }
    void setParam(const QJsonObject& param) { m_param = param; }

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    // What the screen shows, for its tests.
    ui::TableView* mainTableView() const { return m_tableView; }
    ui::Button* commitButton() const { return m_commitButton; }
    bool isFinish() const { return m_isFinish; }
    bool isOverdue() const { return m_isOverdue; }
    bool hasData() const { return m_hasData; }
    QString taskType() const { return m_taskType; }
    const std::shared_ptr<ZVWorkDetailModel>& workDetail() const { return m_workDetail; }
    // The hand-in screen of the homework's type, with the keys it is given.
    void didClickButtonForCommitWork();

private:
    int numberOfSectionsInTableView(ui::TableView*) override;
    int numberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(ui::TableView*, int section) override;
    double heightForFooterInSection(ui::TableView*, int) override { return 0.1; }
    ui::View* viewForHeaderInSection(ui::TableView*, int section) override;
    void handleEvent(ZVWorkListTableViewCell* cell, qint64 event, qint64 row) override;

    void requestData();
    void initWriteWork();
    void setCommitFooter();
    bool isStudent() const { return m_dutyId == u"STUDENT"; }
    // The row of the teacher's card within its section (after the answer when finished).
    int cardSection() const { return m_isFinish ? 1 : 0; }

    QJsonObject m_param;
    std::shared_ptr<ZVWorkDetailModel> m_workDetail;
    std::shared_ptr<ZVWork> m_work;
    QString m_taskType;
    QString m_dutyId;
    QString m_audioUrl;
    double m_listCellHeight = 0;
    bool m_isFinish = false;
    bool m_isOverdue = false;
    bool m_hasData = false;
    ui::TableView* m_tableView = nullptr;
    ui::Button* m_commitButton = nullptr;
    ZVAudioPlayController* m_player = nullptr;
    // Only the answer to the latest request counts.
    quint64 m_requestSeq = 0;
};
