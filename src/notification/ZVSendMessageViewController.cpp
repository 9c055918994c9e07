#include "ZVSendMessageViewController.h"

#include "AlertController.h"
#include "BarButtonItem.h"
#include "ZVGetGraderGroupArrModel.h"
#include "ZVGradeModel.h"
#include "ZVNotBarButton.h"
#include "Button.h"
#include "Dispatch.h"
#include "Font.h"
#include "GestureRecognizer.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "Screen.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVAccessoryCollectionViewCell.h"
#include "ZVCommonVariable.h"
#include "ZVError.h"
#include "ZVFileLocalPath.h"
#include "ZVFileModel.h"
#include "ZVHUD.h"
#include "ZVNotificaOutbox.h"
#include "ZVNoticationHTTPTool.h"
#include "ZVReceiveNotViewController.h"
#include "ZVSendNotParentsViewController.h"
#include "ZVSendNotTificationModel.h"
#include "ZVSendTeacherViewController.h"

namespace {

const char kComposerAccessoryCell[] = "ZVAccessoryCollectionViewCell";

QString composerUserId()
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    return user ? user->userId : QString();
}

ui::Label* composerLabel(const ui::Rect& frame, double size, const char* color, const QString& text = {})
{
    auto* label = new ui::Label(frame);
    label->setFont(ui::Font::systemFont(size));
    label->setTextColor(ZVColorFromHexString(QLatin1String(color)));
    label->setText(text);
    return label;
}

} // namespace

ZVSendMessageViewController::Kind ZVSendMessageViewController::kindOfTitle(const QString& titleNotification)
{
    if (titleNotification == u"通知学生")
        return {QStringLiteral("1"), QStringLiteral("110"), QStringLiteral("100"), QStringLiteral("选择班级"), QStringLiteral("请选择班级")};
    if (titleNotification == u"通知家长")
        return {QStringLiteral("2"), QStringLiteral("110"), QStringLiteral("300"), QStringLiteral("选择家长"), QStringLiteral("请选择班级")};
    return {QStringLiteral("3"), QStringLiteral("400"), QStringLiteral("400"), QString(), QStringLiteral("请选择同事")};
}

ZVSendMessageViewController::ZVSendMessageViewController() { setTitle(QStringLiteral("发通知")); }

void ZVSendMessageViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    const double width = ui::Screen::mainScreen().size().width;
    m_maxCount = 9;
    view()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f8f8f8")));

    navigationItem()->setRightBarButtonItem(ZVNotBarButton::make(QStringLiteral("发布"), [this] { rightClick(); }, this));

    // The receiver row: caption, count of picked receivers, the prompt and an arrow; any tap on
    // it opens the picker.
    m_view1 = new ui::View(ui::Rect(0, 10, width, 50));
    m_view1->setBackgroundColor(QColor(255, 255, 255));
    view()->addSubview(m_view1);
    m_chooseClass = composerLabel({15, 15, 70, 20}, 15, "#333333", QStringLiteral("接收对象"));
    m_view1->addSubview(m_chooseClass);
    m_countLabel = composerLabel({88, 15, 60, 20}, 15, "#fc6c26");
    m_view1->addSubview(m_countLabel);
    m_sendWarnLabel = composerLabel({width - 33 - 150, 15, 150, 20}, 14, "#999999",
                                    m_titleNotification == u"通知同事" ? QStringLiteral("请选择同事") : QStringLiteral("请选择班级"));
    m_sendWarnLabel->setTextAlignment(ui::TextAlignment::Right);
    m_view1->addSubview(m_sendWarnLabel);
    m_arrowImage = new ui::ImageView(ui::Rect(width - 23, 18.5, 8, 13));
    m_arrowImage->setImageNamed(QStringLiteral("notificationCenter_image_colleague_arrows"));
    m_view1->addSubview(m_arrowImage);
    m_view1->addGestureRecognizer(new ui::TapGestureRecognizer([this](ui::GestureRecognizer*) { tapClick(); }));

    // The text, with its placeholder over it and the counter under it.
    auto* textBox = new ui::View(ui::Rect(0, m_view1->frame().maxY() + 10, width, 200));
    textBox->setBackgroundColor(QColor(255, 255, 255));
    view()->addSubview(textBox);
    m_notDetailTextView = new ui::TextView(ui::Rect(10, 10, width - 20, 155));
    m_notDetailTextView->setFont(ui::Font::systemFont(15));
    m_notDetailTextView->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    m_notDetailTextView->setDelegate(this);
    textBox->addSubview(m_notDetailTextView);
    m_placeView = new ui::View(ui::Rect(10, 10, width - 20, 40));
    m_placeView->addSubview(composerLabel({5, 8, width - 40, 20}, 15, "#cccccc", QStringLiteral("请输入通知内容")));
    m_placeView->addGestureRecognizer(
        new ui::TapGestureRecognizer([this](ui::GestureRecognizer*) { m_notDetailTextView->becomeFirstResponder(); }));
    textBox->addSubview(m_placeView);
    m_textCountLabel = composerLabel({width - 115, 172, 100, 20}, 13, "#cccccc", QStringLiteral("0/500"));
    m_textCountLabel->setTextAlignment(ui::TextAlignment::Right);
    textBox->addSubview(m_textCountLabel);

    // The attachment strip: built, never shown (see addAccessoryClick).
    m_accessoryView = new ui::View(ui::Rect(0, 215, width, 120));
    m_accessoryView->setBackgroundColor(QColor(255, 255, 255));
    m_accessoryView->setHidden(true);
    view()->addSubview(m_accessoryView);
    ui::CollectionViewFlowLayout layout;
    layout.scrollDirection = ui::CollectionViewFlowLayout::ScrollDirection::Horizontal;
    // Pictures of 78 × 84, 15 from the strip's top: each cell also holds the room of its delete
    // button above and beside the picture.
    layout.itemSize = ZVAccessoryCollectionViewCell::sizeForPicture({78, 84});
    layout.minimumLineSpacing = 1;
    layout.minimumInteritemSpacing = 1;
    layout.sectionInset = {15 - ZVAccessoryCollectionViewCell::kCloseRoomTop, 15, 15, 15};
    m_accessoryCollectionView = new ui::CollectionView(ui::Rect(0, 0, width, 120), layout);
    m_accessoryCollectionView->setBackgroundColor(QColor(255, 255, 255));
    m_accessoryCollectionView->registerCell(QLatin1String(kComposerAccessoryCell), [](const ui::Rect& frame) -> ui::CollectionViewCell* {
        return new ZVAccessoryCollectionViewCell(frame);
    });
    auto addTile = std::make_shared<ZVFileModel>();
    addTile->thumbnail = ui::Image::named(QStringLiteral("notificationCenter_image_addAccessory")).qimage();
    m_accessoryArr = {addTile};
    m_accessoryCollectionView->setDataSource(this);
    m_accessoryCollectionView->setDelegate(this);
    m_accessoryView->addSubview(m_accessoryCollectionView);
}

ZVSendMessageViewController::~ZVSendMessageViewController()
{
    // The strip's collection is deleted with the view, after this object has stopped being one.
    if (m_accessoryCollectionView) {
        m_accessoryCollectionView->setDataSource(nullptr);
        m_accessoryCollectionView->setDelegate(nullptr);
    }
}

int ZVSendMessageViewController::numberOfItemsInSection(ui::CollectionView*, int) { return int(m_accessoryArr.size()); }

ui::CollectionViewCell* ZVSendMessageViewController::cellForItemAtIndexPath(ui::CollectionView* collectionView,
                                                                           const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVAccessoryCollectionViewCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifier(QLatin1String(kComposerAccessoryCell), indexPath));
    const int item = indexPath.item();
    const bool isAdd = item == int(m_accessoryArr.size()) - 1;
    cell->imageView()->setImage(ui::Image(m_accessoryArr.value(item) ? m_accessoryArr.value(item)->thumbnail : QImage()));
    cell->closeButton()->setHidden(isAdd);
    cell->closeButton()->removeAllTargets();
    if (!isAdd) {
        // The tile is looked up when the button is tapped: earlier deletions move it.
        std::weak_ptr<ZVFileModel> file = m_accessoryArr.value(item);
        cell->closeButton()->addTarget([this, file] {
            if (auto f = file.lock())
                deleteAccessoryAtIndex(int(m_accessoryArr.indexOf(f)));
        }, ui::ControlEvent::TouchUpInside);
    }
    return cell;
}

void ZVSendMessageViewController::didSelectItemAtIndexPath(ui::CollectionView*, const ui::IndexPath& indexPath)
{
    if (indexPath.item() == int(m_accessoryArr.size()) - 1)
        addAccessoryClick();
}

void ZVSendMessageViewController::deleteAccessoryAtIndex(int index)
{
    // The add tile stays.
    if (index < 0 || index >= int(m_accessoryArr.size()) - 1)
        return;
    m_accessoryArr.removeAt(index);
    m_accessoryCollectionView->reloadData();
}

