#include "ZVTongueSubmitWorkViewController.h"

#include "AlertController.h"
#include "BarButtonItem.h"
#include "Button.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "Keyboard.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "Screen.h"
#include "SpeechEngine.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVFileLocalPath.h"
#include "ZVHUD.h"
#include "ZVSoundDevice.h"
#include "ZVHandInFiles.h"
#include "ZVHandInRecord.h"
#include "ZVSpeechEngineHolder.h"
#include "ZVTextView.h"
#include "ZVWorkFormat.h"

#include <QJsonDocument>
#include <algorithm>
#include <cmath>

namespace {

ZVSpeechEngineHolder* g_tongueHolder = nullptr;

constexpr double kTongueMiddleTop = 100;
constexpr double kTongueMiddleHeight = 170;
constexpr double kTongueTakeSeconds = 30;

ui::Label* tongueLabel(const QString& text, const QString& color, double fontSize, ui::View* parent, const ui::Rect& frame)
{
    auto* label = new ui::Label();
    label->setText(text);
    label->setTextColor(ZVColorFromHexString(color));
    label->setFont(ui::Font::systemFont(fontSize));
    label->setFrame(frame);
    parent->addSubview(label);
    return label;
}

constexpr double kTongueResultPanelHeight = 100;
constexpr double kTongueCaptionRoom = 18 + 21; // a caption 21 high, 18 above the panel's bottom

// A result panel of the recording panel: 80 wide at its bottom, 100 high, or higher where
// what stands above its caption needs more room (a view is cut to its superview, so a part
// reaching over the panel's top would lose its edge). `above` is that part's height over the
// caption.
ui::View* tongueResultPanel(ui::View* middle, double x, const QString& caption, double above)
{
    const double height = std::max(kTongueResultPanelHeight, kTongueCaptionRoom + above);
    auto* panel = new ui::View({x, kTongueMiddleHeight - height, 80, height});
    middle->addSubview(panel);
    tongueLabel(caption, QStringLiteral("#999999"), 14, panel, {0, height - kTongueCaptionRoom, 80, 21})
        ->setTextAlignment(ui::TextAlignment::Center);
    panel->setHidden(true);
    return panel;
}

// The score as the engine gives it: a number without a needless fraction, or the text.
QString tongueScoreText(const QJsonValue& overall)
{
    if (overall.isString())
        return overall.toString();
    const double value = overall.toDouble();
    return value == std::floor(value) ? QString::number(qint64(value)) : QString::number(value);
}

} // namespace

ZVTongueSubmitWorkViewController::ZVTongueSubmitWorkViewController() = default;

ZVTongueSubmitWorkViewController::~ZVTongueSubmitWorkViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (platform::SpeechEngine* engine = holder().engine()) {
        if (engine->delegate() == this)
            engine->setDelegate(nullptr);
        engine->reset();
    }
}

ZVSpeechEngineHolder& ZVTongueSubmitWorkViewController::holder()
{
    return g_tongueHolder ? *g_tongueHolder : ZVSpeechEngineHolder::sharedInstance();
}

void ZVTongueSubmitWorkViewController::setHolder(ZVSpeechEngineHolder* holder) { g_tongueHolder = holder; }

QJsonObject ZVTongueSubmitWorkViewController::engineRequest() const
{
    return ZVSpeechEngineHolder::speechRequest(platform::SpeechEngine::deviceId(), m_englishText);
}

void ZVTongueSubmitWorkViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    buildMiddle();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    addEngine();
    setTitle(QStringLiteral("交作业"));
    view()->setBackgroundColor(Qt::white);

    m_submitButton = new ui::Button({0, 0, 30, 30}, ui::Button::Type::System);
    m_submitButton->setTitle(QStringLiteral("提交"));
    m_submitButton->setTitleColor(Qt::white);
    m_submitButton->addTarget([this] { rightClick(); }, ui::ControlEvent::TouchUpInside, this);
    navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(m_submitButton));

    const double W = ui::Screen::mainScreen().bounds().width();
    tongueLabel(QStringLiteral("请朗读以下英文"), QStringLiteral("#cccccc"), 14, view(), {15, 20, 120, 15});
    m_englishLabel = tongueLabel(m_englishText, QStringLiteral("#333333"), 15, view(), {15, 52, W - 30, 40});
    m_englishLabel->setNumberOfLines(2);

    // The answer box starts on the recording panel's bottom line (its top border drawn over
    // it), below the panel's texts rather than across them.
    m_textView = new ZVTextView({-1, kTongueMiddleTop + kTongueMiddleHeight - 1, W + 2, 140});
    m_textView->setBorderWidth(0.7);
    m_textView->setBorderColor(ZVColorFromHexString(QStringLiteral("#c7c7cd")));
    m_textView->placeLabel()->setText(QStringLiteral("回答老师问题..."));
    view()->addSubview(m_textView);

    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    // The screen goes up as far as an on-screen keyboard rises, at most 180: the answer box stays
    // above it. Typing on a hardware keyboard (no height) moves nothing.
    center.addObserver(this, platform::Keyboard::WillShowNotification, [this](const platform::Notification& n) {
        keyboardMoved(64 - std::min(180.0, platform::Keyboard::frameEnd(n).height()));
    });
    center.addObserver(this, platform::Keyboard::WillHideNotification, [this](const platform::Notification&) { keyboardMoved(64); });
}

