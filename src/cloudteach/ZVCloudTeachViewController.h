#pragma once
#include "RefCounted.h"
#include "TableView.h"
#include "ZVAskAgainLater.h"
#include "ZVContentLoad.h"
#include "ZVContentViewController.h"
#include "ZVDefaultPageView.h"
#include "ZVQuickCheckWorkViewControllerDelegate.h"
#include "ZVWork.h"
#include "ZVWorkListTableViewCellDelegate.h"
#include "ZVWorkPagesReload.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <array>
#include <memory>

namespace ui {
class Button;
} // namespace ui

class ActionSheetManager;
class ZVAudioPlayController;
class ZVSentClassesOverlay;

// "云教学", the teacher's first menu screen: the tasks the teacher has published, as homework
// cards paged by publication time, with the cards' actions (delete, quick correction, the
// completion detail, the pictures full-screen, the classes a task went to), and the add panel
// from which every publishing road starts. A published task ("RequestCloudTeachData")
// reloads the list from its top; a task changed on another screen reloads it where the teacher
// reads. A first load that fails lays the page that says why and offers another try. A
// publication of the teacher whose answer was lost, and not yet settled, shows as the school holds
// it without a pull-down: the list reads the school when it comes into view, or in view when the
// publication is left unsettled, and again a while later while the school cannot be asked.
class ZVCloudTeachViewController : public ZVContentViewController,
                                   private ui::TableViewDataSource,
                                   private ui::TableViewDelegate,
                                   private ZVWorkListTableViewCellDelegate,
                                   public ZVQuickCheckWorkViewControllerDelegate {
    Q_OBJECT
public:
    static constexpr const char* kRequestCloudTeachData = "RequestCloudTeachData";
    static constexpr int kKindButtonCount = 7;
    // How long after a failed read the list asks the school again while a publication of the
    // teacher whose answer was lost has not been shown by a read of it.
    static constexpr double kLostRetryDelay = ZVAskAgainLater::kLostRetryDelay;

    ZVCloudTeachViewController();
    ~ZVCloudTeachViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void didFastCheckWithWorkId(ZVQuickCheckWorkViewController*, const QString& workId) override;

    // The completion detail's parameters for a task: workId, workType, classId, className and
    // userId in that order, cut at the first one missing.
    static QJsonObject paramForFinishDetail(ZVWork& work);
    // A picture's full-size address: the file host's thumbnail folder "images/dl/" becomes "images/".
    static QString fullSizeAddress(const QString& url);

    // What the screen shows, for its tests.
    ui::TableView* tableView() const { return m_tableView; }
    ui::View* addView() const { return m_addView; }
    ui::Button* addButton() const { return m_addButton; }
    ui::Button* kindButton(int tag) const { return m_kindButtons[size_t(tag)]; }
    ui::Button* cancelButton() const { return m_cancelButton; }
    ZVDefaultPageView* pageView() const { return m_pageView; }
    // The page laid in the list when its first load failed; a tap or a pull-down loads it again.
    ZVReloadPageView* failedPage() const { return m_load.page(); }
    ZVAudioPlayController* player() const { return m_player; }
    ZVSentClassesOverlay* classOverlay() const { return m_classOverlay; }
    const QList<std::shared_ptr<ZVWork>>& lists() const { return m_lists; }
    QString timeline() const { return m_timeline; }
    int spacing() const { return m_spacing; }

private:
    int numberOfRowsInSection(ui::TableView*, int) override { return int(m_lists.size()); }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath) override;
    void handleEvent(ZVWorkListTableViewCell* cell, qint64 event, qint64 row) override;
    void didSelectImageAtRow(ZVWorkListTableViewCell* cell, qint64 row, qint64 imageIndex) override;

    std::shared_ptr<ZVWork> workAt(qint64 row) const;
    void buildAddView();
    void setAddViewShown(bool shown);
    void didClickButtonForTeachingMaterial(int tag);
    void loadNewData();
    void loadMoreData();
    void loadFailed(const QString& reason);
    // The tasks asked for again while the list shows them, page after page as far as it
    // reaches, and shown where the teacher reads; an empty list loads as at first.
    void reloadInPlace();
    void showPages(const QList<ZVWorkPagesReload::Page>& pages);
    void showPageView();
    void removePageView();
    // The teacher's publications whose answer was lost (ZVTaskPublication) that no read of the
    // list since has shown as the school holds them.
    QStringList lostNotShown() const;
    // A read of the list sent while `lost` were not shown has been answered, or has failed.
    void lostRead(const QStringList& lost, bool answered);
    void removeWork(const std::shared_ptr<ZVWork>& work);
    void openFinishDetail(const std::shared_ptr<ZVWork>& work);
    // The task's voice note; the list player (ZVAudioPlayController) plugs in here.
    void playVoiceNote(ZVWorkListTableViewCell* cell, qint64 row);
    void push(ui::ViewController* vc);

    QList<std::shared_ptr<ZVWork>> m_lists;
    QString m_timeline = QStringLiteral("0");
    QString m_taskId;
    QString m_taskType;
    ui::TableView* m_tableView = nullptr;
    ui::Strong<ui::View> m_addView;
    ui::Button* m_addButton = nullptr;
    ui::Button* m_cancelButton = nullptr;
    std::array<ui::Button*, kKindButtonCount> m_kindButtons{};
    int m_spacing = 0;
    ActionSheetManager* m_actionSheet = nullptr;
    ZVSentClassesOverlay* m_classOverlay = nullptr;
    ZVAudioPlayController* m_player = nullptr;
    QPointer<ZVDefaultPageView> m_pageView;
    // The loads of the list from its first page: a next page asked before the latest one
    // belongs to a list since replaced.
    ZVContentLoad m_load;
    // The most tasks a page has brought: a page with fewer is the list's last.
    qsizetype m_fullestPage = 0;
    // A task's state changed on another screen: the list loads again when the screen comes back.
    bool m_stale = false;
    // The list shown is replaced (a first page, a reload in place): a next page asked for the one
    // before follows nothing shown.
    quint64 m_listed = 0;
    // The reload in place under way, or 0: it already holds every change told before it.
    quint64 m_reloadingInPlace = 0;
    // A load from the top has been sent and not yet answered: a refresh under way without one
    // has still to send the load that holds every change told so far.
    bool m_topLoadOut = false;
    // The lost publications a read of the list has shown (draft and time of the lost send).
    QSet<QString> m_lostShown;
    ZVAskAgainLater m_askAgain{this};
};
