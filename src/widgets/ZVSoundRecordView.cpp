/*
 * Runs a record panel at the bottom of a dimmed full-screen view. The first tap on the record
 * button starts a take into a temporary .caf file. The second tap stops it and brings the player
 * button forward, switching to sound type 2, where replay counts down from the take's length. Type
 * 1 instead counts up to kMaxSeconds while recording, and one shared repeating timer drives both
 * counts. "重录" goes back to type 1, while "上传" converts the file to MP3, stamps its length on the
 * model and passes it to the delegate before the view removes itself. A tap on the handle or
 * outside the panel slides the panel away.
 */
#include "ZVSoundRecordView.h"

#include "AudioPlayer.h"
#include "AudioRecorder.h"
#include "AudioSession.h"
#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "GestureRecognizer.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "Scheduler.h"
#include "Screen.h"
#include "ZVCommonFunctions.h"
#include "ZVFileLocalPath.h"
#include "ZVHUD.h"
#include "ZVSoundDevice.h"

#include <QPointer>
#include <cmath>

namespace {

constexpr double kRecordSide = 107;
constexpr double kBottomHeight = 41;
// The panel records CD-quality stereo; tests that only need the clock may take a smaller format.
platform::AudioFormat g_soundRecordFormat{44100, 2, 16};

ui::Button* soundRecordImageButton(const QString& image, int tag)
{
    auto* button = new ui::Button(ui::Button::Type::Custom);
    button->setImage(ui::Image::named(image));
    button->setAdjustsImageWhenHighlighted(false);
    button->setTag(tag);
    return button;
}

} // namespace

ZVSoundRecordView::ZVSoundRecordView() : ZVSoundRecordView(ui::Screen::mainScreen().bounds()) {}

ZVSoundRecordView::ZVSoundRecordView(const ui::Rect& frame, QWidget* parent) : ui::View(frame, parent)
{
    build();
    setAudioSession();
}

// Stops any take or replay still running and invalidates the timer before the view goes.
ZVSoundRecordView::~ZVSoundRecordView()
{
    if (m_audioRecorder && m_audioRecorder->isRecording())
        m_audioRecorder->stop();
    if (m_audioPlayer && m_audioPlayer->isPlaying())
        m_audioPlayer->stop();
    if (m_timer)
        m_timer->invalidate();
}

