#pragma once
#include "CollectionView.h"
#include "PhotoPickerController.h"
#include "TextView.h"
#include "ViewController.h"
#include "ZVGetGraderGroupArrModel.h"
#include "ZVGradeModel.h"
#include "ZVPickedReceivers.h"
#include "changeTeacherIdDelegate.h"
#include "getClassId.h"

#include <QJsonArray>
#include <QList>
#include <QSet>
#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui
class ZVFileModel;

// "发通知": the composer of a text notification to the students or parents of chosen classes
// ("通知学生", "通知家长") or to chosen colleagues ("通知同事"). The receiver row opens the kind's
// picker, which hands its choice back; "发布" posts the send record to "notify/SendNotification".
// An accepted send keeps "正在发送..." for two seconds, then opens the centre on its sent list and
// posts "begainSendPost"; a refused or failed one goes into the outbox (ZVNotificaOutbox) and the
// centre opens at once, where the entry can be sent again. A composer left before the answer came
// opens no centre: "发送成功" or "发送失败" is told on the window (the entry is in the outbox all
// the same). When no answer came, the notice may have gone out: the school's sent list is asked at
// once (ZVNotificaOutbox::settle). Held, the notice is sent; else "网络异常，可放心重试", the text
// stays, and the composer's next "发布", changed or not, asks the school again first: the notice
// it holds is told (ZVNotificaOutbox::heldText) and nothing goes twice.
class ZVSendMessageViewController : public ui::ViewController,
                                    public ui::TextViewDelegate,
                                    public getClassId,
                                    public changeTeacherIdDelegate,
                                    public ui::CollectionViewDataSource,
                                    public ui::CollectionViewDelegate,
                                    public ui::PhotoPickerControllerDelegate {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 500;
    // Seconds "正在发送..." stays after the server accepted a notification.
    static constexpr double kSentDelay = 2.0;
    // What a try after a lost answer tells when the school had made the notice already and the
    // composer's text or receivers changed since: that would be a second notice, and is not sent.
    static inline const QString kKeptText = QStringLiteral("学校已收到上次的通知，这次的修改未发送");
    // The same notice (kind, text and receivers) by the same teacher is on its way from another
    // composer: nothing the school holds yet tells this one from it.
    static inline const QString kOnItsWayText = QStringLiteral("上次的通知还在等待学校回应，请稍后再试");

    // What a receiver kind sends, by the composer's title: the send record's type, the codes of
    // each receiver entry, and the picker's title ("" for the colleague picker, which has its
    // own). A title of no kind counts as colleagues, as the outbox's resend reads it.
    struct Kind {
        QString type, rangeType, receiverType, pickerTitle, prompt;
    };
    static Kind kindOfTitle(const QString& titleNotification);

    ZVSendMessageViewController();

    // Set by the receiver-kind screen before the push.
    QString titleNotification() const { return m_titleNotification; }
    void setTitleNotification(const QString& title) { m_titleNotification = title; }
    QString type() const { return m_type; }
    void setType(const QString& type) { m_type = type; }

    // The picked receivers (class or colleague ids, with their names at the same positions).
    const QStringList& classidArr() const { return m_picked.ids(); }
    const QStringList& classNameArr() const { return m_picked.names(); }
    bool isSelect() const { return m_isSelect; }
    // The receiver entries and moment (milliseconds) of the last send attempt.
    const QJsonArray& targetArray() const { return m_targetArray; }
    qint64 timeInt() const { return m_timeInt; }
    int maxCount() const { return m_maxCount; }

    ui::View* view1() const { return m_view1; }
    ui::Label* chooseClass() const { return m_chooseClass; }
    ui::Label* countLabel() const { return m_countLabel; }
    ui::Label* sendWarnLabel() const { return m_sendWarnLabel; }
    ui::ImageView* arrowImage() const { return m_arrowImage; }
    ui::View* placeView() const { return m_placeView; }
    ui::TextView* notDetailTextView() const { return m_notDetailTextView; }
    ui::Label* textCountLabel() const { return m_textCountLabel; }
    ui::View* accessoryView() const { return m_accessoryView; }
    ui::CollectionView* accessoryCollectionView() const { return m_accessoryCollectionView; }
    // The strip's tiles: the picked files, newest picks first, then the add tile.
    const QList<std::shared_ptr<ZVFileModel>>& accessoryArr() const { return m_accessoryArr; }

    ~ZVSendMessageViewController() override;
    void viewDidLoad() override;
    bool touchesBegan(ui::Point) override;

    // Opens the picker of the composer's kind.
    void tapClick();
    // "发布".
    void rightClick();
    void postSendNot();
    // Stores the composition in the outbox under the send time given; returns the entry's id.
    qint64 saveData(const QString& time);
    static qint64 createID();
    // The add tile of the attachment strip: asks for pictures or videos. The strip is built but
    // never shown, and its files are not sent; it is kept for the attachments the server may take.
    void addAccessoryClick();
    void deleteAccessoryAtIndex(int index);

    int numberOfItemsInSection(ui::CollectionView*, int) override;
    ui::CollectionViewCell* cellForItemAtIndexPath(ui::CollectionView* collectionView, const ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView*, const ui::IndexPath& indexPath) override;
    void didFinishPickingPhotos(ui::PhotoPickerController*, const QList<std::shared_ptr<platform::PhotoAsset>>& assets) override;

    void getID(const QStringList& ids, const QList<std::shared_ptr<ZVGradeModel>>& allArr, const QStringList& classNames,
               bool isSelect) override;
    void changeTeacherId(const QStringList& ids, const QList<std::shared_ptr<ZVGetGraderGroupArrModel>>& allArr,
                         const QStringList& teacherNames) override;

    bool textViewShouldChangeTextInRange(ui::TextView* textView, int start, int length, const QString& text) override;
    void textViewDidChange(ui::TextView* textView) override;

private:
    void showCount();
    // The teacher's notices whose send has not been answered yet, by sendingKey().
    static QSet<QString>& onItsWay();
    QString sendingKey(const QJsonObject& notice) const;
    // The send itself, once the school has been asked about a lost one, and how it ended: sent
    // (told on the window, or by the centre), made by the school from a send whose answer was
    // lost (the notice goes as sent; `triedAgain` when the teacher had tried since), not sent.
    void sendNotice();
    void noticeSent(const QString& told);
    void noticeHeld(const QJsonObject& notice, bool triedAgain);
    void noticeNotSent(const QString& told, bool unanswered);
    // The school made the notice of a lost send, and the composer now shows another: nothing is
    // sent, the teacher is told, and the composer keeps what it shows for a send made knowingly.
    void noticeKept();
    // The receivers as a send lists them, from the ones picked.
    QJsonArray receiversOfSend() const;
    // Opens the centre on its sent list above the composer, while the composer is on a stack,
    // with what the composer tells as it opens.
    void openCentre(const QString& told = QString());
    // Still in its navigation stack: not popped (a popped screen keeps its stack while it lives).
    bool isInStack() const;

    QString m_titleNotification;
    QString m_type;
    ZVPickedReceivers m_picked;
    QList<std::shared_ptr<ZVGradeModel>> m_gradeBackArr;
    QList<std::shared_ptr<ZVGetGraderGroupArrModel>> m_groupBackArr;
    bool m_isSelect = false;
    QString m_rangeType;
    QString m_receiverType;
    QJsonArray m_targetArray;
    qint64 m_timeInt = 0;
    int m_maxCount = 9;
    // A send is under way (until its reply has been handled): "发布" does nothing meanwhile.
    bool m_sending = false;
    // The outbox entry of this composer's notice that the school did not take, if any.
    QString m_outboxId;

    ui::View* m_view1 = nullptr;
    ui::Label* m_chooseClass = nullptr;
    ui::Label* m_countLabel = nullptr;
    ui::Label* m_sendWarnLabel = nullptr;
    ui::ImageView* m_arrowImage = nullptr;
    ui::View* m_placeView = nullptr;
    ui::TextView* m_notDetailTextView = nullptr;
    ui::Label* m_textCountLabel = nullptr;
    ui::View* m_accessoryView = nullptr;
    ui::CollectionView* m_accessoryCollectionView = nullptr;
    QList<std::shared_ptr<ZVFileModel>> m_accessoryArr;
};
