/*
 * Runs the practice screen for a list of words, one shown at a time by a 1-based index into the
 * shared word objects. Taps on the step buttons, horn, record, stop and replay buttons first stop
 * whatever audio or take is running, then move the index or start the action, and changeContent
 * redraws the top, middle and bottom areas from the current word. Each take's record id is tied to
 * the word it was made for in m_takes, so the engine's later result scores that word even after
 * the user moved on. A scored take raises the word's best score and uploads the take's score once
 * the network-status service reports a non-zero status; a successful upload writes the best score
 * to the local store.
 */
#include "ZVEnglishWordDisplayController.h"

#include "AlertController.h"
#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "NotificationCenter.h"
#include "ScrollView.h"
#include "SpeechEngine.h"
#include "ZVAudioPlayer.h"
#include "ZVBaseHTTPParam.h"
#include "ZVBaseHTTPTool.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVEnglishLearnWord.h"
#include "ZVEnglishWordAudio.h"
#include "ZVEnglishWordDBTool.h"
#include "ZVFileLocalPath.h"
#include "ZVHUD.h"
#include "ZVSoundDevice.h"
#include "ZVSpeechEngineHolder.h"
#include "ZVWorkFormat.h"

#include <QJsonDocument>

namespace {
// Holder set through setHolder; while it is nullptr, holder() returns the shared instance.
ZVSpeechEngineHolder* g_wordDisplayHolder = nullptr;

constexpr double kWordMiddleHeight = 170;
// Longest take in seconds: passed to startRecord and shown in the hint while recording.
constexpr double kWordTakeSeconds = 60;
constexpr double kWordBottomHeight = 114;

// Adds a small grey centred caption to parent. The hint label is made with an empty frame and gets
// its real one in viewDidLayoutSubviews.
ui::Label* wordDisplayCaption(const QString& text, ui::View* parent, const ui::Rect& frame)
{
    auto* label = new ui::Label();
    label->setText(text);
    label->setFont(ui::Font::systemFont(13));
    label->setTextColor(ZVColorFromHexString(QStringLiteral("#999999")));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFrame(frame);
    parent->addSubview(label);
    return label;
}

ui::Button* wordDisplayStepButton(const QString& title, ui::View* parent)
{
    auto* button = new ui::Button();
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setCornerRadius(4);
    parent->addSubview(button);
    return button;
}
} // namespace

ZVEnglishWordDisplayController::ZVEnglishWordDisplayController() = default;

// Observers go first so no notification closure can reach this object once it is gone. The
// delegate is cleared only while it is still this screen, so an engine another delegate has
// claimed keeps it; reset then ends any take or replay this screen left running.
ZVEnglishWordDisplayController::~ZVEnglishWordDisplayController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    ZVSpeechEngineHolder& h = holder();
    if (platform::SpeechEngine* engine = h.engine()) {
        if (engine->delegate() == this)
            engine->setDelegate(nullptr);
        engine->reset();
    }
    h.remove();
}

ZVSpeechEngineHolder& ZVEnglishWordDisplayController::holder()
{
    // Lets a test swap in its own holder without the screen knowing which one it uses.
    return g_wordDisplayHolder ? *g_wordDisplayHolder : ZVSpeechEngineHolder::sharedInstance();
}

void ZVEnglishWordDisplayController::setHolder(ZVSpeechEngineHolder* holder) { g_wordDisplayHolder = holder; }

// "1:apple" gives "apple", "a:b:c" gives "b:c", and text without a colon comes back whole.
QString ZVEnglishWordDisplayController::referenceText(const QString& enWord)
{
    const qsizetype colon = enWord.indexOf(QLatin1Char(':'));
    return colon < 0 ? enWord : enWord.mid(colon + 1);
}

QJsonObject ZVEnglishWordDisplayController::speechRequest(const QString& userId, const QString& refText)
{
    return ZVSpeechEngineHolder::speechRequest(userId, refText);
}

QString ZVEnglishWordDisplayController::recordHint(int engineStatus)
{
    switch (engineStatus) {
    case ZVSpeechEngineHolder::kStatusReady:
        return QStringLiteral("点击录音");
    case ZVSpeechEngineHolder::kStatusFailed:
        return QStringLiteral("语音引擎不可用");
    default:
        return QStringLiteral("语音引擎准备中...");
    }
}