void ZVSendMessageViewController::addAccessoryClick()
{
    const int limit = m_maxCount + 1 - int(m_accessoryArr.size());
    auto* sheet = ui::AlertController::alertControllerWithTitle(QStringLiteral("选择图片还是视频"), {},
                                                                ui::AlertController::Style::ActionSheet);
    QPointer<ZVSendMessageViewController> self(this);
    auto openPicker = [self, limit](ui::PhotoPickerController::Mode mode) {
        if (!self)
            return;
        auto* picker = new ui::PhotoPickerController(limit, self, mode);
        // The picker holds its delegate weakly: it must not report to a composer that has gone.
        QObject::connect(self, &QObject::destroyed, picker, [picker] { picker->setPickerDelegate(nullptr); });
        self->presentViewController(picker, true);
    };
    sheet->addAction(ui::AlertAction::action(QStringLiteral("图片"), ui::AlertAction::Style::Default,
                                             [openPicker] { openPicker(ui::PhotoPickerController::Mode::Photos); }));
    sheet->addAction(ui::AlertAction::action(QStringLiteral("视频"), ui::AlertAction::Style::Default,
                                             [openPicker] { openPicker(ui::PhotoPickerController::Mode::Videos); }));
    sheet->addAction(ui::AlertAction::action(QStringLiteral("取消"), ui::AlertAction::Style::Cancel));
    presentViewController(sheet, true);
}

void ZVSendMessageViewController::didFinishPickingPhotos(ui::PhotoPickerController*,
                                                        const QList<std::shared_ptr<platform::PhotoAsset>>& assets)
{
    if (assets.isEmpty() || !assets.first())
        return;
    const auto files = ZVFileLocalPath::saveFilelist(assets);
    m_accessoryArr = files + m_accessoryArr;
    m_accessoryCollectionView->reloadData();
}

bool ZVSendMessageViewController::touchesBegan(ui::Point)
{
    view()->endEditing(true);
    return true;
}

void ZVSendMessageViewController::tapClick()
{
    ui::NavigationController* nav = navigationController();
    if (!nav)
        return;
    if (m_titleNotification == u"通知同事") {
        auto* picker = new ZVSendTeacherViewController();
        picker->setDelegate(this);
        picker->setBackArr(m_groupBackArr);
        nav->pushViewController(picker, true);
    } else if (m_titleNotification == u"通知学生" || m_titleNotification == u"通知家长") {
        auto* picker = new ZVSendNotParentsViewController();
        picker->setTitleString(kindOfTitle(m_titleNotification).pickerTitle);
        picker->setDelegate(this);
        picker->setSeclectClassName(m_picked.names());
        picker->setBackArr(m_gradeBackArr);
        nav->pushViewController(picker, true);
    }
}

void ZVSendMessageViewController::getID(const QStringList& ids, const QList<std::shared_ptr<ZVGradeModel>>& allArr,
                                        const QStringList& classNames, bool isSelect)
{
    m_picked.assign(ids, classNames);
    m_gradeBackArr = allArr;
    m_isSelect = isSelect;
    showCount();
}

void ZVSendMessageViewController::changeTeacherId(const QStringList& ids,
                                                  const QList<std::shared_ptr<ZVGetGraderGroupArrModel>>& allArr,
                                                  const QStringList& teacherNames)
{
    m_picked.assign(ids, teacherNames);
    m_groupBackArr = allArr;
    showCount();
}

void ZVSendMessageViewController::showCount() { m_countLabel->setText(QString::number(m_picked.ids().size())); }

bool ZVSendMessageViewController::textViewShouldChangeTextInRange(ui::TextView* textView, int start, int length,
                                                                  const QString& text)
{
    if (!text.isEmpty())
        m_placeView->setHidden(true);
    if (start == 0 && length == 1 && text.isEmpty() && textView->text().size() == 1)
        m_placeView->setHidden(false);
    return true;
}

void ZVSendMessageViewController::textViewDidChange(ui::TextView* textView)
{
    QString text = textView->text();
    if (text.size() > kMaxLength) {
        text.truncate(kMaxLength);
        textView->setText(text);
    }
    m_textCountLabel->setText(QStringLiteral("%1/500").arg(text.size()));
}

void ZVSendMessageViewController::rightClick()
{
    view()->endEditing(true);
    postSendNot();
}