void ZVTongueSubmitWorkViewController::buildMiddle()
{
    const double W = ui::Screen::mainScreen().bounds().width();
    m_middleView = new ui::View({0, kTongueMiddleTop, W, kTongueMiddleHeight});
    m_middleView->setBackgroundColor(Qt::white);
    view()->addSubview(m_middleView);

    m_label01 = tongueLabel(QStringLiteral("点击录音"), QStringLiteral("#999999"), 14, m_middleView,
                            {(W - 80) / 2, kTongueMiddleHeight - 18 - 21, 80, 21});
    m_label01->setTextAlignment(ui::TextAlignment::Center);
    const double buttonBottom = m_label01->frame().y() - 10;

    const ui::Image record = ui::Image::named(QStringLiteral("cloudLearn_english_word_record"));
    m_recordButton = new ui::Button({(W - record.size().width) / 2, buttonBottom - record.size().height, record.size().width, record.size().height});
    m_recordButton->setImage(record);
    m_recordButton->addTarget([this] { startRecord(); }, ui::ControlEvent::TouchUpInside, this);
    m_middleView->addSubview(m_recordButton);

    const QString complete = QStringLiteral("cloudLearn_english_word_complete");
    const ui::Image pause = ui::Image::named(complete + u'0');
    m_pauseButton = new ui::Button({(W - pause.size().width) / 2, buttonBottom - pause.size().height, pause.size().width, pause.size().height});
    m_pauseButton->setImage(pause);
    m_pauseButton->imageView()->setAnimationImages({ui::Image::named(QStringLiteral("%1%2").arg(complete).arg(0)),
                                                    ui::Image::named(QStringLiteral("%1%2").arg(complete).arg(1)),
                                                    ui::Image::named(QStringLiteral("%1%2").arg(complete).arg(2))});
    m_pauseButton->imageView()->setAnimationDuration(1.5);
    m_pauseButton->setHidden(true);
    m_pauseButton->addTarget([this] { stopRecord(); }, ui::ControlEvent::TouchUpInside, this);
    m_middleView->addSubview(m_pauseButton);

    const double buttonsTop = qMin(m_recordButton->frame().y(), m_pauseButton->frame().y());
    m_highLabel = tongueLabel(QString(), QStringLiteral("#333333"), 15, m_middleView, {0, 10, W, buttonsTop - 15 - 10});
    m_highLabel->setTextAlignment(ui::TextAlignment::Center);

    const double K = (view()->width() - 220) / 4;
    constexpr double scoreRoom = 22 + 36;
    m_middleLeftView = tongueResultPanel(m_middleView, K, QStringLiteral("测试得分"), scoreRoom);
    m_scoreLabel = tongueLabel(QString(), QStringLiteral("#fc6c26"), 30, m_middleLeftView,
                               {0, m_middleLeftView->height() - kTongueCaptionRoom - scoreRoom, 80, 36});
    m_scoreLabel->setTextColor(QColor(252, 108, 38));
    m_scoreLabel->setTextAlignment(ui::TextAlignment::Center);

    const ui::Image play = ui::Image::named(QStringLiteral("cloudLearn_english_word_play"));
    const double playRoom = 10 + play.size().height;
    m_middleRightView = tongueResultPanel(m_middleView, W - K - 80, QStringLiteral("我的录音"), playRoom);
    m_playButton = new ui::Button({(80 - play.size().width) / 2, m_middleRightView->height() - kTongueCaptionRoom - playRoom,
                                   play.size().width, play.size().height});
    m_playButton->setImage(play);
    m_playButton->setImage(ui::Image::named(QStringLiteral("cloudLearn_english_word_pause")), ui::ControlState::Selected);
    m_playButton->setAdjustsImageWhenHighlighted(false);
    m_playButton->addTarget([this] { playRecord(); }, ui::ControlEvent::TouchUpInside, this);
    m_middleRightView->addSubview(m_playButton);

    for (const ui::Rect& frame : {ui::Rect(0, kTongueMiddleHeight - 1, W, 1), ui::Rect(15, 0, W - 30, 1)}) {
        auto* rule = new ui::View(frame);
        rule->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#cfcfd2")));
        m_middleView->addSubview(rule);
    }
}

