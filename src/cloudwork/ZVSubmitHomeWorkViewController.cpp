#include "ZVSubmitHomeWorkViewController.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "GestureRecognizer.h"
#include "Image.h"
#include "ImageView.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "Screen.h"
#include "ScrollView.h"
#include "UIViewZV.h"
#include "Window.h"
#include "ZVAccessoryCollectionViewCell.h"
#include "ZVAccessoryView.h"
#include "ZVAudioPlayController.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonVariable.h"
#include "ZVFileLocalPath.h"
#include "ZVHUD.h"
#include "ZVHandInFiles.h"
#include "ZVHandInRecord.h"
#include "ZVUpdateVoiceView.h"
#include "ZVUploadName.h"
#include "ZVWorkDetailViewController.h"
#include "ZVWorkFormat.h"
#include "ZVWorkTextView.h"

#include <QJsonObject>
#include <climits>

namespace {

const QString kSubmitReuse = QStringLiteral("reuse");

std::shared_ptr<ZVFileModel> submitAddTile(const QString& image)
{
    auto tile = std::make_shared<ZVFileModel>();
    tile->thumbnail = ui::Image::named(image).qimage();
    return tile;
}

void submitBorder(ui::View* view)
{
    view->setBackgroundColor(Qt::white);
    view->setBorderWidth(0.8);
    view->setBorderColor(ZVColorFromHexString(QStringLiteral("#e1e1e5")));
}

} // namespace

ZVSubmitHomeWorkViewController::ZVSubmitHomeWorkViewController() = default;

ZVSubmitHomeWorkViewController::~ZVSubmitHomeWorkViewController()
{
    if (m_audioPlay)
        m_audioPlay->stop();
}

int ZVSubmitHomeWorkViewController::photoLimitForMask(const QString& viewType)
{
    if (viewType == u"1")
        return 10;
    if (viewType == u"3" || viewType == u"5")
        return 9;
    if (viewType == u"7")
        return 8;
    return 0;
}

void ZVSubmitHomeWorkViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setTitle(QStringLiteral("交作业"));
    view()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f8f8f8")));
    setEdgesForExtendedLayout(ui::RectEdge::None);

    m_submitButton = new ui::Button({0, 0, 30, 30}, ui::Button::Type::System);
    m_submitButton->setTitle(QStringLiteral("提交"));
    m_submitButton->setTitleColor(Qt::white);
    m_submitButton->addTarget([this] { rightClick(); }, ui::ControlEvent::TouchUpInside, this);
    navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(m_submitButton));

    buildForm();
    m_photoArr.append(submitAddTile(QStringLiteral("workmanager_image_photo")));
    m_videoArr.append(submitAddTile(QStringLiteral("workmanager_image_video")));
    applyMask();
    m_collectionView->reloadData();
}

void ZVSubmitHomeWorkViewController::buildForm()
{
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    const double W = screen.width();
    m_scrollerView = new ui::ScrollView(screen);
    m_scrollerView->setContentSize({view()->width(), 667});
    view()->addSubview(m_scrollerView);

    m_textView = new ZVWorkTextView({0, 0, W, 192});
    submitBorder(m_textView);
    m_textView->placeLabel()->setText(QStringLiteral("请回答老师问题..."));
    m_textView->textView()->setDelegate(this);
    m_scrollerView->addSubview(m_textView);

    m_captionView = new ZVAccessoryView({0, 192, W, 41});
    m_captionView->setBackgroundColor(Qt::transparent);
    m_scrollerView->addSubview(m_captionView);

    m_voiceView = new ZVUpdateVoiceView({0, 233, W, 114});
    submitBorder(m_voiceView);
    m_voiceView->voiceButton()->addTarget([this] { voiceClick(); }, ui::ControlEvent::TouchUpInside, this);
    m_scrollerView->addSubview(m_voiceView);

    m_mediaView = new ui::View({-1, 362, W + 2, 130});
    submitBorder(m_mediaView);
    m_scrollerView->addSubview(m_mediaView);

    ui::CollectionViewFlowLayout layout;
    layout.scrollDirection = ui::CollectionViewFlowLayout::ScrollDirection::Horizontal;
    // Pictures of 80 × 80, 15 apart and 15 from the strip's top: each cell also holds the room
    // of its delete button above and beside the picture.
    layout.itemSize = ZVAccessoryCollectionViewCell::sizeForPicture({80, 80});
    layout.minimumLineSpacing = 15 - ZVAccessoryCollectionViewCell::kCloseRoomRight;
    layout.minimumInteritemSpacing = 1;
    layout.sectionInset = {15 - ZVAccessoryCollectionViewCell::kCloseRoomTop, 15, 15, 15};
    // Inside the area's border: the grid is opaque and would cover it where it shows (the area
    // moved up starts on the screen's edge); the first picture then lines up with the microphone.
    m_collectionView = new ui::CollectionView({1, 17, W - 30, 105}, layout);
    m_collectionView->setBackgroundColor(Qt::white);
    m_collectionView->registerCell(kSubmitReuse, [this](const ui::Rect& frame) -> ui::CollectionViewCell* {
        auto* cell = new ZVAccessoryCollectionViewCell(frame);
        ui::Button* close = cell->closeButton();
        close->addTarget([this, close] { closeClick2(close); }, ui::ControlEvent::TouchUpInside, this);
        return cell;
    });
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    m_mediaView->addSubview(m_collectionView);
}

