#pragma once
#include "CollectionView.h"
#include "TableView.h"
#include "ViewController.h"
#include "ZVContentLoad.h"
#include "ZVNotDeliteModel.h"
#include "ZVNotMemberPopup.h"
#include "ZVNotificaModel.h"
#include "ZVSendNotificationDetailInput.h"

#include <QJsonArray>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

namespace ui {
class Button;
class Label;
class ScrollView;
class TextView;
} // namespace ui

// The detail of a notification the signed-in teacher sent: a notification the server accepted
// (by its server id) or an entry of the outbox (by its outbox id). Two pages behind the tabs
// "通知内容" (status, time, text) and "发布对象" (receivers, with read counts for a sent one).
//
// The more button offers, by a sheet: for a sent notification younger than two hours, revoking
// it from every receiver; older, deleting it; for an outbox entry, deleting it or sending it
// again ("重发" on the page sends at once). A revoke confirmed only after the two hours have passed
// is refused on the phone. A sent notification's detail loads under "加载中..."; one that fails to
// load shows, under the tabs, why ("网络异常", or the server's refusal, "加载失败" when it gives no
// message) with "点击重新加载", and a tap on it or on a tab asks again. A refused detail gets its
// sheet all the same, so that it can still be deleted. After a success the screen closes and
// tells the centre:
// "begainSendPost" after a revoke, a server delete or a resend; changeValue(notficId) after a
// local delete or a resend. A revoke or delete whose answer is lost (or refused after one was)
// is settled by the school's sent list (ZVSentNotices::find): a notice gone from it was revoked or
// deleted, and the screen goes on as on success; one still there is "网络异常，可放心重试". So is
// a list not to be had either, and the centre that opened the screen is handed the notice
// (changeValueDelegate::removalNotKnown) to ask the list again by itself. An entry whose last
// send got no answer is not sent again before the
// school's sent list has been asked (ZVNotificaOutbox::sendOnce): a notice it holds leaves the
// outbox as sent (ZVNotificaOutbox::heldText); one it does not goes, as that very request while the
// school may still take it. A resend whose answer is lost asks the list at once: held, it is sent;
// else "网络异常，可放心重试".
//
// Not reached from the page: postRead (asks who of a notification's receivers has read it, and
// does nothing with the answer) and drawClassStudent (a card of twenty placeholder receivers,
// closed by closeClick).
class ZVSendNotificationDetailViewController : public ui::ViewController,
                                               public ZVSendNotificationDetailInput,
                                               public ui::TableViewDataSource,
                                               public ui::TableViewDelegate,
                                               public ui::CollectionViewDataSource,
                                               public ui::CollectionViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPagerTag = 88;
    // Seconds after sending within which a notification may be revoked, and after which it may
    // be deleted.
    static constexpr double kRevokeWindow = 7200.0;

    // Which sheet the more button shows; None until there is one to show.
    enum class Sheet { None, Outbox, Delete, Revoke };

    // The placeholder receivers of the card drawClassStudent shows, and the name each carries.
    static constexpr int kClassStudentCount = 20;
    static const QString kClassStudentName;

    ZVSendNotificationDetailViewController();

    void setNotificationid(const QString& notificationid) override { m_notificationid = notificationid; }
    void setContentType(const QString& contentType) override { m_contentType = contentType; }
    void setNotficId(const QString& notficId) override { m_notficId = notficId; }
    void setSendFailureOrSuccess(bool sentByServer) override { m_sendFailureOrSuccess = sentByServer; }
    void setNotTitle(const QString& notTitle) override { m_notTitle = notTitle; }
    void setDelegate(changeValueDelegate* delegate) override;

    bool sendFailureOrSuccess() const { return m_sendFailureOrSuccess; }
    QString notificationid() const { return m_notificationid; }
    QString notficId() const { return m_notficId; }
    QString notTitle() const { return m_notTitle; }
    QString rangeType() const { return m_rangeType; }
    qint64 timeInt() const { return m_timeInt; }
    Sheet actionSheet() const { return m_sheet; }
    const std::shared_ptr<ZVNotDeliteModel>& detailModel() const { return m_detailModel; }
    ZVReloadPageView* failedPage() const { return m_load.page(); }
    const QList<std::shared_ptr<ZVNotDeliteRecListModel>>& codeDataArr() const { return m_codeDataArr; }
    const ZVNotificaModel::Objects& resultArr() const { return m_resultArr; }
    const QJsonArray& sendObjectArr() const { return m_sendObjectArr; }
    const QStringList& classNameArr() const { return m_classNameArr; }

    ui::View* view1() const { return m_view1; }
    ui::Button* detailButton() const { return m_detailButton; }
    ui::Button* objectButton() const { return m_objectButton; }
    ui::View* lineDetailView() const { return m_lineDetailView; }
    ui::View* lineObjectView() const { return m_lineObjectView; }
    ui::ScrollView* scrollerView() const { return m_scrollerView; }
    ui::Label* statusLabel() const { return m_statusLabel; }
    ui::Label* timeLabel() const { return m_timeLabel; }
    ui::Button* resendButton() const { return m_resendButton; }
    ui::TextView* mainBobyDetailTextView() const { return m_mainBobyDetailTextView; }
    ui::TableView* tableView() const { return m_tableView; }
    ui::Button* moreButton() const { return m_moreButton; }

    // The receivers section's title for a range type code ("" for a code of no kind).
    static QString rangeTypeText(const QString& code);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void postNotDetail();
    void search();
    void drawView();
    void detailClick();
    void objectClick();
    // The more button: shows the sheet of the notification's state, if it has one.
    void rightClick();
    void postCanelNot();
    void postDeleteNot();
    void postSendNot();
    void postRead();
    void drawClassStudent();
    void closeClick();
    const ZVNotMemberPopup& classStudentPopup() const { return m_classStudentPopup; }
    ui::CollectionView* classStudentCollectionView() const { return m_classStudentPopup.grid(); }

    void scrollViewDidEndDecelerating(ui::ScrollView* scrollView) override;
    int numberOfRowsInSection(ui::TableView*, int) override;
    QString titleForHeaderInSection(ui::TableView*, int) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    int numberOfItemsInSection(ui::CollectionView*, int) override;
    ui::CollectionViewCell* cellForItemAtIndexPath(ui::CollectionView* collectionView, const ui::IndexPath& indexPath) override;