// ---- Engine --------------------------------------------------------------------------------

void ZVTongueSubmitWorkViewController::addEngine()
{
    holder().whenPrepared(this, [this] { initEngineSuccess(); }, [this] { initEngineError(); });
}

void ZVTongueSubmitWorkViewController::initEngineSuccess() { holder().engine()->setDelegate(this); }

void ZVTongueSubmitWorkViewController::initEngineError()
{
    auto* alert = ui::AlertController::alertControllerWithTitle(QStringLiteral("提示"), QStringLiteral("初始化引擎失败！"),
                                                               ui::AlertController::Style::Alert);
    alert->addAction(ui::AlertAction::action(QStringLiteral("确定"), ui::AlertAction::Style::Default));
    presentViewController(alert, true);
}

// ---- Takes ---------------------------------------------------------------------------------

void ZVTongueSubmitWorkViewController::showRecordButton()
{
    m_pauseButton->imageView()->stopAnimating();
    m_pauseButton->setHidden(true);
    m_recordButton->setHidden(false);
}

void ZVTongueSubmitWorkViewController::showPauseButton()
{
    m_pauseButton->setHidden(false);
    m_pauseButton->imageView()->startAnimating();
    m_recordButton->setHidden(true);
}

void ZVTongueSubmitWorkViewController::setResultPanelsHidden(bool hidden)
{
    m_middleLeftView->setHidden(hidden);
    m_middleRightView->setHidden(hidden);
}

void ZVTongueSubmitWorkViewController::startRecord()
{
    if (m_engineWait.holdTap(holder(), this, view(), [this] { startRecord(); }))
        return;
    platform::SpeechEngine* engine = holder().engine();
    if (engine->isReplaying())
        engine->stopReplay();
    showPauseButton();
    setResultPanelsHidden(true);
    m_label01->setText(QStringLiteral("最多30s"));
    if (engine->isRecording()) {
        showRecordButton();
        engine->stop();
        return;
    }
    engine->reset();
    m_lastRecordId = engine->startRecord(ZVFileLocalPath::getVoicePath(), true, kTongueTakeSeconds,
                                         QString::fromUtf8(QJsonDocument(engineRequest()).toJson(QJsonDocument::Compact)));
    if (!m_lastRecordId.isEmpty()) {
        initEngineSuccess();
        return;
    }
    // No take started (the engine failed, or its preparation has not begun): back to where the
    // student was, rather than a pause button that nothing will ever answer.
    engine->reset();
    showRecordButton();
    setResultPanelsHidden(m_resultRecordId.isEmpty());
    m_label01->setText(QStringLiteral("点击录音"));
    if (holder().engineStatus() == ZVSpeechEngineHolder::kStatusFailed)
        initEngineError();
    else if (ZVSoundDevice::canRecord(view()))
        ZVHUD::showError(QStringLiteral("录音引擎正在准备，请稍后再试"), view());
}

void ZVTongueSubmitWorkViewController::stopRecord()
{
    showRecordButton();
    setResultPanelsHidden(false);
    holder().engine()->stop();
}

void ZVTongueSubmitWorkViewController::resultReceived(platform::SpeechEngine*, const QString& recordId, const QString& json)
{
    if (m_recordButton->isHidden()) {
        // The take ended by its time limit.
        showRecordButton();
        setResultPanelsHidden(false);
    }
    m_label01->setText(QStringLiteral("点击录音"));
    const QJsonObject answer = ZVCommonMethod::dictionaryWithString(json).toObject();
    const QJsonValue overall = answer.value(QStringLiteral("result")).toObject().value(QStringLiteral("overall"));
    // Only the take this screen started names a file of the voice folder, and only a score
    // counts as one.
    if (recordId.isEmpty() || recordId != m_lastRecordId || !(overall.isDouble() || overall.isString()))
        return;
    const QString score = tongueScoreText(overall);
    bool numeric = false;
    const double value = score.toDouble(&numeric);
    // The best score sits above the button, the last one in its panel below: named, the two
    // never read as the same number shown twice.
    if (numeric && value > m_bestScore) {
        m_bestScore = value;
        m_highLabel->setText(QStringLiteral("最佳成绩: %1分").arg(score));
    }
    m_scoreLabel->setText(score);
    m_resultRecordId = recordId;
}

void ZVTongueSubmitWorkViewController::playRecord()
{
    platform::SpeechEngine* engine = holder().engine();
    if (engine->isReplaying()) {
        m_playButton->setSelected(false);
        engine->stopReplay();
        return;
    }
    // Without a sound device the screen says so, as every player of the app does, and the
    // button stays ready rather than pretend to replay.
    if (!ZVSoundDevice::canPlay(view()))
        return;
    m_playButton->setSelected(engine->startReplay());
}