void ZVSubmitHomeWorkViewController::applyMask()
{
    const ui::Rect voice = m_voiceView->frame();
    const ui::Rect movedUp(voice.x(), voice.y() + 15, ui::Screen::mainScreen().bounds().width() + 2, 130);
    const QString& mask = m_viewType;
    if (mask == u"0") {
        m_voiceView->setHidden(true);
        m_mediaView->setHidden(true);
        // Nothing is attached to a text-only answer: a caption over no area would ask for it.
        m_captionView->setHidden(true);
    } else if (mask == u"1" || mask == u"4" || mask == u"5") {
        if (mask == u"1")
            m_videoArr.clear();
        else if (mask == u"4")
            m_photoArr.clear();
        m_voiceView->setHidden(true);
        m_mediaView->setFrame(movedUp);
    } else if (mask == u"2") {
        m_mediaView->setHidden(true);
    } else if (mask == u"3") {
        m_videoArr.clear();
    } else if (mask == u"6") {
        m_photoArr.clear();
    }
}

// ---- Grid ----------------------------------------------------------------------------------

int ZVSubmitHomeWorkViewController::numberOfItemsInSection(ui::CollectionView*, int section)
{
    if (section == 0)
        return m_videoArr.isEmpty() ? 0 : 1;
    return int(m_photoArr.size());
}

ui::EdgeInsets ZVSubmitHomeWorkViewController::insetForSectionAtIndex(ui::CollectionView* collectionView, int section)
{
    // A section without items (no video allowed) takes no room: the photos start where the
    // video would have.
    if (numberOfItemsInSection(collectionView, section) == 0)
        return {0, 0, 0, 0};
    return collectionView->collectionViewLayout().sectionInset;
}

ui::CollectionViewCell* ZVSubmitHomeWorkViewController::cellForItemAtIndexPath(ui::CollectionView* collectionView,
                                                                              const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVAccessoryCollectionViewCell*>(collectionView->dequeueReusableCellWithReuseIdentifier(kSubmitReuse, indexPath));
    const auto& list = indexPath.section == 0 ? m_videoArr : m_photoArr;
    const auto model = list.value(indexPath.row);
    cell->imageView()->setImage(model ? ui::Image(model->thumbnail) : ui::Image());
    const bool tile = indexPath.section == 1 ? indexPath.row == 0 : indexPath.row == m_videoArr.size() - 1;
    cell->closeButton()->setHidden(tile);
    cell->closeButton()->setTag(1000 + 1000 * indexPath.section + indexPath.row);
    return cell;
}

void ZVSubmitHomeWorkViewController::closeClick2(ui::Button* button)
{
    const qint64 tag = button->tag();
    if (tag >= 1000 && tag < 2000) {
        if (!m_videoArr.isEmpty())
            m_videoArr.removeAt(0);
    } else {
        const qint64 index = tag - 2000;
        if (index >= 0 && index < m_photoArr.size())
            m_photoArr.removeAt(index);
    }
    m_collectionView->reloadData();
}

