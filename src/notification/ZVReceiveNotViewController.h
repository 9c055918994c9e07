#pragma once
#include "TableView.h"
#include "ViewController.h"
#include "ZVAskAgainLater.h"
#include "ZVContentLoad.h"
#include "ZVLostChanges.h"
#include "ZVLostDeletion.h"
#include "ZVScreenRegistry.h"
#include "ZVNoticationModel.h"
#include "ZVSendNotListModel.h"
#include "changeValueDelegate.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>

namespace ui {
class Button;
class Control;
class Label;
class ScrollView;
class SegmentedControl;
} // namespace ui

// The notification centre: the received list ("收到的通知") and the sent list ("发出的通知") on
// two pages switched by the segmented control in the title bar. The sent list shows the signed-in
// user's outbox entries (section 0, with the failure mark) above the server's sent rows
// (section 1). An entry whose send got no answer shows only once the school's sent list has been
// asked about it: one the school holds leaves the outbox (its row is the school's), one it does
// not hold is marked "发送失败", and one the list could not be asked about "未确认". Students and parents see the received list alone, under "收到通知".
//
// "编辑" puts the list on show into edit mode: selection buttons on the rows, a bottom bar with
// "全选" and "删除". Received rows are deleted on the server by inbox id; in the sent list,
// outbox entries leave the local store and server rows are deleted on the server, but only when
// every selected one is two hours old or more.
//
// A row tap opens, by class name through ZVScreenRegistry, the detail the row's kind calls for:
// a sent or outbox row "ZVSendNotificationDetailViewController" (set through
// ZVSendNotificationDetailInput, with the centre as its changeValueDelegate); a received row the
// screen of its content type: "1" ZVHomeInviteViewController, "2" ZVAppointTeacherViewController,
// "3" and "4" ZVSchoolNotificationViewController, each given its notificationId, contentType and
// inboxId through ZVScreenArgs. A class not registered yet opens the shell's pending screen.
//
// A list's first load (nothing of it shown yet: the centre opened, or the sent rows gone after a
// delete) shows the pull-down's spinner; when it fails, the list says why ("网络异常", or the
// school's refusal, "加载失败" when it gives no message) with "点击重新加载", under the outbox
// entries in the sent list, which stay. A tap on that page, a pull-down, or its tab chosen again
// loads it as a first load. A reload that fails keeps the rows shown and tells why in a toast;
// each tab tells only its own failure, and only the latest first page changes a list.
class ZVReceiveNotViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public changeValueDelegate {
    Q_OBJECT
public:
    static constexpr int kReceiveTableTag = 1000;
    static constexpr int kSendTableTag = 1001;
    // Server ages in seconds from which a sent notification may be deleted.
    static constexpr double kDeletableAge = 7200.0;
    // How long after the school could not be asked about an outbox entry whose send got no
    // answer the centre asks again, while it is in view.
    static constexpr double kLostRetryDelay = ZVAskAgainLater::kLostRetryDelay;

    ZVReceiveNotViewController();
    ~ZVReceiveNotViewController() override;

