#pragma once
#include "RefreshHeader.h"
#include "TableView.h"
#include "ViewController.h"
#include "ZVContentLoad.h"
#include "ZVLostChanges.h"
#include "ZVCommituser.h"
#include "ZVImageShowView.h"
#include "ZVMyWorkTableViewCellDelegate.h"
#include "ZVWork.h"
#include "ZVWorkDetailModel.h"
#include "ZVWorkDetailTableViewCellDelegate.h"
#include "ZVWorkListTableViewCellDelegate.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <functional>
#include <memory>

namespace ui {
class Button;
} // namespace ui

class ZVAlphaNavigationBar;
class ZVAudioPlayController;
class ZVAuidoPlayView;
class ZVDefaultPageView;

// "作业详情" of a student or a parent: what the teacher assigned, the answer handed in, whether
// the homework is open, overdue or finished, and for a student with open homework the button
// that leads to the hand-in screen of its type. A student also gets a second tab with the
// answers classmates handed in.
class ZVWorkDetailViewController : public ui::ViewController,
                                   private ui::TableViewDataSource,
                                   private ui::TableViewDelegate,
                                   private ZVWorkListTableViewCellDelegate,
                                   private ZVMyWorkTableViewCellDelegate,
                                   private ZVWorkDetailTableViewCellDelegate,
                                   private ZVImageShowViewDelegate {
    Q_OBJECT
public:
    ZVWorkDetailViewController();
    ~ZVWorkDetailViewController() override;

    // workId, workType, pubUserId and studentId; sent unchanged as the detail request's keys.
    QJsonObject param() const { return m_param; }
    void setParam(const QJsonObject& param) { m_param = param; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // What the screen shows, for its tests.
    ui::TableView* mainTableView() const { return m_tableView; }
    ui::Button* commitButton() const { return m_commitButton; }
    bool isFinish() const { return m_isFinish; }
    bool isOverdue() const { return m_isOverdue; }
    bool hasData() const { return m_load.hasShown(); }
    QString taskType() const { return m_taskType; }
    const std::shared_ptr<ZVWorkDetailModel>& workDetail() const { return m_workDetail; }
    // The hand-in screen of the homework's type, with the keys it is given.
    void didClickButtonForCommitWork();

    // The two-tab bar of students: tag 1 the homework, tag 2 the classmates' answers.
    void didClickButtonForWriteWorkOrWorkExchange(int tag);
    ui::View* chooseView() const { return m_chooseView; }
    ui::Button* writeWorkButton() const { return m_writeWorkButton; }
    ui::Button* workExchangeButton() const { return m_workExchangeButton; }
    ui::View* lineView() const { return m_lineView; }
    double tableViewTop() const { return m_tableViewTop; }
    // 0 while the homework tab is shown, 1 for the classmates' answers.
    int detail() const { return m_detail; }
    const QList<std::shared_ptr<ZVCommituser>>& commits() const { return m_commits; }
    // Behind the list: seen when the server will not show classmates' answers before one's own.
    ui::View* defaultView() const { return m_defaultView; }
    ui::Button* startButton() const { return m_startButton; }
    ZVDefaultPageView* pageView() const { return m_pageView; }
    // Laid over the empty screen while the homework could not be loaded; a tap loads it again.
    ZVDefaultPageView* failedPage() const;
    // Laid in 作业交流's list while its first page could not be loaded; a tap, a pull-down or
    // the tab chosen again loads it again.
    ZVReloadPageView* exchangeFailedPage() const { return m_exchangeLoad.page(); }
    ZVAlphaNavigationBar* alphaNavigationBar() const { return m_alphaBar; }
    ZVAudioPlayController* player() const { return m_player; }

private:
    int numberOfSectionsInTableView(ui::TableView*) override;
    int numberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(ui::TableView*, int section) override;
    double heightForFooterInSection(ui::TableView*, int) override { return m_detail == 1 ? 0 : 0.1; }
    ui::View* viewForHeaderInSection(ui::TableView*, int section) override;
    void didSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath) override;
    void handleEvent(ZVWorkListTableViewCell* cell, qint64 event, qint64 row) override;
    void handleEvent(ZVMyWorkTableViewCell* cell, qint64 event, qint64 index) override;
    void handleEvent(ZVWorkDetailTableViewCell* cell, qint64 event, qint64 row) override;
    void didSelectImageAtRow(ZVWorkDetailTableViewCell*, qint64 row, qint64 imageIndex) override;
    void didSelectImageWithIndex(ZVImageShowView* imageShowView, qint64 index) override;

    // The score booster's exercises, made by class name with the homework's keys set by name.
    void pushImproveItem(const QString& statse);

    void makeChooseView();
    void makeDefaultView();
    void moveLine(int tag);
    ui::TableViewCell* commitCell(ui::TableView* tableView, const ui::IndexPath& indexPath);
    // Pull-down and load-more of the classmates' answers.
    void loadNewData();
    void loadMoreData();
    void requestCommits(bool firstPage, const QString& timeline);
    // The classmates' first page did not come: a list that shows nothing yet says why.
    void exchangeFailed(const QString& reason);
    // Role, scene, recording and layout of answers as they arrive.
    static void prepareCommits(const QList<std::shared_ptr<ZVCommituser>>& commits);
    // Only the second answer carries the heading of the list.
    void markSectionHeads();
    bool isExpireOpen() const;
    void showPageView(unsigned pageType);
    void removePageView();
    // The viewer's praise of the answer, from its row or its own screen; `shown` runs once the
    // record holds what the school said (the answer's own screen shows it too).
    void setPraise(const std::shared_ptr<ZVCommituser>& commit, bool praise, std::function<void()> shown = {});
    // An answer's record changed: the rows show it now, or when the list shows next.
    void rowsChanged();
    // The answer as the school lists it now in 作业交流 (the detail's keys `exchange`): Yes with
    // its record, No when it is not listed, Unknown when the school cannot be asked.
    static void askAnswer(const QJsonObject& exchange, const std::shared_ptr<ZVCommituser>& commit, const ZVLostChanges::Told& told);
    // Opens the answer's own screen, to comment on it.
    void pushAnswer(const std::shared_ptr<ZVCommituser>& commit);
    // A comment reached the school: the answer's comments come again from it, and its row
    // shows them where it is, without a pull-down.
    void reloadComments(const QString& answerId, const QString& workType);
    void toggleAudio(ZVAuidoPlayView* playView, const QString& url, qint64 playerIndex, qint64 userIndex);

    void requestData();
    // An answer was accepted: the homework reloads, and the classmates' tab too while it lists nobody.
    void handedIn();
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
    bool m_isFinish = false;
    bool m_isOverdue = false;
    ui::TableView* m_tableView = nullptr;
    ui::Button* m_commitButton = nullptr;
    ZVAudioPlayController* m_player = nullptr;
    // The detail's tries; the homework shows once one is answered.
    ZVContentLoad m_load{[this] { requestData(); }};

    int m_detail = 0;
    double m_tableViewTop = 0;
    ui::View* m_chooseView = nullptr;
    ui::Button* m_writeWorkButton = nullptr;
    ui::Button* m_workExchangeButton = nullptr;
    ui::View* m_lineView = nullptr;
    ui::View* m_defaultView = nullptr;
    ui::Button* m_startButton = nullptr;
    ZVDefaultPageView* m_pageView = nullptr;
    // The page of a failed first page of the classmates' answers: a tap on it is a pull-down.
    ZVContentLoad m_exchangeLoad{[this] {
        if (m_detail != 1)
            return;
        m_exchangeLoad.dismiss();
        if (ui::RefreshHeader* header = m_tableView->refreshHeader())
            header->beginRefreshing();
    }};
    ZVAlphaNavigationBar* m_alphaBar = nullptr;
    QList<std::shared_ptr<ZVCommituser>> m_commits;
    // A pull-down makes every classmates' page still out stale.
    quint64 m_exchangeSeq = 0;
    // Only the latest reload of an answer's comments counts.
    QHash<QString, quint64> m_commentReloads;
    // The rows are made again when the list shows next: an answer's own screen covered it, or
    // comments came while it was covered.
    bool m_rowsStale = false;
};