void ZVSoundRecordView::build()
{
    const double w = ui::Screen::mainScreen().bounds().width();
    // Dark grey at 24% alpha, so the screen behind stays visible through the dim.
    setBackgroundColor(QColor(24, 24, 24, int(std::lround(0.24 * 255))));
    addGestureRecognizer(new ui::TapGestureRecognizer(
        [this](ui::GestureRecognizer* g) { selfClick(static_cast<ui::TapGestureRecognizer*>(g)); }));

    // The panel starts at the top; layoutSubviews pins it to the bottom edge on each layout.
    m_backView = new ui::View({0, 0, w, kPanelHeight});
    m_backView->setBackgroundColor(QColor(244, 244, 244));
    addSubview(m_backView);

    m_topButton = new ui::Button({(w - 26) / 2, 10, 26, 10}, ui::Button::Type::Custom);
    // The handle's picture is drawn at the handle's own size.
    m_topButton->setBackgroundImage(ui::Image::named(QStringLiteral("audio_record_topImage")));
    m_topButton->setTag(kTopTag);
    m_topButton->addTarget([this] { topClick(); }, ui::ControlEvent::TouchUpInside, this);
    m_backView->addSubview(m_topButton);

    m_tipButton = new ui::Button({(w - 200) / 2, 40, 200, 30}, ui::Button::Type::Custom);
    m_tipButton->setTitle(QStringLiteral("点击录音"));
    m_tipButton->setTitleColor(QColor(24, 24, 24));
    m_tipButton->setTag(kTipTag);
    m_backView->addSubview(m_tipButton);

    // The record and player buttons share this centred square, and their z-order decides which one
    // the user sees and taps.
    const ui::Rect centre((w - kRecordSide) / 2, (kPanelHeight - kRecordSide) / 2, kRecordSide, kRecordSide);
    m_recordButton = soundRecordImageButton(QStringLiteral("audio_record_start"), kRecordTag);
    m_recordButton->setFrame(centre);
    m_recordButton->addTarget([this] { button1Click(); }, ui::ControlEvent::TouchUpInside, this);
    m_playerButton = soundRecordImageButton(QStringLiteral("audio_record_complete"), kPlayerTag);
    m_playerButton->setFrame(centre);
    m_playerButton->addTarget([this] { button2Click(); }, ui::ControlEvent::TouchUpInside, this);
    // The player button is added first, so the record button sits on top. button1Click sends the
    // record button to the back and resetClick raises it again.
    m_backView->addSubview(m_playerButton);
    m_backView->addSubview(m_recordButton);

    m_timeLabel = new ui::Label({(w - 200) / 2, centre.maxY(), 200, 40});
    m_timeLabel->setText(timeText(0));
    m_timeLabel->setFont(ui::Font::systemFont(18));
    m_timeLabel->setTextAlignment(ui::TextAlignment::Center);
    m_timeLabel->setTag(kTimeTag);
    m_backView->addSubview(m_timeLabel);

    m_bottomView = new ui::View({0, kPanelHeight - kBottomHeight, w, kBottomHeight});
    m_bottomView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#d7d8d9")));
    m_bottomView->setTag(kBottomTag);
    m_backView->addSubview(m_bottomView);
    // Two halves with a 1-point gap on the grey bottom view read as a divider. At w = 375 each
    // half is 187 wide and the second starts at x = 188.
    const double half = (w - 1) / 2;
    const auto barButton = [this](const QString& title, const QColor& color, const ui::Rect& r) {
        auto* button = new ui::Button(r, ui::Button::Type::Custom);
        button->setBackgroundColor(ui::colors::white());
        button->setTitle(title);
        button->setTitleColor(color);
        m_bottomView->addSubview(button);
        return button;
    };
    m_resetButton = barButton(QStringLiteral("重录"), ZVColorFromHexString(QStringLiteral("#ee0909")), {0, 0, half, 40});
    m_resetButton->addTarget([this] { resetClick(); }, ui::ControlEvent::TouchUpInside, this);
    m_uploadButton = barButton(QStringLiteral("上传"), QColor(0, 0, 255), {half + 1, 0, half, 40});
    m_uploadButton->addTarget([this] { uploadClick(); }, ui::ControlEvent::TouchUpInside, this);

    // Type 1 is recording, so the 重录/上传 bar stays hidden until a take exists.
    setSoundType(1);
}

void ZVSoundRecordView::setAudioSession()
{
    platform::AudioSession& session = platform::AudioSession::sharedInstance();
    // The session is set for both playing and recording, since the same panel records a take and
    // replays it.
    session.setCategory(platform::AudioSession::PlayAndRecord);
    session.setActive(true);
    session.overrideOutputAudioPort(true);
}

void ZVSoundRecordView::layoutSubviews()
{
    // Pinned to the bottom edge, until the closing slide moves it out.
    if (!m_closing)
        m_backView->setFrame({0, bounds().height() - kPanelHeight, bounds().width(), kPanelHeight});
}