void ZVSubmitHomeWorkViewController::didSelectItemAtIndexPath(ui::CollectionView*, const ui::IndexPath& indexPath)
{
    if (indexPath.section == 1 && indexPath.row == 0) {
        const int limit = photoLimitForMask(m_viewType);
        const int max = limit > 0 ? limit - int(m_photoArr.size()) : INT_MAX;
        presentViewController(new ui::PhotoPickerController(qMax(0, max), this, ui::PhotoPickerController::Mode::Photos), true);
    } else if (indexPath.section == 0 && indexPath.row == 0) {
        if (m_photoArr.size() + m_videoArr.size() > 10 || m_videoArr.size() > 1) {
            ZVHUD::showError(QStringLiteral("已达到选择上限"));
            return;
        }
        presentViewController(new ui::PhotoPickerController(1, this, ui::PhotoPickerController::Mode::Videos), true);
    }
}

void ZVSubmitHomeWorkViewController::didFinishPickingPhotos(ui::PhotoPickerController*,
                                                            const QList<std::shared_ptr<platform::PhotoAsset>>& assets)
{
    if (assets.isEmpty() || !assets.first())
        return;
    if (assets.first()->kind == platform::PhotoAsset::Photo) {
        m_photoArr.append(ZVFileLocalPath::saveFilelist(assets));
        m_collectionView->reloadData();
        return;
    }
    ZVHUD::showMessage(QStringLiteral("视频正在压缩中"));
    QPointer<ZVSubmitHomeWorkViewController> self(this);
    ZVFileLocalPath::saveVideo(
        *assets.first(),
        [self](std::shared_ptr<ZVFileModel> model) {
            ZVHUD::hideHUD();
            if (!self)
                return;
            self->m_videoArr.insert(0, std::move(model));
            self->m_collectionView->reloadData();
        },
        [](const ZVError&) {
            ZVHUD::hideHUD();
            ZVHUD::showError(QStringLiteral("视频压缩失败"));
        });
}

// ---- Voice ---------------------------------------------------------------------------------

void ZVSubmitHomeWorkViewController::voiceClick()
{
    auto* panel = new ZVSoundRecordView(ui::Screen::mainScreen().bounds());
    panel->setDelegate(this);
    if (ui::Window* window = view()->window())
        window->addSubview(panel);
}

void ZVSubmitHomeWorkViewController::completeWithInfo(ZVSoundRecordView*, std::shared_ptr<ZVFileModel> info)
{
    if (!info)
        return;
    m_url = info->fileURL;
    m_soundModel = std::move(info);
    drawSound();
}

void ZVSubmitHomeWorkViewController::drawSound()
{
    // The new recording's player takes the place of the previous one.
    removeSoundPlayer();
    m_audioPlay = new ZVAudioPlayController(m_url, this);
    ZVAuidoPlayView* player = m_audioPlay->view();
    const ui::Rect strip(15, 17, 280, 80);
    player->setFrame(strip);
    m_voiceView->addSubview(player);
    // The delete button sits on the player's top edge, 250 in, 10 above it. A view is cut to
    // its superview's rectangle, so the button lives in the voice area, placed by the player,
    // and leaves with it.
    m_soundDeleteButton = new ui::Button({strip.x() + 250, strip.y() - 10, 30, 30}, ui::Button::Type::System);
    m_soundDeleteButton->setBackgroundImage(ui::Image::named(QStringLiteral("send Blackboard_btn_delete")));
    m_soundDeleteButton->addTarget([this] { closeSoundClick(); }, ui::ControlEvent::TouchUpInside, this);
    m_voiceView->addSubview(m_soundDeleteButton);
}

void ZVSubmitHomeWorkViewController::removeSoundPlayer()
{
    if (m_soundDeleteButton)
        m_soundDeleteButton->removeFromSuperview();
    if (!m_audioPlay)
        return;
    m_audioPlay->stop();
    m_audioPlay->view()->removeFromSuperview();
    m_audioPlay->deleteLater();
    m_audioPlay = nullptr;
}

void ZVSubmitHomeWorkViewController::closeSoundClick()
{
    // Deleting the recording forgets it, as deleting a photo or the video does: it is neither
    // counted by the checks nor uploaded.
    removeSoundPlayer();
    m_soundModel.reset();
    m_url.clear();
}

// ---- Keyboard ------------------------------------------------------------------------------