private:

    void buildPage();
    void selectTab(bool content);
    void chooseSheetChoice(const QString& title);
    void deleteOutboxEntry();
    // An outbox entry whose last send got no answer shows "未确认" while the school's sent list is
    // asked: held, the entry has left the outbox, and the screen says so and goes; not held,
    // "发布失败".
    void askAboutLostSend();
    // Seconds since the notification was sent, counted on from the device's clock at the moment
    // the detail arrived, so that a changed device clock does not move the two-hour limit.
    double elapsedSeconds() const;
    // The sheet of a sent notification, by the two-hour rule from its send time (milliseconds
    // since 1970 as text).
    void buildSentSheet(const QString& sentMilliseconds);
    // Revoke and delete of a sent notification share everything but the operation and texts.
    void postServerAction(bool revoke);
    // The entry's send itself, once the school has been asked about a lost one: `sent` or
    // `notSent` with what to tell, whatever became of the screen.
    static void resendEntry(QPointer<ZVSendNotificationDetailViewController> self, const QString& notficId,
                            std::function<void(const QString&)> sent, std::function<void(const QString&)> notSent);
    // Runs what is told to the centre while it lives; what it needs is taken at once, so that it
    // can run after this screen has gone.
    using CentreCall = std::function<void(const std::function<void(changeValueDelegate&)>&)>;
    CentreCall centreCaller() const;
    // Tells the centre the entry has left the outbox.
    std::function<void()> centreTeller() const;

    bool m_sendFailureOrSuccess = false;
    QString m_notificationid;
    QString m_contentType;
    QString m_notficId;
    QString m_notTitle;
    changeValueDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;  // then it is told only while m_delegateObject lives

    std::shared_ptr<ZVNotDeliteModel> m_detailModel;
    ZVContentLoad m_load;
    QList<std::shared_ptr<ZVNotDeliteRecListModel>> m_codeDataArr;
    ZVNotificaModel::Objects m_resultArr;
    QJsonArray m_sendObjectArr;
    QStringList m_classNameArr;
    QString m_rangeType;
    qint64 m_timeInt = 0;
    Sheet m_sheet = Sheet::None;
    // Seconds since 1970 of sending, and the device's and the scheduler's clocks when the detail
    // arrived.
    double m_sentAt = 0;
    double m_wallAtDetail = 0;
    double m_clockAtDetail = 0;
    // A request of an action is under way: further taps do nothing until it has been answered.
    bool m_busy = false;
    // A revoke or delete of this screen got no answer: a refusal since may say it was made then,
    // so the sent list is asked.
    bool m_actionLost = false;

    ui::View* m_view1 = nullptr;
    ui::Button* m_detailButton = nullptr;
    ui::Button* m_objectButton = nullptr;
    ui::View* m_lineDetailView = nullptr;
    ui::View* m_lineObjectView = nullptr;
    ui::ScrollView* m_scrollerView = nullptr;
    ui::Label* m_statusLabel = nullptr;
    ui::Label* m_timeLabel = nullptr;
    ui::Button* m_resendButton = nullptr;
    ui::View* m_mainBobyView = nullptr;
    ui::View* m_mainBobyLineView = nullptr;
    ui::TextView* m_mainBobyDetailTextView = nullptr;
    ui::TableView* m_tableView = nullptr;
    ui::Button* m_moreButton = nullptr;
    ZVNotMemberPopup m_classStudentPopup;
};