QString ZVSoundRecordView::timeText(qint64 seconds)
{
    return QString::asprintf("%02lld:%02lld:%02lld", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

void ZVSoundRecordView::setSoundType(unsigned type)
{
    m_soundType = type;
    // The bottom bar shows only in type 2; every other type hides it.
    m_bottomView->setHidden(type != 2);
}

void ZVSoundRecordView::setSeconds(qint64 seconds)
{
    m_seconds = seconds;
    m_timeLabel->setText(timeText(seconds));
}

QString ZVSoundRecordView::audioURL()
{
    // The name is made once per view and then kept, so the recorder, the player and the MP3
    // conversion all use the same path.
    if (m_audioURL.isEmpty())
        m_audioURL = ZVFileLocalPath::getTempPath() + QLatin1Char('/') + ZVFileLocalPath::fileNameWithTodayAndNow() + QStringLiteral(".caf");
    return m_audioURL;
}

void ZVSoundRecordView::setRecordFormatForTesting(const platform::AudioFormat& format)
{
    // Affects every recorder made after this call, and the sample rate given to the MP3
    // conversion.
    g_soundRecordFormat = format;
}

platform::AudioRecorder* ZVSoundRecordView::audioRecorder()
{
    if (!m_audioRecorder) {
        auto recorder = std::make_unique<platform::AudioRecorder>(audioURL(), g_soundRecordFormat);
        recorder->setMeteringEnabled(true);
        // A recorder that fails to prepare is thrown away and nullptr is returned, so the next
        // call tries again with a fresh one.
        if (!recorder->prepareToRecord())
            return nullptr;
        m_audioRecorder = std::move(recorder);
    }
    return m_audioRecorder.get();
}

platform::AudioPlayer* ZVSoundRecordView::audioPlayer()
{
    if (!m_audioPlayer) {
        auto player = std::make_unique<platform::AudioPlayer>(audioURL());
        if (!player->prepareToPlay())
            return nullptr;
        // When a replay ends the timer stops. If the button still shows pause, button2Click resets
        // it and puts the label back to the take's length.
        connect(player.get(), &platform::AudioPlayer::finished, this, [this] {
            timer()->pause();
            if (m_playerButton->isSelected())
                button2Click();
        });
        m_audioPlayer = std::move(player);
    }
    return m_audioPlayer.get();
}

void ZVSoundRecordView::dropPlayer()
{
    // The next replay reads the latest take, whose length the upload reports.
    if (m_audioPlayer) {
        // Disconnected before stop, so any finished signal the stop raises cannot run the handler
        // above on a player being discarded.
        m_audioPlayer->disconnect(this);
        m_audioPlayer->stop();
        m_audioPlayer.reset();
    }
}

platform::Timer* ZVSoundRecordView::timer()
{
    if (!m_timer) {
        m_timer = new platform::Timer(1.0, true, [this] { timerRun(); }, this);
        m_timer->pause();
    }
    return m_timer;
}

void ZVSoundRecordView::timerRun()
{
    // In type 1 the count goes up to kMaxSeconds and then stops the recorder itself. In type 2 the
    // replay counts down to 0. Any other type leaves the timer ticking with no effect.
    if (m_soundType == 1) {
        if (m_seconds < kMaxSeconds) {
            setSeconds(m_seconds + 1);
        } else {
            if (m_audioRecorder)
                m_audioRecorder->stop();
            timer()->pause();
        }
    } else if (m_soundType == 2) {
        if (m_seconds != 0) {
            setSeconds(m_seconds - 1);
        } else {
            if (m_audioRecorder && m_audioRecorder->isRecording())
                m_audioRecorder->stop();
            timer()->pause();
        }
    }
}

void ZVSoundRecordView::startRecord()
{
    dropPlayer();
    // Without a microphone no take starts: the panel says so and stays ready to record.
    if (!ZVSoundDevice::canRecord(this)) {
        m_tipButton->setHidden(false);
        m_recordButton->setSelected(false);
        m_recordButton->setImage(ui::Image::named(QStringLiteral("audio_record_start")));
        return;
    }
    platform::AudioRecorder* recorder = audioRecorder();
    // The clock starts only once record() reports that a take has begun.
    if (recorder && !recorder->isRecording() && recorder->record())
        timer()->resume();
}

void ZVSoundRecordView::stopRecord()
{
    if (m_audioRecorder)
        m_audioRecorder->stop();
    timer()->pause();
}

void ZVSoundRecordView::startPlay()
{
    // Without a sound device the replay ends before it starts: back to the recorded state.
    if (!ZVSoundDevice::canPlay(this)) {
        m_playerButton->setSelected(false);
        m_playerButton->setImage(ui::Image::named(QStringLiteral("audio_record_complete")));
        return;
    }
    platform::AudioPlayer* player = audioPlayer();
    // If the player is already playing, neither playback nor the timer is restarted.
    if (player && !player->isPlaying()) {
        player->play();
        timer()->resume();
    }
}

void ZVSoundRecordView::stopPlay()
{
    if (m_audioPlayer && m_audioPlayer->isPlaying()) {
        m_audioPlayer->stop();
        timer()->pause();
        m_playerButton->setSelected(false);
    }
}

void ZVSoundRecordView::button1Click()
{
    // The first tap starts a take. The second tap ends it, switches to replay mode and saves the
    // take's length, which replay counts down from and returns to.
    if (!m_recordButton->isSelected()) {
        m_tipButton->setHidden(true);
        m_recordButton->setSelected(true);
        m_recordButton->setImage(ui::Image::named(QStringLiteral("audio_record_prepare")));
        startRecord();
    } else {
        m_backView->sendSubviewToBack(m_recordButton);
        setSoundType(2);
        m_recordButton->setSelected(false);
        m_recordButton->setImage(ui::Image::named(QStringLiteral("audio_record_start")));
        stopRecord();
        // For example, stopping at 00:00:12 sets this to 12; a replay then counts 12 down to 0,
        // and stopping the replay shows 12 again.
        m_recordSeconds = m_seconds;
    }
}

void ZVSoundRecordView::button2Click()
{
    if (!m_playerButton->isSelected()) {
        m_playerButton->setSelected(true);
        m_playerButton->setImage(ui::Image::named(QStringLiteral("audio_record_pause")));
        startPlay();
    } else {
        m_playerButton->setSelected(false);
        m_playerButton->setImage(ui::Image::named(QStringLiteral("audio_record_complete")));
        stopPlay();
        setSeconds(m_recordSeconds);
    }
}

void ZVSoundRecordView::resetClick()
{
    m_tipButton->setHidden(false);
    // Stops whatever is running. The take file stays, and the next take uses the same recorder and
    // path.
    if (m_audioRecorder && m_audioRecorder->isRecording()) {
        m_audioRecorder->stop();
        m_recordButton->setSelected(false);
        m_recordButton->setImage(ui::Image::named(QStringLiteral("audio_record_start")));
    }
    if (m_audioPlayer && m_audioPlayer->isPlaying()) {
        m_audioPlayer->stop();
        m_playerButton->setSelected(false);
        m_playerButton->setImage(ui::Image::named(QStringLiteral("audio_record_complete")));
    }
    // Puts the record button back above the player, as in the first layout.
    m_backView->insertSubviewAbove(m_recordButton, m_playerButton);
    setSoundType(1);
    setSeconds(0);
    timer()->pause();
}

void ZVSoundRecordView::uploadClick()
{
    if (m_audioPlayer && m_audioPlayer->isPlaying())
        m_audioPlayer->stop();
    ZVHUD::showMessage(QStringLiteral("音频正在转码..."), m_backView);
    // The conversion finishes later; the weak pointer lets a view removed in the meantime ignore
    // the result.
    QPointer<ZVSoundRecordView> self(this);
    ZVFileLocalPath::writeAudioToMP3WithOriginPath(
        audioURL(),
        [self](std::shared_ptr<ZVFileModel> model) {
            if (self)
                self->converted(std::move(model));
        },
        [self](const ZVError&) {
            if (self)
                ZVHUD::hideHUDForView(self->m_backView);
        },
        g_soundRecordFormat.sampleRate);
}

void ZVSoundRecordView::converted(std::shared_ptr<ZVFileModel> model)
{
    ZVHUD::hideHUDForView(m_backView);
    platform::AudioPlayer* player = audioPlayer();
    // The length is the player's duration of the file, or the recorder's current time when no
    // player opens, or else 0. It is rounded up, so 12.2 s gives "13".
    const double length = player ? player->duration() : (m_audioRecorder ? m_audioRecorder->currentTime() : 0);
    model->totaltime = QString::asprintf("%.0f", std::ceil(length));
    if (m_delegate)
        m_delegate->completeWithInfo(this, model);
    // The view removes itself only after the delegate has the model.
    removeFromSuperview();
}

void ZVSoundRecordView::topClick()
{
    // A second tap during the slide is ignored, and m_closing also keeps layoutSubviews from
    // pulling the panel back up.
    if (m_closing)
        return;
    m_closing = true;
    const double screenHeight = ui::Screen::mainScreen().bounds().height();
    QColor clear = backgroundColor();
    clear.setAlpha(0);
    // Over 0.25 s the dim fades to clear and the panel slides below the screen. When the slide
    // ends the view removes itself, unless it is already gone.
    ui::View::animate(
        0.25,
        [this, clear, screenHeight] {
            setBackgroundColor(clear);
            ui::Rect r = m_backView->frame();
            m_backView->setFrame({r.x(), screenHeight, r.width(), r.height()});
        },
        [self = QPointer<ZVSoundRecordView>(this)](bool) {
            if (self)
                self->removeFromSuperview();
        });
}

void ZVSoundRecordView::selfClick(ui::TapGestureRecognizer* tap)
{
    // Only taps outside the panel's frame close it; taps on the panel do nothing here.
    if (!m_backView->frame().contains(tap->locationInView(this)))
        topClick();
}