// "ab_1-2" passes; "../x" fails on "." and "/", and so does any letter outside ASCII. An empty id
// fails, so a word never taken cannot be played.
bool ZVEnglishWordDisplayController::isSafeRecordId(const QString& recordId)
{
    if (recordId.isEmpty())
        return false;
    for (QChar c : recordId) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
        if (!ok)
            return false;
    }
    return true;
}

// Order matters: the middle area must exist before showEngineStatus writes the hint, and
// changeContent reads the engine and every view, so it runs last. Views are added bottom, middle,
// top, so the top scroll view lies above the others where they meet.
void ZVEnglishWordDisplayController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setTitle(QStringLiteral("读音"));
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(Qt::white);
    addEngine();
    buildBottom();
    buildMiddle();
    buildTop();
    showEngineStatus();
    changeContent();
}

// The guard covers calls before buildMiddle has made the label.
void ZVEnglishWordDisplayController::showEngineStatus()
{
    if (m_hintLabel)
        m_hintLabel->setText(recordHint(holder().engineStatus()));
}

// Everything is stacked from the bottom up. For a 375 by 667 view: the bottom bar starts at y 553,
// and each step button is 120.5 wide and 35 tall, at x 57 and 197.5. The middle area starts at
// 383, its hint sits at y 144, the record and stop buttons end at y 134, and the best-score line
// sits at y 21. The score and replay boxes sit 38.75 from each side. The top view fills y 0 to
// 383, and the top content is re-laid because label widths follow the view width.
void ZVEnglishWordDisplayController::viewDidLayoutSubviews()
{
    ui::ViewController::viewDidLayoutSubviews();
    const double w = view()->width();
    const double h = view()->height();
    m_bottomView->setFrame({0, h - kWordBottomHeight, w, kWordBottomHeight});
    const double stepWidth = (w - 2 * 57 - 20) / 2;
    m_lastButton->setFrame({57, 33, stepWidth, kWordBottomHeight - 33 - 46});
    m_nextButton->setFrame({57 + stepWidth + 20, 33, stepWidth, kWordBottomHeight - 33 - 46});

    m_middleView->setFrame({0, h - kWordBottomHeight - kWordMiddleHeight, w, kWordMiddleHeight});
    m_middleTopRule->setFrame({0, 0, w, 1});
    m_middleBottomRule->setFrame({0, kWordMiddleHeight - 1, w, 1});
    m_hintLabel->setFrame({0, kWordMiddleHeight - 10 - 16, w, 16});
    const double buttonBottom = kWordMiddleHeight - 10 - 16 - 10;
    m_recordButton->setFrame({(w - 80) / 2, buttonBottom - 80, 80, 80});
    m_pauseButton->setFrame({(w - 125) / 2, buttonBottom - 80, 125, 80});
    m_highLabel->setFrame({0, buttonBottom - 80 - 15 - 18, w, 18});
    const double side = (w - 220) / 4;
    m_middleLeftView->setFrame({side, kWordMiddleHeight - 100, 80, 100});
    m_middleRightView->setFrame({w - side - 80, kWordMiddleHeight - 100, 80, 100});

    m_topView->setFrame({0, 0, w, h - kWordBottomHeight - kWordMiddleHeight});
    changeTopContent();
}

void ZVEnglishWordDisplayController::buildBottom()
{
    m_bottomView = new ui::View();
    m_bottomView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    view()->addSubview(m_bottomView);
    m_lastButton = wordDisplayStepButton(QStringLiteral("上一个"), m_bottomView);
    m_lastButton->addTarget([this] { lastButtonClick(); }, ui::ControlEvent::TouchUpInside, this);
    m_nextButton = wordDisplayStepButton(QStringLiteral("下一个"), m_bottomView);
    m_nextButton->addTarget([this] { nextButtonClick(); }, ui::ControlEvent::TouchUpInside, this);
}