    // Set by the opener before the view loads: the list shown first (0 received, 1 sent).
    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }
    // An outbox id the composer hands over; the centre lists the user's whole outbox anyway.
    QString notficId() const { return m_notficId; }
    void setNotficId(const QString& notficId) { m_notficId = notficId; }
    // What the opener tells on the window as the centre opens (the composer's notice whose fate
    // is not known yet): while it shows, a first page that fails does not toast over it; the
    // list's page says why all the same.
    void setOpenersMessage(const QString& text) { m_openersMessage = text; }

    const QList<std::shared_ptr<ZVNoticationModel>>& receiveArray() const { return m_receiveArray; }
    const QList<std::shared_ptr<ZVSendNotListModel>>& arr() const { return m_arr; }
    const QList<std::shared_ptr<ZVSendNotListModel>>& localArr() const { return m_localArr; }

    // 1 normal, 2 edit.
    qint64 integerButton() const { return m_integerButton; }
    // The selection of each list, one entry per selected row in the order of selection; the
    // counts are always the number of selected rows shown.
    qint64 receiveChooseButtonInteger() const { return m_deleteRecNotID.size(); }
    qint64 chooseButtonInteger() const { return m_deleteSendNotID.size() + m_localNotficID.size(); }
    const QStringList& deleteRecNotID() const { return m_deleteRecNotID; }
    const QStringList& deleteSendNotID() const { return m_deleteSendNotID; }
    const QStringList& sendTimeArr() const { return m_sendTimeArr; }
    const QStringList& localNotficID() const { return m_localNotficID; }

    ui::SegmentedControl* seg() const { return m_seg.get(); }
    ui::Label* roleTitleLabel() const { return m_roleTitleLabel; }
    ui::ScrollView* scrollerView() const { return m_scrollerView; }
    ui::TableView* receiveTableView() const { return m_receiveTableView; }
    ui::TableView* sendTableView() const { return m_sendTableView; }
    // The page a failed first load of that list lays in it (nullptr before the first failure).
    ZVReloadPageView* receiveFailedPage() const { return m_receiveLoad.page(); }
    ZVReloadPageView* sendFailedPage() const { return m_sendLoad.page(); }
    ui::Button* editButton() const { return m_editButton; }
    ui::View* receiveBottomView() const { return m_receiveBottomView; }
    ui::Button* receiveAllButton() const { return m_receiveAllButton; }
    ui::Button* receiveCanelButton() const { return m_receiveCanelButton; }
    ui::View* bottomView() const { return m_bottomView; }
    ui::Button* chooseAllButton() const { return m_chooseAllButton; }
    ui::Button* repealButton() const { return m_repealButton; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // The first and next pages of both server lists.
    void postReceiveNot();
    void loadUpdate();
    void postSendNot();
    void sendLoadUpdate();
    // Loads the signed-in user's outbox rows: as the centre opens, and again whenever the outbox
    // changes (an entry stored, changed, settled or deleted by any screen).
    void search();
    // Asks the school's sent list about every outbox entry whose send got no answer (on the
    // outbox's load and each first page of the sent list): one it holds leaves the outbox, as
    // the school's row shows it sent.
    void settleOutbox();

    void segClick();
    void leftClick();
    void editClick();
    // The selection buttons, by the row they sit on: received rows, server rows of the sent
    // list, outbox rows.
    void receiveChooseClick(int row);
    void chooseClick(int row);
    void chooseClick1(int row);
    void receiveAllClick();
    void allSendClick();
    void deleteNot();
    void repealClick();
    void postDeleteRecNot();
    void postDeleteSendNot();

    // A record's milliseconds as "yyyy-MM-dd HH:mm" in the device's time zone; a text that is
    // no number counts as 0.
    static QString stringWithDate(const QString& milliseconds);

    void changeValue(const QString& notficId) override;
    void removalNotKnown(const QString& notificationId, qint64 sentAt, const QString& done) override;
    void removalKnown(const QString& notificationId) override;
    void removed(const QString& notificationId) override;

    int numberOfSectionsInTableView(ui::TableView* tableView) override;
    int numberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    void loadReceivePage(bool first);
    void loadSendPage(bool first);
    void makeBottomBars();
    ui::View* makeBottomBar(ui::Button** allButton, ui::Button** deleteButton);
    ui::TableView* makeTable(int tag, double x);
    // The list on show, which edit mode applies to: the received list for students and parents,
    // else the list of the tab on show.
    ui::TableView* shownList() const;
    bool isEditRow(const ui::TableView* tableView) const;
    void leaveEditMode();
    // Keep the selection to the rows shown: ids of rows gone leave it, the rows' flags follow
    // it, and the buttons show the counts.
    void syncReceiveSelection();
    void syncSendSelection();
    // The delete button's count, and (judgeAll) whether select-all shows every row chosen.
    void updateReceiveButtons(bool judgeAll = true);
    void updateSendButtons(bool judgeAll = true);
    // The choice after a page of a list has arrived (first: it replaced the rows).
    void receivePageArrived(bool first);
    void sendPageArrived(bool first);
    // Nothing of the server's sent rows is chosen any more (outbox rows keep theirs).
    void dropServerSelection();
    // Rows of a list whose delete (or, in the sent list, a notice whose revoke) got no answer: the
    // list's next first page, as the school holds it, and the pages after it that the rows (ids,
    // and times, newest first being the lists' order) may lie on tell. Gone from them, it is
    // done; still there or not to be placed, trying again is safe. A page not to be had says
    // that too, once, and the list is asked again a while later until the school answers.
    struct LostRemoval {
        ZVLostDeletion rows;
        // Told once the rows are found gone; edit mode is left then for a delete made in it.
        QString done = QStringLiteral("删除成功");
        bool leavesEditMode = true;
        // "网络异常，可放心重试" was told already: a later finding that the rows are still there
        // tells nothing new.
        bool toldRetry = false;
        // The latest judgement begun: only its finding is told.
        quint64 judgement = 0;
    };
    // The chosen rows of the table whose delete got no answer: they stay shown, chosen, and the
    // list's first page comes again where it stands.
    void deleteLost(ui::TableView* table);
    // A delete of sent rows was answered: the list comes again from the school.
    void sendDeleteAnswered();
    std::optional<LostRemoval>& lostDeletionOf(const ui::TableView* table);
    // A lost deletion of the table with the rows' ids and times (the list's fullest page with it).
    ZVLostDeletion newDeletion(const ui::TableView* table, const QStringList& ids, const QList<qint64>& times);
    // The first page of the table came or failed (null).
    void settleLostDeletion(ui::TableView* table, const ZVLostDeletion::Page* page);
    void lostDeletionJudged(ui::TableView* table, quint64 judgement, ZVLostChanges::Held held);
    // The page of the table's list older than `before`, for a lost deletion; null when not had.
    void readPage(ui::TableView* table, qint64 before, std::function<void(const ZVLostDeletion::Page*)> got);
    // A page of the table's list came with that many rows.
    void pageCame(const ui::TableView* table, qsizetype rows);
    void openSentDetail(const std::shared_ptr<ZVSendNotListModel>& row, bool outbox);
    void openReceivedDetail(const std::shared_ptr<ZVNoticationModel>& row);
    // The registered screen of that class, or the shell's pending screen when none is yet.
    static ui::ViewController* screenNamed(const QString& className, const ZVScreenArgs& args);
    void selectionButtonTapped(ui::Control* button);

    ZVContentLoad& loadOf(const ui::TableView* table);
    // Whether a first page is to be asked for at once; false when the list's spinner was started
    // instead, whose start asks.
    bool firstPageGoes(ui::TableView* table);
    // Whether the answer of a page asked as `seq` is to change the list.
    bool pageWanted(ui::TableView* table, bool first, quint64 seq);
    // A page's request failed on the way.
    void pageLost(ui::TableView* table, bool first, quint64 seq);
    void firstPageFailed(ui::TableView* table, const QString& reason);
    // Whether the opener's message still shows on the window.
    bool openersMessageShowing();
    void layFailedPage(ui::TableView* table, const QString& reason);
    void dismissFailedPage(ui::TableView* table);
    // The failed page lies as the list's footer: once it went (a new try, the rows came), the
    // list ends as it did before.
    void footerBack(ui::TableView* table);
    // The outbox entries shown changed: the choice, the list and the page under them follow.
    void outboxRowsChanged();
    void outboxEntrySettled(const QString& id, ZVLostChanges::Held found, const QJsonObject& notice);
    // The outbox rows as the store gives them now.
    void outboxRead(const QList<std::shared_ptr<ZVSendNotListModel>>& rows);
    // Asks the school about each of the rows whose send got no answer, not asked about yet.
    void settleRows(const QList<std::shared_ptr<ZVSendNotListModel>>& rows);
    // An outbox entry chosen for deletion whose send may have reached the school was judged.
    void entryDeletionJudged(const QString& id, ZVLostChanges::Held found, const QJsonObject& notice);
    // A received notice's copy deleted from its own screen: gone, or not known.
    void receivedCopyDeleted(const QString& id);
    void receivedDeleteNotKnown(const QString& id);
    // Whether an outbox entry whose send got no answer is still not known to be held or not.
    bool outboxUnsettled() const;
    // The school could not be asked about such an entry, or about a lost deletion: the list is
    // read again a while later, or as the centre comes back into view, until it can.
    void askAgainLater();
    void askAgain();

    qint64 m_index = 0;
    QString m_notficId;
    QString m_openersMessage;
    qint64 m_integerButton = 1;
    QList<std::shared_ptr<ZVNoticationModel>> m_receiveArray;
    QList<std::shared_ptr<ZVSendNotListModel>> m_arr;
    QList<std::shared_ptr<ZVSendNotListModel>> m_localArr;
    // Outbox entries whose send got no answer, held back until the school has been asked.
    QList<std::shared_ptr<ZVSendNotListModel>> m_unsettledArr;
    // Outbox ids being asked about, and those the school could not be asked about last.
    QSet<QString> m_settling;
    QSet<QString> m_unsure;
    // Entries whose lost send the school was found not to hold, by the time of that send: shown
    // 发送失败 as the outbox is read again, not held back to be asked about anew.
    QHash<QString, qint64> m_notHeld;
    // Entries that left the outbox (sent, settled or deleted): a read begun before the store
    // finished with them does not bring them back.
    QSet<QString> m_gone;
    // Entries chosen for deletion while the school is asked whether their send reached it.
    QSet<QString> m_deleting;
    // Reads of the outbox begun: only the latest one's rows are shown.
    quint64 m_outboxReads = 0;
    ZVAskAgainLater m_askAgainLater{this};
    bool m_askAgainWhenShown = false;
    // A list's first page on its way was asked for without the user (by the centre itself, or
    // by another screen after a change it told of): its failure is not told. The next one is.
    bool m_quietSendLoad = false;
    bool m_sendAskedQuietly = false;
    bool m_quietReceiveLoad = false;
    bool m_receiveAskedQuietly = false;
    std::optional<LostRemoval> m_receiveDeletion;
    std::optional<LostRemoval> m_sendDeletion;
    // The most rows a page of each list has held.
    qsizetype m_receiveFullPage = 0;
    qsizetype m_sendFullPage = 0;
    // Judgements of lost deletions begun so far, which number them.
    quint64 m_deletionsJudged = 0;
    QStringList m_deleteRecNotID;
    QStringList m_deleteSendNotID;
    QStringList m_sendTimeArr;
    QStringList m_localNotficID;
    // The first pages of each list; a tap on its failed page asks as a pull-down would. The
    // pull-down's spinner tells of a try, so no busy message.
    ZVContentLoad m_receiveLoad{[this] { postReceiveNot(); }, QString()};
    ZVContentLoad m_sendLoad{[this] { postSendNot(); }, QString()};

    // Held beyond the title bar: students and parents see a title label in its place.
    ui::Strong<ui::SegmentedControl> m_seg;
    ui::Label* m_roleTitleLabel = nullptr;
    ui::ScrollView* m_scrollerView = nullptr;
    ui::TableView* m_receiveTableView = nullptr;
    ui::TableView* m_sendTableView = nullptr;
    ui::Button* m_editButton = nullptr;
    ui::View* m_receiveBottomView = nullptr;
    ui::Button* m_receiveAllButton = nullptr;
    ui::Button* m_receiveCanelButton = nullptr;
    ui::View* m_bottomView = nullptr;
    ui::Button* m_chooseAllButton = nullptr;
    ui::Button* m_repealButton = nullptr;
};