void ZVTongueSubmitWorkViewController::replayFinished(platform::SpeechEngine*, platform::SpeechStopType)
{
    if (m_playButton)
        m_playButton->setSelected(false);
}

// ---- Hand-in -------------------------------------------------------------------------------

void ZVTongueSubmitWorkViewController::rightClick()
{
    if (m_submitting)
        return;
    if (m_resultRecordId.isEmpty()) {
        ZVHUD::showError(QStringLiteral("请先答题"));
        return;
    }
    m_submitting = true;
    // After a hand-in whose answer was lost, the school is asked first, before the take is
    // converted and uploaded again: a homework it holds is not handed in twice; another take or
    // answer since is sent as the edit the school takes it for.
    QPointer<ZVTongueSubmitWorkViewController> self(this);
    ZVHandInRecord::beforeSend(
        ZVHandInRecord::draft(m_workId), handInForm(), view(),
        [self] {
            if (!self)
                return;
            self->convertTake();
        },
        [self](ZVHandInRecord::Outcome outcome) {
            if (self)
                self->handedIn(outcome);
        });
}

void ZVTongueSubmitWorkViewController::convertTake()
{
    const QString wav = QStringLiteral("%1/%2.wav").arg(ZVFileLocalPath::getVoicePath(), m_resultRecordId);
    QPointer<ZVTongueSubmitWorkViewController> self(this);
    // The converter reads the take's own header (16 kHz mono); the rate is used only when a
    // file has none.
    ZVFileLocalPath::writeAudioToMP3WithOriginPath(
        wav,
        [self](std::shared_ptr<ZVFileModel> model) {
            if (!self)
                return;
            model->filetype = QStringLiteral("mp3");
            auto entity = std::make_shared<XFFileEntity>();
            entity->fileType = QStringLiteral("mp3");
            entity->filepath = model->fileURL;
            self->uploadWAV({entity});
        },
        [self](const ZVError&) {
            if (!self)
                return;
            self->m_submitting = false;
            ZVHUD::showError(QString(), self->view());
        },
        8000);
}

XFUploadRequestView* ZVTongueSubmitWorkViewController::requestView() { return ZVHandInFiles::requestView(m_requestView, view()); }

void ZVTongueSubmitWorkViewController::uploadWAV(const XFUploadRequestView::FileList& files)
{
    QPointer<ZVTongueSubmitWorkViewController> self(this);
    ZVHandInFiles::upload(this, requestView(), files, true, [self](const QJsonArray& records, bool everyFileUploaded) {
        if (!self)
            return;
        self->m_uploadFiles = records;
        self->m_submitting = everyFileUploaded;
        if (everyFileUploaded)
            self->post();
    });
}

QJsonObject ZVTongueSubmitWorkViewController::handInForm() const
{
    // The take scored last stands for its upload.
    return {{QStringLiteral("workId"), m_workId},
            {QStringLiteral("workType"), m_workType},
            {QStringLiteral("content"), m_textView->textView()->text()},
            {QStringLiteral("score"), m_scoreLabel->text()},
            {QLatin1String(ZVHandInRecord::kForm), QJsonArray{m_resultRecordId}}};
}

void ZVTongueSubmitWorkViewController::post()
{
    ZVHUD::showMessage(QStringLiteral("正在提交"), view());
    QPointer<ZVTongueSubmitWorkViewController> self(this);
    // As on the written hand-in, the student may have left the screen by the time the answer
    // comes: the toast and the lists' reload do not wait for it.
    ZVHandInRecord::commit(ZVHandInRecord::draft(m_workId), handInForm(), m_uploadFiles, [self](ZVHandInRecord::Outcome outcome) {
        if (self)
            self->handedIn(outcome);
    });
}

void ZVTongueSubmitWorkViewController::handedIn(ZVHandInRecord::Outcome outcome)
{
    ZVHUD::hideHUDForView(view());
    const bool done = outcome == ZVHandInRecord::Outcome::HandedIn || outcome == ZVHandInRecord::Outcome::Held;
    if (!done) {
        // The take stays for another try.
        m_submitting = false;
        return;
    }
    if (ui::NavigationController* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

// ---- Keyboard ------------------------------------------------------------------------------

void ZVTongueSubmitWorkViewController::keyboardMoved(double y)
{
    ui::View* v = view();
    ui::View::animate(0.3, [v, y] { v->setFrame({0, y, v->width(), v->height()}); });
}

bool ZVTongueSubmitWorkViewController::touchesBegan(ui::Point)
{
    m_textView->textView()->resignFirstResponder();
    return true;
}