void ZVSubmitHomeWorkViewController::textViewDidBeginEditing(ui::TextView*)
{
    view()->addGestureRecognizer(new ui::TapGestureRecognizer([this](ui::GestureRecognizer*) { onTap(); }));
}

bool ZVSubmitHomeWorkViewController::textViewShouldChangeTextInRange(ui::TextView* textView, int start, int length, const QString& text)
{
    // The screen holds the text view's delegate; the placeholder still follows the text.
    return m_textView->textViewShouldChangeTextInRange(textView, start, length, text);
}

void ZVSubmitHomeWorkViewController::onTap()
{
    m_textView->textView()->resignFirstResponder();
    for (ui::GestureRecognizer* g : view()->gestureRecognizers())
        view()->removeGestureRecognizer(g);
}

// ---- Hand-in -------------------------------------------------------------------------------

unsigned ZVSubmitHomeWorkViewController::presentItems() const
{
    unsigned present = 0;
    if (!m_textView->textView()->text().isEmpty())
        present |= AnswerText;
    if (m_videoArr.size() != 1)
        present |= AnswerVideo;
    if (m_soundModel)
        present |= AnswerRecording;
    if (m_photoArr.size() != 1)
        present |= AnswerPhoto;
    return present;
}

QString ZVSubmitHomeWorkViewController::missingMessage(const QString& viewType, unsigned present)
{
    // Every item a mask names is required; the media are named in the order the form shows them
    // (the recording above the video and the photos).
    static const struct {
        const char16_t* mask;
        unsigned required;
    } forms[] = {
        {u"0", AnswerText},
        {u"1", AnswerText | AnswerPhoto},
        {u"2", AnswerText | AnswerRecording},
        {u"3", AnswerText | AnswerRecording | AnswerPhoto},
        {u"4", AnswerText | AnswerVideo},
        {u"5", AnswerText | AnswerVideo | AnswerPhoto},
        {u"6", AnswerText | AnswerVideo | AnswerRecording},
        {u"7", AnswerText | AnswerVideo | AnswerRecording | AnswerPhoto},
    };
    static const struct {
        AnswerItem item;
        const char16_t* name;
    } media[] = {{AnswerRecording, u"录音"}, {AnswerVideo, u"视频"}, {AnswerPhoto, u"图片"}};
    for (const auto& form : forms) {
        if (viewType != QStringView(form.mask))
            continue;
        const unsigned missing = form.required & ~present;
        if (!missing)
            return QStringLiteral("");
        QStringList toAdd;
        for (const auto& m : media)
            if (missing & m.item)
                toAdd.append(QString::fromUtf16(m.name));
        QString message = QStringLiteral("请");
        if (missing & AnswerText)
            message += QStringLiteral("填写作业内容");
        if (!toAdd.isEmpty())
            message += ((missing & AnswerText) ? QStringLiteral("并添加") : QStringLiteral("添加")) + toAdd.join(u'、');
        return message;
    }
    return {};
}

void ZVSubmitHomeWorkViewController::rightClick()
{
    if (m_submitting)
        return;
    const QString missing = missingMessage(m_viewType, presentItems());
    if (missing.isNull())
        return;
    if (!missing.isEmpty()) {
        ZVHUD::showError(missing);
        return;
    }
    // A score booster's answer counts by the challenge it carries: without one the school would
    // take it with no grade, and the student would not learn why.
    if (ZVWorkFormat::integerValue(m_workType) == 2 && m_challengeId.isEmpty()) {
        ZVHUD::showError(noChallengeText());
        return;
    }
    m_submitting = true;
    // After a hand-in whose answer was lost, the school is asked first, before anything is
    // uploaded again: a homework it holds is not handed in twice; a form changed since is sent
    // as the edit the school takes it for.
    QPointer<ZVSubmitHomeWorkViewController> self(this);
    ZVHandInRecord::beforeSend(
        ZVHandInRecord::draft(m_workId), handInForm(), view(),
        [self] {
            if (!self)
                return;
            if (self->m_viewType == u"0")
                self->post3();
            else
                self->upload();
        },
        [self](ZVHandInRecord::Outcome outcome) {
            if (self)
                self->handedIn(outcome);
        });
}

QString ZVSubmitHomeWorkViewController::noChallengeText() { return QStringLiteral("本次挑战未能随作业提交，请再次挑战后提交作业"); }