void ZVSendMessageViewController::postSendNot()
{
    if (m_sending)
        return;
    const Kind kind = kindOfTitle(m_titleNotification);
    m_rangeType = kind.rangeType;
    m_receiverType = kind.receiverType;
    const QString content = m_notDetailTextView->text();
    if (m_picked.isEmpty() || content.isEmpty()) {
        ZVHUD::showError(QStringLiteral("请选择班级或输入内容"));
        return;
    }
    const QJsonObject notice = ZVNotificaOutbox::notice(m_type, content, receiversOfSend());
    if (onItsWay().contains(sendingKey(notice))) {
        ZVHUD::showError(kOnItsWayText);
        return;
    }
    m_sending = true;
    ZVHUD::showMessage(QStringLiteral("正在发送..."), view());
    // The notice this composer put in the outbox is the one notice the teacher is making, changed
    // or not; a composer that has put none (opened anew, or after a restart) is making again the
    // teacher's notice whose send got no answer only when it makes the same notice: any other is
    // a notice of its own, whatever is still unsettled. When the entry's last send got no answer,
    // the school is asked first whether it holds it. Held, the same notice is not sent again, and
    // one changed since would be a second notice: not sent either. Not held, it goes as that entry.
    QString asked = m_outboxId;
    if (asked.isEmpty())
        asked = ZVNotificaOutbox::lostEntryOf(composerUserId(), notice);
    ui::Strong<ZVSendMessageViewController> self(this);
    ZVNotificaOutbox::sendOnce(
        asked, notice,
        [self, asked] {
            self->m_outboxId = asked;
            self->sendNotice();
        },
        [self](const QJsonObject& record, bool same) {
            if (same)
                self->noticeHeld(record, true);
            else
                self->noticeKept();
        },
        [self] {
            ZVHUD::hideHUDForView(self->view());
            self->m_sending = false;
            ZVHUD::showError(ZVError::unansweredChangeText());
        });
}

void ZVSendMessageViewController::sendNotice()
{
    const QString content = m_notDetailTextView->text();
    m_timeInt = ZVCommonMethod::secondTimeWithDate(ZVCommonMethod::nowSeconds());
    const QJsonArray receivers = receiversOfSend();
    m_targetArray = receivers;
    const QString time = QString::number(m_timeInt);

    ZVNotificaOutbox::Send send = ZVNotificaOutbox::newSend(QStringLiteral("userId"), composerUserId(),
                                                            ZVCommonVariable::sharedZVCommonVariable().token(), content, m_type, time,
                                                            receivers);
    // Tried again unchanged, while the school may still take it, the send whose answer never came
    // goes again as it went: the school's answer to it, if it kept one, is the truest.
    const auto entries = ZVNotificaOutbox::entriesWithID(m_outboxId);
    for (const auto& entry : entries)
        if (entry->detail() == content && entry->sendObjectArray() == receivers)
            send = ZVNotificaOutbox::nextSend(*entry, send);
    const QString outboxId = entries.isEmpty() ? QString() : m_outboxId;
    m_timeInt = send.keys.value(QStringLiteral("time")).toString().toLongLong();
    // Held until the answer, so that a refused notice reaches the outbox whatever became of the
    // screen. A composer the teacher has left meanwhile (popped: it keeps its stack while held,
    // though no longer in it) cannot open the centre, which would show how it went: the teacher
    // is told on the window instead.
    ui::Strong<ZVSendMessageViewController> self(this);
    auto notSent = [self, time, outboxId, send](ZVNotificaOutbox::Ending ending) {
        QString stored = outboxId;
        if (stored.isEmpty()) {
            stored = QString::number(self->saveData(time));
        } else {
            QJsonArray names;
            for (const QString& name : self->m_picked.names())
                names.append(name);
            ZVNotificaOutbox::updateEntry(stored, send.keys.value(QStringLiteral("content")).toString(), time,
                                          send.keys.value(QStringLiteral("receivers")).toArray(), names);
        }
        self->m_outboxId = stored;
        const QString told = ZVNotificaOutbox::sendEnded(stored, send, ending);
        if (ending != ZVNotificaOutbox::Ending::Unanswered) {
            self->noticeNotSent(told, false);
            return;
        }
        // Neither sent nor failed until the school's sent list has been asked.
        ZVNotificaOutbox::settleLost(stored, send, [self, told](ZVLostChanges::Held found, const QJsonObject& notice) {
            if (found == ZVLostChanges::Held::Yes)
                self->noticeHeld(notice, false);
            else
                self->noticeNotSent(told, true);
        });
    };
    const QString key = sendingKey(send.keys);
    onItsWay().insert(key);
    ZVNoticationHTTPTool::sendNotificationWithParam(
        send.param,
        [self, notSent, outboxId, key](std::shared_ptr<ZVSendNotTificationModel> result) {
            onItsWay().remove(key);
            if (const auto ending = ZVNotificaOutbox::endingOf(result.get()); ending != ZVNotificaOutbox::Ending::Taken) {
                notSent(ending);
                return;
            }
            if (!outboxId.isEmpty())
                ZVNotificaOutbox::sendTaken(outboxId);
            self->noticeSent(QStringLiteral("发送成功"));
        },
        [notSent, key](const ZVError&) {
            onItsWay().remove(key);
            notSent(ZVNotificaOutbox::Ending::Unanswered);
        });
}

