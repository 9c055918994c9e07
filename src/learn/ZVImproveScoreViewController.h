/*
 * Declares the subject-and-course home screen, which is both data source and delegate for its tab
 * strip and its table. The strip lists m_dataSource's subjects, and the table lists the courses of
 * the subject at m_index.
 */
#pragma once
#include "ColumnTab.h"
#include "TableView.h"
#include "ViewController.h"
#include "ZVChildrenInfoInput.h"
#include "ZVContentLoad.h"
#include "ZVImproveScoreInfo.h"

#include <QList>
#include <memory>
#include <optional>

// The home of the score-improvement app for one student: the subjects in a tab strip and the
// courses of the chosen subject, each with its lessons and the share done. A course opens its
// lesson list.
class ZVImproveScoreViewController : public ui::ViewController,
                                     public ColumnTabDataSource,
                                     public ColumnTabDelegate,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ZVChildrenInfoInput {
    Q_OBJECT
public:
    // Height of the strip, and also the offset at which the table starts below it.
    static constexpr double kTabHeight = 50;
    static constexpr double kRowHeight = 75;

    ZVImproveScoreViewController();
    ~ZVImproveScoreViewController() override;

    const std::shared_ptr<ZVChildrenInfo>& childrenInfo() const { return m_childrenInfo; }
    // Takes effect only if set before the view loads, since viewDidLoad builds the title and sends
    // the request from it.
    void setChildrenInfo(std::shared_ptr<ZVChildrenInfo> childrenInfo) override { m_childrenInfo = std::move(childrenInfo); }
    // Missing until a successful reply.
    const std::optional<QList<std::shared_ptr<ZVImproveScoreInfo>>>& dataSource() const { return m_dataSource; }
    qint64 index() const { return m_index; }
    ColumnTab* columnTab();
    ui::TableView* tableView();

    void viewDidLoad() override;
    void loadRequestData();
    void reloadData();
    std::shared_ptr<ZVLessonWorkInfo> modelWithIndexPath(const ui::IndexPath& indexPath) const;

    qint64 numberOfTabsInColumnTab(ColumnTab*) override;
    QString titleForTabAtIndex(ColumnTab*, qint64 index) override;
    void didSelectedTabAtIndex(ColumnTab*, qint64 index) override;

    int numberOfSectionsInTableView(ui::TableView*) override;
    // One row per section: each course gets its own grouped section.
    int numberOfRowsInSection(ui::TableView*, int) override { return 1; }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return kRowHeight; }
    double heightForHeaderInSection(ui::TableView*, int) override { return 16; }
    // A footer just above zero, rather than exactly zero.
    double heightForFooterInSection(ui::TableView*, int) override { return 0.01; }
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ZVImproveScoreInfo> chosenSubject() const;

    std::shared_ptr<ZVChildrenInfo> m_childrenInfo;
    std::optional<QList<std::shared_ptr<ZVImproveScoreInfo>>> m_dataSource;
    // Not reset when new data arrives. reloadData selects tab 0 only when there are tabs.
    qint64 m_index = 0;
    // Null until columnTab() first builds it.
    ColumnTab* m_columnTab = nullptr;
    ui::TableView* m_tableView = nullptr;
    // Retry of a failed load sends the subject request again.
    ZVContentLoad m_load{[this] { loadRequestData(); }};
};
