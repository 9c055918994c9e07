#pragma once
#include "ColumnTab.h"
#include "RefCounted.h"
#include "TableView.h"
#include "ZVCheckAllWorkViewControllerDelegate.h"
#include "ZVClassModel.h"
#include "ZVContentViewController.h"
#include "ZVQuickCheckWorkViewControllerDelegate.h"
#include "ZVSentClassesOverlay.h"
#include "ZVSubjectModel.h"
#include "ZVWork.h"
#include "ZVWorkCardTable.h"
#include "ZVWorkListTableViewCellDelegate.h"
#include "workFiltrateDelegate.h"

#include <QList>
#include <QSet>
#include <array>
#include <memory>

namespace ui {
class Button;
} // namespace ui

class ActionSheetManager;
class ZVAudioPlayController;
class ZVDefaultPageView;
class ZVReloadPageView;
class ZVSelectController;

// "作业管理", the teacher's second menu screen: the homework the teacher has published, in
// three tabs (in progress, preview, after-class), paged by time, narrowed by the filter's
// subject and class, with the cards' actions: delete, quick correction, the completion
// detail and the classes a homework went to. A tab whose first load failed says why under the
// filter bar and offers another try; a task changed on another screen reloads the tab shown
// where the teacher reads.
class ZVWorkManageViewController : public ZVContentViewController,
                                   private ColumnTabDataSource,
                                   private ColumnTabDelegate,
                                   private ui::TableViewDataSource,
                                   private ui::TableViewDelegate,
                                   private ZVWorkListTableViewCellDelegate,
                                   public workFiltrateDelegate,
                                   public ZVQuickCheckWorkViewControllerDelegate,
                                   public ZVCheckAllWorkViewControllerDelegate {
    Q_OBJECT
public:
    ZVWorkManageViewController();
    ~ZVWorkManageViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The filter's choice: it holds for every tab and every later request.
    void workFiltrateDic(const std::shared_ptr<ZVSubjectModel>& subjects, const std::shared_ptr<ZVClassModel>& classes) override;
    void didFastCheckWithWorkId(ZVQuickCheckWorkViewController*, const QString& workId) override;
    void didCheckAllWithClassId(ZVCheckAllWorkViewController*, const QString& classId) override;

    // What the screen shows, for its tests.
    ColumnTab* columnTab() const { return m_columnTab; }
    ui::TableView* tableView() const { return m_tableView; }
    ui::Button* filtrateButton() const { return m_filtrateButton; }
    ui::Button* checkAllButton() const { return m_checkAllButton; }
    ZVAudioPlayController* player() const { return m_player; }
    ZVDefaultPageView* pageView() const { return m_pageView; }
    // The page laid in the list when the tab shown could not be loaded; a tap, a pull-down or
    // the tab chosen again loads it.
    ZVReloadPageView* failedPage() const { return m_failedPage; }
    ui::View* classView() const { return m_classOverlay->view(); }
    ZVSelectController* selectController() const { return m_classOverlay->selectController(); }
    const QList<std::shared_ptr<ZVWork>>& listOfTab(int tab) const { return m_lists[size_t(tab)]; }
    const std::shared_ptr<ZVSubjectModel>& subject() const { return m_subject; }
    const std::shared_ptr<ZVClassModel>& chosenClass() const { return m_class; }
    QString timeline() const { return m_timeline; }
    bool isSelecting() const { return m_isSelecting; }

private:
    qint64 numberOfTabsInColumnTab(ColumnTab*) override { return 3; }
    QString titleForTabAtIndex(ColumnTab*, qint64 index) override;
    void didSelectedTabAtIndex(ColumnTab*, qint64 index) override;
    int numberOfRowsInSection(ui::TableView*, int) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath) override;
    void handleEvent(ZVWorkListTableViewCell*, qint64 event, qint64 row) override;

    int selectedTab() const;
    std::shared_ptr<ZVWork> workAt(qint64 row) const;
    QJsonObject listRequest() const;
    void startRefresh(bool force);
    void loadNewData();
    void loadMoreData();
    // The tab's first page did not come: the toast, and, over a tab with nothing to show, the
    // page that says why (a tab answered empty keeps its own empty page).
    void loadFailed(int tab);
    // The tab's cards asked for again, page after page as far as they reach, and shown where
    // the teacher reads; a tab with none loads as at first.
    void reloadInPlace(int tab);
    void endHeaderWhenIdle();
    // Gives the tasks their role, scene and layout, leaving out those deleted meanwhile.
    QList<std::shared_ptr<ZVWork>> prepare(const QList<std::shared_ptr<ZVWork>>& works) const;
    void showPageView();
    void removePageView();
    void deleteWork(const std::shared_ptr<ZVWork>& work);
    void openFinishDetail(const std::shared_ptr<ZVWork>& work);
    void showClassView(const std::shared_ptr<ZVWork>& work);
    void hideClassView();
    void openQuickCheck(const std::shared_ptr<ZVWork>& work);
    void openCheckAll();
    void keepPlayingRowAfterRemoving(qint64 row);
    // Loads the lists again when a task's state changed elsewhere since they were loaded: the
    // tab shown now, the others when next chosen.
    void reloadStale();

    std::array<QList<std::shared_ptr<ZVWork>>, 3> m_lists;
    ColumnTab* m_columnTab = nullptr;
    ui::TableView* m_tableView = nullptr;
    ui::Button* m_filtrateButton = nullptr;
    ui::Button* m_checkAllButton = nullptr;
    ZVAudioPlayController* m_player = nullptr;
    std::shared_ptr<ZVSubjectModel> m_subject;
    std::shared_ptr<ZVClassModel> m_class;
    QString m_timeline;
    bool m_isSelecting = false;
    ActionSheetManager* m_actionSheet = nullptr;
    ZVSentClassesOverlay* m_classOverlay = nullptr;
    ui::Strong<ZVDefaultPageView> m_pageView;
    ui::Strong<ZVReloadPageView> m_failedPage;

    // Which answer each tab waits for: a reply to an older request (before a later load of
    // the same tab, or before a new filter) is dropped.
    std::array<quint64, 3> m_seq{};
    ZVTabOffsets m_tabOffsets;
    std::array<quint64, 3> m_pending{};
    quint64 m_lastSeq = 0;
    // Homework deleted on this screen: a reload asked before the deletion went through may
    // still list it.
    QSet<QString> m_deleted;
    // The pull-down control has been started and its callback has not run yet.
    bool m_headerQueued = false;
    // A task's state changed on another screen: the lists load again at once when in view, else
    // when the screen comes back.
    bool m_stale = false;
    // The tab's cards predate a change made elsewhere: they load again when the tab shows.
    std::array<bool, 3> m_staleTabs{};
    // The school has answered the tab's first page (an empty list included) since its cards
    // were last dropped.
    std::array<bool, 3> m_answered{};
    // The most homework a page has brought: a page with fewer is its list's last.
    qsizetype m_fullestPage = 0;
};