void ZVEnglishWordDisplayController::buildMiddle()
{
    m_middleView = new ui::View();
    m_middleView->setBackgroundColor(Qt::white);
    view()->addSubview(m_middleView);
    for (QPointer<ui::View>* rule : {&m_middleTopRule, &m_middleBottomRule}) {
        *rule = new ui::View();
        (*rule)->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#cfcfd2")));
        m_middleView->addSubview(*rule);
    }
    // Starts with the ready text; showEngineStatus replaces it with the text for the holder's real
    // status.
    m_hintLabel = wordDisplayCaption(QStringLiteral("点击录音"), m_middleView, {});

    m_recordButton = new ui::Button();
    m_recordButton->setImage(ui::Image::named(QStringLiteral("cloudLearn_english_word_record")));
    m_recordButton->addTarget([this] { startRecord(); }, ui::ControlEvent::TouchUpInside, this);
    m_middleView->addSubview(m_recordButton);

    m_pauseButton = new ui::Button();
    // Static first frame; the same image with 0 to 2 appended gives the three frames cycled every
    // 1.5 seconds while a take is recorded.
    m_pauseButton->setImage(ui::Image::named(QStringLiteral("cloudLearn_english_word_complete0")));
    QList<ui::Image> frames;
    for (int i = 0; i < 3; ++i)
        frames << ui::Image::named(QStringLiteral("%1%2").arg(QStringLiteral("cloudLearn_english_word_complete")).arg(i));
    m_pauseButton->imageView()->setAnimationImages(frames);
    m_pauseButton->imageView()->setAnimationDuration(1.5);
    m_pauseButton->setHidden(true);
    m_pauseButton->addTarget([this] { stopRecord(); }, ui::ControlEvent::TouchUpInside, this);
    m_middleView->addSubview(m_pauseButton);

    m_highLabel = new ui::Label();
    m_highLabel->setFont(ui::Font::systemFont(15));
    m_highLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    m_highLabel->setTextAlignment(ui::TextAlignment::Center);
    m_middleView->addSubview(m_highLabel);

    m_middleLeftView = new ui::View();
    m_middleView->addSubview(m_middleLeftView);
    m_scoreLabel = new ui::Label();
    m_scoreLabel->setFont(ui::Font::systemFont(30));
    m_scoreLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#fc6c26")));
    m_scoreLabel->setTextAlignment(ui::TextAlignment::Center);
    m_scoreLabel->setFrame({0, 14, 80, 52});
    m_middleLeftView->addSubview(m_scoreLabel);
    wordDisplayCaption(QStringLiteral("测试得分"), m_middleLeftView, {0, 74, 80, 16});

    m_middleRightView = new ui::View();
    m_middleView->addSubview(m_middleRightView);
    m_playButton = new ui::Button({14, 14, 52, 52});
    m_playButton->setImage(ui::Image::named(QStringLiteral("cloudLearn_english_word_play")));
    // The selected state shows the pause image: playRecord selects the button while a take plays,
    // and the player's completion or replayFinished clears it.
    m_playButton->setImage(ui::Image::named(QStringLiteral("cloudLearn_english_word_pause")), ui::ControlState::Selected);
    m_playButton->setAdjustsImageWhenHighlighted(false);
    m_playButton->addTarget([this] { playRecord(); }, ui::ControlEvent::TouchUpInside, this);
    m_middleRightView->addSubview(m_playButton);
    wordDisplayCaption(QStringLiteral("我的录音"), m_middleRightView, {0, 74, 80, 16});
}

void ZVEnglishWordDisplayController::buildTop()
{
    m_topView = new ui::ScrollView();
    view()->addSubview(m_topView);
    // Width is fixed here from the list size (80 when there are more than 100 words, for titles
    // such as "57/120"), so the data source has to be set before the view loads.
    m_indexButton = new ui::Button({23, 14, m_dataSource.size() > 100 ? 80.0 : 60.0, 22});
    m_indexButton->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#fc6c26")));
    m_indexButton->setTitleColor(Qt::white);
    m_indexButton->setCornerRadius(11);
    // Tapping the counter re-runs changeContent, which stops any playback or take and redraws the
    // current word.
    m_indexButton->addTarget([this] { changeContent(); }, ui::ControlEvent::TouchUpInside, this);
    m_topView->addSubview(m_indexButton);

    // Horn sits 42 points below the counter, at y 78; the English text starts level with it.
    m_horeButton = new ui::Button({23, 14 + 22 + 42, 30, 30});
    m_horeButton->setImage(ui::Image::named(QStringLiteral("cloudLearn_english_word_horn")));
    m_horeButton->addTarget([this] { horeButtonClick(); }, ui::ControlEvent::TouchUpInside, this);
    m_topView->addSubview(m_horeButton);

    m_englishLabel = new ui::Label();
    m_englishLabel->setFont(ui::Font::systemFont(20));
    m_englishLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    m_englishLabel->setNumberOfLines(0);
    m_topView->addSubview(m_englishLabel);
    m_chinaLabel = new ui::Label();
    m_chinaLabel->setFont(ui::Font::systemFont(13));
    m_chinaLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#999999")));
    m_chinaLabel->setNumberOfLines(0);
    m_topView->addSubview(m_chinaLabel);
}

