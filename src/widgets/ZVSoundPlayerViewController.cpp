/*
 * Runs the audio preview page. viewDidLoad lays out the button, the wave picture and the time
 * label. It then either opens a local file through a lazily made audio player, or prepares a movie
 * player for a remote URL and listens for its playback and load changes. The label shows the
 * seconds left, taken from the player's whole duration and lowered by a repeating timer. The
 * button, the player callbacks and cancel pause or resume that timer and reset the count, while
 * m_local picks which player each method uses.
 */
#include "ZVSoundPlayerViewController.h"

#include "AudioPlayer.h"
#include "BarButtonItem.h"
#include "Button.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "MoviePlayer.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "Scheduler.h"
#include "ZVCommonFunctions.h"
#include "ZVSoundDevice.h"

#include <cmath>

ZVSoundPlayerViewController::ZVSoundPlayerViewController() = default;

// viewDidLoad registers this object with the default center for load-state changes, so it must be
// removed before the object goes.
ZVSoundPlayerViewController::~ZVSoundPlayerViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void ZVSoundPlayerViewController::setUrl(const QString& url)
{
    m_url = url;
    // Any string beginning with http counts as remote, https included; anything else counts as
    // local, an empty string included.
    m_local = !url.startsWith(QStringLiteral("http"));
}

platform::AudioPlayer* ZVSoundPlayerViewController::audioPlayer()
{
    if (!m_audioPlayer && !m_audioPlayerTried) {
        // A file that does not open gives no player; asking again would not open it either.
        m_audioPlayerTried = true;
        auto player = std::make_unique<platform::AudioPlayer>(m_url);
        if (player->prepareToPlay()) {
            connect(player.get(), &platform::AudioPlayer::finished, this,
                    [this](bool ok) { audioPlayerDidFinishPlaying(ok); });
            m_audioPlayer = std::move(player);
        }
    }
    return m_audioPlayer.get();
}

platform::MoviePlayer* ZVSoundPlayerViewController::moviePlayer()
{
    if (!m_moviePlayer) {
        m_moviePlayer = platform::MoviePlayer::create(m_url, this);
        // Autoplay is off, so remote sound starts only when the user presses the button.
        m_moviePlayer->setShouldAutoplay(false);
    }
    return m_moviePlayer;
}

platform::Timer* ZVSoundPlayerViewController::timer()
{
    if (!m_timer) {
        m_timer = new platform::Timer(1.0, true, [this] { timerRun(); }, this);
        m_timer->pause();
    }
    return m_timer;
}

qint64 ZVSoundPlayerViewController::wholeDuration() const
{
    // Durations round up to whole seconds, so 12.3 s shows as 00:00:13. With no player yet the
    // result is 0.
    if (m_local)
        return m_audioPlayer ? qint64(std::ceil(m_audioPlayer->duration())) : 0;
    return m_moviePlayer ? qint64(std::ceil(m_moviePlayer->duration())) : 0;
}

void ZVSoundPlayerViewController::viewDidLoad()
{
    ui::View* v = view();
    const double w = v->bounds().width();
    const double h = v->bounds().height();
    v->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#ffb57f")));
    setTitle(QStringLiteral("试听"));
    navigationItem()->setLeftBarButtonItem(
        new ui::BarButtonItem(QStringLiteral("取消"), ui::BarButtonItem::Style::Plain, [this] { leftClick(); }));

    // A 170-point square centred in the view. The wave and the time label are placed from its
    // frame, 8% of the view height below and above it.
    m_playButton = new ui::Button({(w - 170) / 2, (h - 170) / 2, 170, 170}, ui::Button::Type::Custom);
    m_playButton->setImage(ui::Image::named(QStringLiteral("audio_vc_play")));
    m_playButton->setImage(ui::Image::named(QStringLiteral("audio_vc_pause")), ui::ControlState::Selected);
    m_playButton->addTarget([this] { buttonClick(); }, ui::ControlEvent::TouchUpInside, this);
    v->addSubview(m_playButton);

    // The height is the width × 168/750, for example 84 points in a view 375 points wide.
    auto* wave = new ui::ImageView({0, m_playButton->frame().maxY() + 0.08 * h, w, w * 168 / 750});
    wave->setImage(ui::Image::named(QStringLiteral("audio_vc_animal_effect")));
    v->addSubview(wave);

    m_timeLabel = new ui::Label({0, m_playButton->frame().y() - 0.08 * h - 50, w, 50});
    m_timeLabel->setFont(ui::Font::systemFont(40));
    m_timeLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#ffede1")));
    m_timeLabel->setTextAlignment(ui::TextAlignment::Center);
    m_timeLabel->setText(QStringLiteral("00:00:00"));
    v->addSubview(m_timeLabel);

    if (m_local) {
        audioPlayer();
        setTime(wholeDuration());
        return;
    }
    platform::MoviePlayer* player = moviePlayer();
    player->prepareToPlay();
    // For a remote URL the button stays off until loadStateDidChangeCallback sees the player
    // playing or stopped.
    m_playButton->setEnabled(false);
    setTime(wholeDuration());
    connect(player, &platform::MoviePlayer::playbackStateDidChange, this, [this] { mediaPlayerPlaybackStateChange(); });
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::MoviePlayer::LoadStateDidChangeNotification,
        [this](const platform::Notification&) { loadStateDidChangeCallback(); });
}

