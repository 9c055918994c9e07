#pragma once
#include "ColumnTab.h"
#include "RefCounted.h"
#include "TableView.h"
#include "ZVChild.h"
#include "ZVContentLoad.h"
#include "ZVContentViewController.h"
#include "ZVSelectController.h"
#include "ZVWork.h"
#include "ZVWorkCardTable.h"
#include "ZVWorkListTableViewCellDelegate.h"

#include <QJsonObject>
#include <QList>
#include <array>
#include <memory>

namespace ui {
class Button;
} // namespace ui

class ZVAudioPlayController;
class ZVDefaultPageView;

// "云作业", the first menu screen of students and parents: the homework teachers published to
// the student (or to the parent's chosen child) in three tabs, paged by time, with the
// teacher's voice note played in place and the detail opened from a card.
class ZVCloudHomeworkViewController : public ZVContentViewController,
                                     private ColumnTabDataSource,
                                     private ColumnTabDelegate,
                                     private ui::TableViewDataSource,
                                     private ui::TableViewDelegate,
                                     private ZVWorkListTableViewCellDelegate,
                                     private ZVSelectControllerDelegate {
    Q_OBJECT
public:
    ZVCloudHomeworkViewController();
    ~ZVCloudHomeworkViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // What the screen shows, for its tests.
    ColumnTab* columnTab() const { return m_columnTab; }
    ui::TableView* tableView() const { return m_tableView; }
    ZVDefaultPageView* pageView() const { return m_pageView; }
    // Laid in the list while the tab shown, or a parent's children, could not be loaded.
    ZVReloadPageView* failedPage() const { return m_load.page(); }
    ui::Button* navConButton() const { return m_navConButton; }
    ZVSelectController* selectController() const { return m_selectController; }
    ZVAudioPlayController* player() const { return m_player; }
    const QList<std::shared_ptr<ZVWork>>& listOfTab(int tab) const { return m_lists[size_t(tab)]; }
    QString currentStudentId() const { return m_currentStudentId; }
    // The keys the detail of a row is opened with; the first missing value ends them.
    QJsonObject paramForFinishDetailWithIndex(qint64 row) const;

private:
    qint64 numberOfTabsInColumnTab(ColumnTab*) override { return 3; }
    QString titleForTabAtIndex(ColumnTab*, qint64 index) override;
    void didSelectedTabAtIndex(ColumnTab*, qint64 index) override;
    int numberOfRowsInSection(ui::TableView*, int) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath) override;
    void handleEvent(ZVWorkListTableViewCell* cell, qint64 event, qint64 row) override;
    void didSelectRowAtIndex(ZVSelectController*, qint64 index) override;

    int selectedTab() const;
    std::shared_ptr<ZVWork> workAt(qint64 row) const;
    QJsonObject listRequest() const;
    // Pull-down's start, or a first page at once while the header already spins.
    void beginRefreshing();
    // The shown tab's first page, or the children it waits for.
    void loadFirstPage();
    void loadNewData();
    void loadMoreData();
    // The first page of the tab shown did not come: a tab that showed its answer keeps it, one
    // that never did says why where its rows would be.
    void firstPageFailed(int tab, const QString& reason);
    // A parent's list waits for the children, which every new try asks for until they came.
    void requestChildren();
    void chooseChild(qint64 index);
    // Empties every tab and drops the pages still out, so each tab loads anew when shown.
    void forgetLists();
    void navConClick();
    void openDetail(qint64 row);
    void toggleAudio(ZVWorkListTableViewCell* cell, qint64 row);
    void showDefaultPageViewWithTabIndex(int tab);
    void removePageView();
    // A new first page makes every answer still out for that tab stale.
    quint64 nextRequest(int tab);

    std::array<QList<std::shared_ptr<ZVWork>>, 3> m_lists;
    QString m_currentStudentId;
    QList<std::shared_ptr<ZVChild>> m_children;
    ZVAudioPlayController* m_player = nullptr;
    ColumnTab* m_columnTab = nullptr;
    ui::TableView* m_tableView = nullptr;
    ui::Strong<ZVDefaultPageView> m_pageView;
    // The children's tries, and the page of a failed load of them or of a tab's first page.
    ZVContentLoad m_load{[this] { beginRefreshing(); }};
    ui::Button* m_navConButton = nullptr;
    ZVSelectController* m_selectController = nullptr;

    // Which answer each tab waits for: a page asked for an earlier child, or before a later
    // load of the same tab, is dropped when it arrives.
    std::array<quint64, 3> m_seq{};
    // The tab's first page came (empty or not) since the lists were last emptied.
    std::array<bool, 3> m_answered{};
    bool m_childrenLoaded = false;
    bool m_childrenPending = false;
    ZVTabOffsets m_tabOffsets;
    quint64 m_lastSeq = 0;
    // The pull-down control has been started and its callback has not run yet.
    bool m_headerQueued = false;
};