// A ready engine is taken at once and a failed one brings up the alert. Otherwise the screen
// listens for either result, sent by this holder only; the hint is refreshed before the delegate
// is set or the alert is shown.
void ZVEnglishWordDisplayController::addEngine()
{
    ZVSpeechEngineHolder& h = holder();
    switch (h.engineStatus()) {
    case ZVSpeechEngineHolder::kStatusReady:
        initEngineSuccess();
        break;
    case ZVSpeechEngineHolder::kStatusFailed:
        initEngineError();
        break;
    default: {
        auto& center = platform::NotificationCenter::defaultCenter();
        center.addObserver(this, ZVSpeechEngineHolder::kInitEngineSuccessNotification, [this](const platform::Notification&) {
            showEngineStatus();
            initEngineSuccess();
        }, &h);
        center.addObserver(this, ZVSpeechEngineHolder::kInitEngineErrorNotification, [this](const platform::Notification&) {
            showEngineStatus();
            initEngineError();
        }, &h);
        break;
    }
    }
}

// Makes this screen the engine's delegate so results and replay ends come here; startRecord calls
// it again after each started take.
void ZVEnglishWordDisplayController::initEngineSuccess() { holder().engine()->setDelegate(this); }

void ZVEnglishWordDisplayController::initEngineError()
{
    auto* alert = ui::AlertController::alertControllerWithTitle(QStringLiteral("提示"), QStringLiteral("初始化引擎失败！"), ui::AlertController::Style::Alert);
    alert->addAction(ui::AlertAction::action(QStringLiteral("确定"), ui::AlertAction::Style::Default));
    presentViewController(alert, true);
}

// A running replay of the take is stopped; only when there is none is the reference audio stopped.
// A take still recording is reset, not stopped, before the three areas are redrawn.
void ZVEnglishWordDisplayController::changeContent()
{
    platform::SpeechEngine* engine = holder().engine();
    if (engine->isReplaying())
        engine->stopReplay();
    else
        topPlayerVerify();
    if (engine->isRecording())
        engine->reset();
    changeTopContent();
    changeMiddleContent();
    changeBottomContent();
}

// Returns early when the index names no word or before buildTop has run. For a 375-wide view the
// text column starts at x 68, right of the horn plus 15, and is 287 wide. The Chinese text goes 23
// below the measured English height, and the scroll height ends 10 below it.
void ZVEnglishWordDisplayController::changeTopContent()
{
    const auto word = currentModel();
    if (!word || !m_topView)
        return;
    m_indexButton->setTitle(QStringLiteral("%1/%2").arg(m_index).arg(m_dataSource.size()));
    const double x = 23 + 30 + 15;
    const double width = qMax(0.0, view()->width() - x - 20);
    m_englishLabel->setText(word->enWord);
    const QSizeF en = ZVCommonMethod::sizeWithText(word->enWord, m_englishLabel->font(), {width, 1e9});
    m_englishLabel->setFrame({x, m_horeButton->y(), width, en.height()});
    m_chinaLabel->setText(word->chWord);
    const QSizeF ch = ZVCommonMethod::sizeWithText(word->chWord, m_chinaLabel->font(), {width, 1e9});
    m_chinaLabel->setFrame({x, m_englishLabel->y() + en.height() + 23, width, ch.height()});
    m_topView->setContentSize({view()->width(), m_chinaLabel->y() + ch.height() + 10});
}

void ZVEnglishWordDisplayController::changeMiddleContent()
{
    const auto word = currentModel();
    if (!word)
        return;
    hideMiddleOtherView();
    // The best score shows only when its integer value is non-zero; the left box shows the latest
    // take's score.
    m_highLabel->setText(ZVWorkFormat::integerValue(word->score) != 0 ? QStringLiteral("历史最佳成绩: %1分").arg(word->score) : QString());
    m_scoreLabel->setText(word->tempScore);
}

void ZVEnglishWordDisplayController::changeBottomContent()
{
    // On word 1 of 20, previous is disabled and grey while next stays enabled and green; on word
    // 20 it is the other way round.
    m_lastButton->setEnabled(m_index > 1);
    m_nextButton->setEnabled(m_index < m_dataSource.size());
    for (ui::Button* b : {m_lastButton.data(), m_nextButton.data()})
        b->setBackgroundColor(ZVColorFromHexString(b->isEnabled() ? QStringLiteral("#66cd0e") : QStringLiteral("#999999")));
}