QSet<QString>& ZVSendMessageViewController::onItsWay()
{
    static QSet<QString> sends;
    return sends;
}

QString ZVSendMessageViewController::sendingKey(const QJsonObject& notice) const
{
    return composerUserId() + u'/' + ZVNotificaOutbox::noticeDraft(notice);
}

QJsonArray ZVSendMessageViewController::receiversOfSend() const
{
    const Kind kind = kindOfTitle(m_titleNotification);
    QJsonArray receivers;
    for (const QString& id : m_picked.ids())
        receivers.append(QJsonObject{{QStringLiteral("rangeId"), id},
                                     {QStringLiteral("rangeType"), kind.rangeType},
                                     {QStringLiteral("receiverType"), kind.receiverType},
                                     {QStringLiteral("userList"), QString()}});
    return receivers;
}

void ZVSendMessageViewController::noticeSent(const QString& told)
{
    m_outboxId.clear();
    ui::Strong<ZVSendMessageViewController> self(this);
    platform::dispatch::after(kSentDelay, [self, told] {
        ZVHUD::hideHUDForView(self->view());
        self->m_sending = false;
        // The centre's sent list shows a notice sent; a notice not sent again is told all the same.
        const bool inStack = self->isInStack();
        if (inStack)
            self->openCentre();
        if (!inStack || told != u"发送成功")
            ZVHUD::showSuccess(told);
        platform::NotificationCenter::defaultCenter().post(QStringLiteral("begainSendPost"));
    });
}

void ZVSendMessageViewController::noticeHeld(const QJsonObject& notice, bool triedAgain)
{
    // The school made the notice whose answer was lost: it is sent, once; a try since, changed or
    // not, is not sent again, and the centre's sent list shows the notice as the school holds it.
    noticeSent(triedAgain ? ZVNotificaOutbox::heldText(notice) : QStringLiteral("发送成功"));
}

void ZVSendMessageViewController::noticeKept()
{
    // The outbox entry left as sent when the school was found to hold its notice: the next
    // "发布" here is a new notice, made knowingly after this was told.
    m_outboxId.clear();
    ZVHUD::hideHUDForView(view());
    m_sending = false;
    ZVHUD::showError(kKeptText);
    // The sent lists show the notice the school made.
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("begainSendPost"));
}

void ZVSendMessageViewController::noticeNotSent(const QString& told, bool unanswered)
{
    ZVHUD::hideHUDForView(view());
    m_sending = false;
    // The centre shows a refused notice in the outbox; one that may have gone out is told.
    if (isInStack()) {
        openCentre(unanswered ? told : QString());
        if (unanswered)
            ZVHUD::showError(told);
    } else {
        ZVHUD::showError(told);
    }
}

bool ZVSendMessageViewController::isInStack() const
{
    const ui::NavigationController* nav = navigationController();
    return nav && nav->viewControllers().contains(const_cast<ZVSendMessageViewController*>(this));
}

void ZVSendMessageViewController::openCentre(const QString& told)
{
    ui::NavigationController* nav = navigationController();
    if (!nav)
        return;
    auto* centre = new ZVReceiveNotViewController();
    centre->setOpenersMessage(told);
    centre->setIndex(1);
    centre->setNotficId(QString::number(createID()));
    nav->pushViewController(centre, true);
}

qint64 ZVSendMessageViewController::saveData(const QString& time)
{
    QJsonArray names;
    for (const QString& name : m_picked.names())
        names.append(name);
    return ZVNotificaOutbox::storeEntry(composerUserId(), m_titleNotification, m_notDetailTextView->text(), time,
                                        m_targetArray, names);
}

qint64 ZVSendMessageViewController::createID() { return ZVNotificaOutbox::createID(); }