QJsonObject ZVSubmitHomeWorkViewController::handInForm() const
{
    // Keys that were never set go as empty texts (a null text is one in JSON).
    ZVCommonVariable& common = ZVCommonVariable::sharedZVCommonVariable();
    const auto user = common.user();
    QJsonArray local;
    if (m_videoArr.size() >= 2)
        local.append(m_videoArr.first()->fileURL);
    if (m_soundModel)
        local.append(m_soundModel->fileURL);
    for (qsizetype i = 1; i < m_photoArr.size(); ++i)
        local.append(m_photoArr[i]->fileURL);
    return {{QStringLiteral("workId"), m_workId},
            {QStringLiteral("workType"), m_workType},
            {QStringLiteral("userId"), user ? user->userId : QString()},
            {QStringLiteral("content"), m_textView->textView()->text()},
            {QStringLiteral("score"), QStringLiteral("")},
            {QStringLiteral("challengeId"), m_challengeId},
            {QStringLiteral("token"), common.token()},
            {QLatin1String(ZVHandInRecord::kForm), local}};
}

XFUploadRequestView* ZVSubmitHomeWorkViewController::requestView() { return ZVHandInFiles::requestView(m_requestView, view()); }

void ZVSubmitHomeWorkViewController::upload()
{
    ZVHandInFiles::FileList files;
    if (m_videoArr.size() >= 2) {
        auto video = std::make_shared<XFFileEntity>(XFFileEntity::initWithPath(m_videoArr.first()->fileURL));
        video->fileType = QStringLiteral("mp4");
        files.append(video);
    }
    if (m_soundModel) {
        auto sound = std::make_shared<XFFileEntity>(XFFileEntity::initFile(m_soundModel->fileURL));
        sound->fileType = QStringLiteral("mp3");
        files.append(sound);
    }
    for (qsizetype i = 1; i < m_photoArr.size(); ++i) {
        auto photo = std::make_shared<XFFileEntity>(XFFileEntity::initFile(m_photoArr[i]->fileURL));
        photo->fileType = QStringLiteral("jpg");
        photo->setFilename(ZVUploadName::picture(m_photoArr[i]->filename, photo->fileType));
        files.append(photo);
    }
    QPointer<ZVSubmitHomeWorkViewController> self(this);
    ZVHandInFiles::upload(this, requestView(), files, false, [self](const QJsonArray& records, bool everyFileUploaded) {
        if (!self)
            return;
        self->m_uploadFiles = records;
        self->m_submitting = everyFileUploaded;
        if (everyFileUploaded)
            self->post3();
    });
}

void ZVSubmitHomeWorkViewController::post3()
{
    // A hand-in may take long on a slow network: the student sees it is on its way, as on the
    // spoken hand-in.
    ZVHUD::showMessage(QStringLiteral("正在提交"), view());
    QPointer<ZVSubmitHomeWorkViewController> self(this);
    // The answer may come after the student has left the form (its upload kept it alive until
    // the hand-in went out): what the student and the lists must learn of it does not wait for
    // the form, only the form's own veil, state and pop do.
    ZVHandInRecord::commit(ZVHandInRecord::draft(m_workId), handInForm(), m_uploadFiles, [self](ZVHandInRecord::Outcome outcome) {
        if (self)
            self->handedIn(outcome);
    });
}

void ZVSubmitHomeWorkViewController::handedIn(ZVHandInRecord::Outcome outcome)
{
    ZVHUD::hideHUDForView(view());
    const bool done = outcome == ZVHandInRecord::Outcome::HandedIn || outcome == ZVHandInRecord::Outcome::Held;
    // Handed in, the form sends nothing more, whether the screen leaves or stays; otherwise it
    // keeps all it holds for another try.
    m_submitting = done;
    ui::NavigationController* nav = done ? navigationController() : nullptr;
    if (!nav)
        return;
    if (ZVWorkFormat::integerValue(m_workType) == 2) {
        for (ui::ViewController* vc : nav->viewControllers()) {
            if (qobject_cast<ZVWorkDetailViewController*>(vc)) {
                nav->popToViewController(vc, true);
                return;
            }
        }
        return;
    }
    nav->popViewControllerAnimated(true);
}