void ZVEnglishWordDisplayController::hideMiddleOtherView()
{
    const auto word = currentModel();
    // The score and replay boxes show only once the word has a record id, that is, after one of
    // its takes was scored.
    const bool hidden = !word || word->recordId.isEmpty();
    m_middleLeftView->setHidden(hidden);
    m_middleRightView->setHidden(hidden);
}

void ZVEnglishWordDisplayController::hidePauseButton()
{
    m_pauseButton->setHidden(true);
    m_pauseButton->imageView()->stopAnimating();
    m_recordButton->setHidden(false);
    showEngineStatus();
}

void ZVEnglishWordDisplayController::hideRecordButton()
{
    m_pauseButton->setHidden(false);
    m_pauseButton->imageView()->startAnimating();
    m_recordButton->setHidden(true);
    // The hint under the stop button says that a take is being recorded, and for how long it may go.
    m_hintLabel->setText(QStringLiteral("最多%1s").arg(int(kWordTakeSeconds)));
}

void ZVEnglishWordDisplayController::topPlayerVerify()
{
    if (ZVAudioPlayer::audioPlayer()->isPlay())
        ZVAudioPlayer::audioPlayer()->stopPlay();
}

// A take in progress is reset rather than stopped, and the record button is brought back.
void ZVEnglishWordDisplayController::middleRecord1Verify()
{
    platform::SpeechEngine* engine = holder().engine();
    if (engine->isRecording()) {
        engine->reset();
        hidePauseButton();
    }
}

// Any take and any playing audio end first, so the reference recording never plays over them; the
// view given is where a failure is shown.
void ZVEnglishWordDisplayController::horeButtonClick()
{
    middleRecord1Verify();
    topPlayerVerify();
    if (const auto word = currentModel())
        ZVEnglishWordAudio::play(word->fileUrl, view());
}

void ZVEnglishWordDisplayController::startRecord()
{
    // When holdTap returns true it keeps this tap, with startRecord as the call to make again, and
    // nothing more happens now.
    if (m_engineWait.holdTap(holder(), this, view(), [this] { startRecord(); }))
        return;
    // A failed engine records nothing: say so rather than show a take that is not being recorded.
    if (holder().engineStatus() == ZVSpeechEngineHolder::kStatusFailed) {
        ZVHUD::showError(recordHint(ZVSpeechEngineHolder::kStatusFailed), view());
        return;
    }
    if (!ZVSoundDevice::canRecord(view()))
        return;
    topPlayerVerify();
    platform::SpeechEngine* engine = holder().engine();
    if (engine->isReplaying())
        engine->stopReplay();
    hideRecordButton();
    // A second tap during a take ends it: the record button comes back and stop lets the engine
    // answer for the take.
    if (engine->isRecording()) {
        hidePauseButton();
        engine->stop();
        return;
    }
    engine->reset();
    const auto word = currentModel();
    // With no current word the reference text is empty. The request carries the device id and the
    // word's text after any colon.
    const QJsonObject request = speechRequest(platform::SpeechEngine::deviceId(), referenceText(word ? word->enWord : QString()));
    m_lastRecordId = engine->startRecord(ZVFileLocalPath::getVoicePath(), true, kWordTakeSeconds,
                                         QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)));
    // A non-empty id means the take began: it is bound to the word shown now, and the delegate is
    // claimed again so its answer arrives here. An empty id gets the engine reset.
    if (!m_lastRecordId.isEmpty()) {
        takeStarted(m_lastRecordId);
        initEngineSuccess();
    } else {
        engine->reset();
    }
}

void ZVEnglishWordDisplayController::takeStarted(const QString& recordId)
{
    // A repeated record id replaces the earlier entry; with no current word nothing is stored, and
    // that take's answer is later ignored.
    if (const auto word = currentModel())
        m_takes.insert(recordId, word);
}

void ZVEnglishWordDisplayController::stopRecord()
{
    hidePauseButton();
    hideMiddleOtherView();
    // stop, unlike reset, ends the take so the engine can still send its result.
    holder().engine()->stop();
}

