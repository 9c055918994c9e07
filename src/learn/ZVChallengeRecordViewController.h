#pragma once
#include "TableView.h"
#include "ViewController.h"
#include "ZVChallengeRecordRecordsArrModel.h"
#include "ZVContentLoad.h"

#include <QList>
#include <memory>

// "挑战纪录": the signed-in student's past challenges of one lesson's question bank (type "2",
// by bankId) or of one homework (type "1", by workId), each with its end time and badge.
// The homework detail opens it by class name and sets it through its properties.
class ZVChallengeRecordViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString type MEMBER m_type)
    Q_PROPERTY(QString workId MEMBER m_workId)
    Q_PROPERTY(QString bankId MEMBER m_bankId)
public:
    static constexpr double kRowHeight = 73;

    ZVChallengeRecordViewController();
    ~ZVChallengeRecordViewController() override;

    QString type() const { return m_type; }
    void setType(const QString& v) { m_type = v; }
    QString workId() const { return m_workId; }
    void setWorkId(const QString& v) { m_workId = v; }
    QString bankId() const { return m_bankId; }
    void setBankId(const QString& v) { m_bankId = v; }
    const QList<std::shared_ptr<ZVChallengeRecordRecordsArrModel>>& recordArr() const { return m_recordArr; }
    ui::TableView* tableView() const { return m_tableView; }

    void viewDidLoad() override;
    void post();

    int numberOfSectionsInTableView(ui::TableView*) override { return 1; }
    int numberOfRowsInSection(ui::TableView*, int) override { return int(m_recordArr.size()); }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return kRowHeight; }

private:
    QString m_type, m_workId, m_bankId;
    QList<std::shared_ptr<ZVChallengeRecordRecordsArrModel>> m_recordArr;
    ui::TableView* m_tableView = nullptr;
    ZVContentLoad m_load{[this] { post(); }, QStringLiteral("正在加载...")};
};