void ZVSoundPlayerViewController::setTime(qint64 time)
{
    m_time = time;
    // Each unit is formatted with two digits, so 3725 shows as 01:02:05. Before viewDidLoad there
    // is no label, and only m_time is kept.
    if (m_timeLabel)
        m_timeLabel->setText(QString::asprintf("%02lld:%02lld:%02lld", time / 3600, time % 3600 / 60, time % 60));
}

void ZVSoundPlayerViewController::timerRun()
{
    setTime(m_time - 1);
    if (m_time < 1)
        timer()->pause();
}

void ZVSoundPlayerViewController::buttonClick()
{
    // An unselected button means idle, so this press starts playback. For the remote player the
    // timer is not resumed here; mediaPlayerPlaybackStateChange resumes it once the player reports
    // Playing.
    if (!m_playButton->isSelected()) {
        // Without a sound device the page says so and stays ready, rather than count down a
        // sound nobody hears.
        if (!ZVSoundDevice::canPlay(view()))
            return;
        m_playButton->setSelected(true);
        if (m_local) {
            if (platform::AudioPlayer* player = audioPlayer()) {
                player->play();
                timer()->resume();
            }
        } else {
            moviePlayer()->play();
        }
        return;
    }
    m_playButton->setSelected(false);
    timer()->pause();
    // Stopping resets the label: a local file goes back to its full length, a remote one to 0.
    if (m_local) {
        if (m_audioPlayer)
            m_audioPlayer->stop();
        setTime(wholeDuration());
    } else {
        if (m_moviePlayer)
            m_moviePlayer->stop();
        setTime(0);
    }
}

void ZVSoundPlayerViewController::mediaPlayerPlaybackStateChange()
{
    // A player that is gone counts as Stopped. Playing restarts the count from the full length,
    // Paused deselects the button and shows the full length, and any other state is ignored.
    switch (m_moviePlayer ? m_moviePlayer->playbackState() : platform::MoviePlayer::Stopped) {
    case platform::MoviePlayer::Stopped:
        m_playButton->setSelected(false);
        timer()->pause();
        setTime(0);
        break;
    case platform::MoviePlayer::Playing:
        setTime(wholeDuration());
        timer()->resume();
        break;
    case platform::MoviePlayer::Paused:
        m_playButton->setSelected(false);
        timer()->pause();
        setTime(wholeDuration());
        break;
    default:
        break;
    }
}

void ZVSoundPlayerViewController::loadStateDidChangeCallback()
{
    if (!m_moviePlayer)
        return;
    // Enables the button once the player is playing or stopped. When stopped it also shows the
    // full length, which wholeDuration reads from the player.
    if (m_moviePlayer->playbackState() == platform::MoviePlayer::Playing) {
        m_playButton->setEnabled(true);
    } else if (m_moviePlayer->playbackState() == platform::MoviePlayer::Stopped) {
        m_playButton->setEnabled(true);
        setTime(wholeDuration());
    }
}

void ZVSoundPlayerViewController::audioPlayerDidFinishPlaying(bool successfully)
{
    // An unsuccessful finish also stops the player. Either way the page goes back to its ready
    // state with the full length shown.
    if (!successfully && m_audioPlayer)
        m_audioPlayer->stop();
    m_playButton->setSelected(false);
    timer()->pause();
    setTime(wholeDuration());
}

void ZVSoundPlayerViewController::leftClick()
{
    if (m_local) {
        if (m_audioPlayer && m_audioPlayer->isPlaying())
            m_audioPlayer->stop();
    } else if (m_moviePlayer && m_moviePlayer->playbackState() == platform::MoviePlayer::Playing) {
        m_moviePlayer->stop();
    }
    if (m_timer)
        m_timer->pause();
    // Dismisses the navigation stack when the page sits in one, as callers present it, and
    // otherwise dismisses this controller itself.
    ui::ViewController* presented = navigationController() ? static_cast<ui::ViewController*>(navigationController()) : this;
    presented->dismissViewControllerAnimated(true);
}