void ZVEnglishWordDisplayController::playRecord()
{
    // A second tap while the take plays only stops it.
    middleRecord1Verify();
    ZVAudioPlayer* player = ZVAudioPlayer::audioPlayer();
    if (player->isPlay()) {
        player->stopPlay();
        return;
    }
    const auto word = currentModel();
    // The record id names a file: anything but a plain name could reach outside the voice folder.
    if (!word || !isSafeRecordId(word->recordId))
        return;
    m_playButton->setSelected(true);
    // The player's completion may run after the screen is gone; the QPointer is null then, so no
    // deleted button is touched.
    QPointer<ui::Button> button = m_playButton;
    // A take plays from the voice folder as <record id>.wav, e.g. abc123 as <voice
    // path>/abc123.wav.
    player->startPlay(ZVFileLocalPath::getVoicePath() + QLatin1Char('/') + word->recordId + QStringLiteral(".wav"), {}, [button] {
        if (button)
            button->setSelected(false);
    });
}

void ZVEnglishWordDisplayController::lastButtonClick()
{
    topPlayerVerify();
    middleRecord1Verify();
    // The index stays within 1 and the list size, so extra taps at either end only redraw the same
    // word.
    if (m_index > 1)
        --m_index;
    changeContent();
}

void ZVEnglishWordDisplayController::nextButtonClick()
{
    topPlayerVerify();
    middleRecord1Verify();
    if (m_index < m_dataSource.size())
        ++m_index;
    changeContent();
}

void ZVEnglishWordDisplayController::resultReceived(platform::SpeechEngine*, const QString& recordId, const QString& json)
{
    // The answer belongs to the word its take was made for, which may no longer be showing.
    const auto word = m_takes.take(recordId);
    if (!word)
        return;
    // The answer must hold a number at result.overall and repeat the same record id; a score of
    // 86.6 is stored as "87".
    const QJsonObject answer = ZVCommonMethod::dictionaryWithString(json).toObject();
    const QJsonValue overall = answer.value(QStringLiteral("result")).toObject().value(QStringLiteral("overall"));
    // A take without a score, or with a record id that cannot name a file, keeps the word as it was.
    if (!overall.isDouble() || !isSafeRecordId(recordId) || answer.value(QStringLiteral("recordId")).toString() != recordId)
        return;
    // A take without a voice in it has nothing to score: it is not a result of the word.
    if (platform::SpeechEngine::heardNoVoice(answer)) {
        ZVHUD::showError(QStringLiteral("没有听到声音，请再读一遍"), view());
        return;
    }
    word->tempScore = QString::number(qRound(overall.toDouble()));
    // The word now points to this take's file, so replay plays it.
    word->recordId = recordId;
    giveScore(word);
}

void ZVEnglishWordDisplayController::replayFinished(platform::SpeechEngine*, platform::SpeechStopType)
{
    if (m_playButton)
        m_playButton->setSelected(false);
}

void ZVEnglishWordDisplayController::giveScore(const std::shared_ptr<ZVEnglishLearnWord>& word)
{
    if (!word)
        return;
    // Scores compare as integers: a best of "80" becomes "87" after a take of 87, while a best of
    // "90" stays. Only the shown word's middle area is redrawn.
    if (ZVWorkFormat::integerValue(word->score) < ZVWorkFormat::integerValue(word->tempScore))
        word->score = word->tempScore;
    if (word == currentModel())
        changeMiddleContent();
    // The take's own score and word, fixed now: the network-status service may call back again
    // later, and each call uploads this take once at most.
    const QString takeScore = word->tempScore;
    // The flag is shared by every call of the closure, so a later status callback after one upload
    // sends nothing more.
    auto uploaded = std::make_shared<bool>(false);
    ZVBaseHTTPTool::getNetworkStatus([word, takeScore, uploaded](int status) {
        // Status 0 sends nothing, but a later call with another status can still upload.
        if (status == 0 || *uploaded)
            return;
        *uploaded = true;
        const QJsonObject user = ZVCommonMethod::getParamDictionary();
        ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
        param.addDictionary({{QStringLiteral("userId"), user.value(QStringLiteral("userId"))},
                             {QStringLiteral("token"), user.value(QStringLiteral("token"))},
                             {QStringLiteral("score"), takeScore},
                             {QStringLiteral("eId"), word->enId}});
        ZVBaseHTTPTool::baseRequestURL(
            QStringLiteral("appCenter/addUserSpokenEnglishScore"), param,
            [word](std::shared_ptr<ZVBaseHTTPResult> result) {
                // Only a state of "1" writes to the local store, and what it writes is the best
                // score at that moment, not the uploaded take score; a failed request changes
                // nothing.
                if (result && result->state == u"1")
                    ZVEnglishWordDBTool::updateScore(word->score, word->enId, word->ekCode);
            },
            [](const ZVError&) {});
    });
}
