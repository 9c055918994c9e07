#pragma once
#include "ColumnTab.h"
#include "RefCounted.h"
#include "TableView.h"
#include "ViewController.h"
#include "ZVBaseHTTPTool.h"
#include "ZVClassModel.h"
#include "ZVContentLoad.h"
#include "ZVFinishWork.h"
#include "ZVImageShowView.h"
#include "ZVSelectController.h"
#include "ZVWorkCardTable.h"
#include "ZVWorkDetailTableViewCellDelegate.h"
#include "ZVWorkItems.h"
#include "ZVWorkListTableViewCellDelegate.h"

#include <QJsonObject>
#include <QSet>
#include <functional>
#include <memory>

namespace ui {
class Button;
} // namespace ui

class ZVAudioPlayController;
class ZVDefaultPageView;
class ZVNotSubmitView;
class ZVPreviewWorkContext;
class ZVWork;

// Who has handed in one homework in one of its classes: a progress panel, the bar of those
// who have not (with the reminder a teacher sends), and a row per answer to grade and praise;
// a second tab shows the homework itself with its items. The class button in the title bar
// switches the class.
class ZVWorkFinshDetailViewController : public ui::ViewController,
                                        private ColumnTabDataSource,
                                        private ColumnTabDelegate,
                                        private ui::TableViewDataSource,
                                        private ui::TableViewDelegate,
                                        private ZVWorkDetailTableViewCellDelegate,
                                        private ZVImageShowViewDelegate,
                                        private ZVWorkListTableViewCellDelegate,
                                        private ZVSelectControllerDelegate {
    Q_OBJECT
public:
    ZVWorkFinshDetailViewController();
    ~ZVWorkFinshDetailViewController() override;

    // "workId", "workType", "classId", "className", "userId" (the publishing teacher).
    const QJsonObject& param() const { return m_param; }
    void setParam(const QJsonObject& param) { m_param = param; }
    // Element 0 is the class shown first.
    const QList<std::shared_ptr<ZVClassModel>>& classes() const { return m_classes; }
    void setClasses(const QList<std::shared_ptr<ZVClassModel>>& classes) { m_classes = classes; }
    QString className() const { return m_className; }
    void setClassName(const QString& name) { m_className = name; }
    // Sent as the items request's "userId" in place of the signed-in user's.
    QString teacherId() const { return m_teacherId; }
    void setTeacherId(const QString& id) { m_teacherId = id; }

    // Told when a reminder's answer was lost: the school may have pushed it or not (and, when the
    // phone's storage cannot keep that, that a restart would not know of it).
    static constexpr const char16_t* kReminderUnknown = u"网络异常，未能确认提醒是否已发出";
    // Told on the next tap, once the lost reminder's envelope is out of date: the tap after this
    // one reminds again.
    static constexpr const char16_t* kReminderMayHaveGone = u"上次的提醒可能已发给学生，如需再次提醒，请再点一次";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // What the screen shows, for its tests.
    ColumnTab* columnTab() const { return m_columnTab; }
    ui::TableView* tableView() const { return m_tableView; }
    ui::View* tableHeadView() const { return m_tableHeadView; }
    ZVPreviewWorkContext* previewWork() const { return m_previewWork; }
    ZVNotSubmitView* submitView() const { return m_submitView; }
    ZVDefaultPageView* pageView() const { return m_pageView; }
    // The page shown in place of the answers, or of the homework on 作业题目, when they could
    // not be loaded; a tap on it loads them again.
    ZVDefaultPageView* failedPage() const;
    ui::Button* navConButton() const { return m_navConButton; }
    ZVSelectController* selectController() const { return m_selectController; }
    const std::shared_ptr<ZVFinishWork>& finishWork() const { return m_finishWork; }
    const std::shared_ptr<ZVWorkItems>& workItems() const { return m_workItems; }
    bool isSelect() const { return m_select; }
    ZVAudioPlayController* player() const { return m_player; }

    // The names of those who have not handed in: the first `showCount` joined by "、", then
    // "等N人未交作业" with all of them counted, or "等未交作业" when every name is shown.
    static QString detailTextFromUncommiters(const QList<std::shared_ptr<ZVUncommituser>>& uncommiters, qint64 showCount);

private:
    // Tabs
    qint64 numberOfTabsInColumnTab(ColumnTab*) override { return 2; }
    QString titleForTabAtIndex(ColumnTab*, qint64 index) override;
    void didSelectedTabAtIndex(ColumnTab*, qint64 index) override;
    // Table
    int numberOfRowsInSection(ui::TableView*, int) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath) override;
    // Answer rows
    void handleEvent(ZVWorkDetailTableViewCell*, qint64 event, qint64 row) override;
    void didSelectImageAtRow(ZVWorkDetailTableViewCell*, qint64 row, qint64 imageIndex) override;
    void didSelectScoreAtRow(ZVWorkDetailTableViewCell*, qint64 row, qint64 scoreIndex) override;
    // The card of the items tab and its items' tiles
    void handleEvent(ZVWorkListTableViewCell*, qint64 event, qint64 row) override;
    void didSelectImageWithIndex(ZVImageShowView* imageShowView, qint64 index) override;
    // Class drop-down
    void didSelectRowAtIndex(ZVSelectController*, qint64 index) override;

    // What a tab shows once chosen.
    void showTab(qint64 index);
    bool onDetailTab() const;
    QList<std::shared_ptr<ZVCommituser>> commitUsers() const;
    QList<std::shared_ptr<ZVUncommituser>> unCommitUsers() const;
    std::shared_ptr<ZVCommituser> commitAt(qint64 row) const;
    bool isUnfolded() const;

    void loadData();
    void reloadUI();
    void layoutHeader();
    void setTableHeadViewHeight(double height);
    void moreClick();
    void fold();
    void unfold();
    void showPageView();
    // The bar folded: the whole names that fit on one line, at its first place and height.
    void layoutFoldedBar();
    // Where the empty page lies under the header.
    ui::Rect pageViewFrame();
    // The two parts of the missing-names text: the names shown, and the count with its words.
    static QString missingNames(const QList<std::shared_ptr<ZVUncommituser>>& uncommiters, qint64 showCount);
    static QString missingCount(const QList<std::shared_ptr<ZVUncommituser>>& uncommiters, qint64 showCount);
    // The folded line with the first `shown` names.
    static QString foldedText(const QList<std::shared_ptr<ZVUncommituser>>& uncommiters, qint64 shown);
    // The unfolded text of every name, in the pieces a line may end after.
    static QStringList unfoldedPieces(const QList<std::shared_ptr<ZVUncommituser>>& uncommiters);
    // The latest completion request has been answered, or made no longer awaited.
    void endLoadVeil();
    void loadFailed(const QString& text);
    void itemsFailed(const QString& text);
    void warnClick();
    // Sends a change of one answer; on success shows "操作成功!", applies it and redraws. A lost answer reads the answer as the school holds it at once and shows that;
    // `holds` tells whether that is the change.
    void changeAnswer(
        const std::function<void(const ZVBaseHTTPParam&, ZVBaseHTTPTool::Success<ZVBaseHTTPResult>, ZVBaseHTTPTool::Failure)>& send,
        const QJsonObject& keys, const std::shared_ptr<ZVCommituser>& commit, std::function<void()> apply,
        std::function<bool(const ZVCommituser& held)> holds);
    // The answer as the school holds it now, by the screen's keys; null when it cannot be read.
    static void readAnswer(const QJsonObject& param, const QString& answerId, std::function<void(const std::shared_ptr<ZVCommituser>&)> read);
    void makeScore(const std::shared_ptr<ZVCommituser>& commit, const QString& score);
    void setPraise(const std::shared_ptr<ZVCommituser>& commit, bool praise);
    void openFile(const QString& url, const QString& fileName, const QString& fileType, bool audioToo);
    void requestForGetWorkItemDetail();
    void initDataForWorkItem();
    void recomputeListCellHeight();
    void navConClick();
    void placeNavConImage();
    void openAnswer(const std::shared_ptr<ZVCommituser>& commit);

    QJsonObject m_param;
    QList<std::shared_ptr<ZVClassModel>> m_classes;
    QString m_className;
    QString m_teacherId;

    QString m_taskType = QStringLiteral("");
    QString m_taskId = QStringLiteral("");
    std::shared_ptr<ZVFinishWork> m_finishWork;
    std::shared_ptr<ZVWorkItems> m_workItems;
    std::shared_ptr<ZVWork> m_modifyWork;
    bool m_select = false;
    bool m_unCommitUsersExpand = false;
    // A reminder is on its way: a tap now would push twice for what the teacher sees as one.
    bool m_reminding = false;
    // Only the answer to the latest completion request counts: a class switch makes earlier
    // ones stale.
    quint64 m_loadSeq = 0;
    // The class was switched while the items tab showed.
    bool m_classChangedAway = false;
    // The busy message of the completion requests is up: shown once for requests that overlap,
    // hidden when the latest of them is answered.
    bool m_loadVeil = false;
    // The latest completion request failed: the answers tab shown again asks anew.
    bool m_loadFailed = false;
    // The answers kept are the class's shown now: a reload that fails leaves them in view.
    bool m_answersOfClass = false;
    // The homework of 作业题目 is on its way: showing the tab again waits for it.
    bool m_itemsLoading = false;
    ZVTabOffsets m_tabOffsets;

    ZVAudioPlayController* m_player = nullptr;
    ui::Button* m_navConButton = nullptr;
    ZVSelectController* m_selectController = nullptr;
    ColumnTab* m_columnTab = nullptr;
    ui::TableView* m_tableView = nullptr;
    ui::Strong<ui::View> m_tableHeadView;
    ZVPreviewWorkContext* m_previewWork = nullptr;
    ui::Strong<ZVNotSubmitView> m_submitView;
    ui::Strong<ZVDefaultPageView> m_pageView;
    // One page for either tab, laid only while the tab shown lacks what it loads: a tap on it
    // does what tapping the tab again does, which asks for just that.
    ZVContentLoad m_page{[this] { didSelectedTabAtIndex(m_columnTab, m_columnTab->selectedIndex()); }};
};
