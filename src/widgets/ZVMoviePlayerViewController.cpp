#include "ZVMoviePlayerViewController.h"

#include "AudioSession.h"
#include "Color.h"
#include "Dispatch.h"
#include "MediaDecoder.h"
#include "MoviePlayer.h"
#include "NotificationCenter.h"
#include "Sandbox.h"
#include "Scheduler.h"
#include "ZVHUD.h"
#include "ZVSoundDevice.h"

#include <QDir>
#include <QUrl>
#include <algorithm>

ZVMoviePlayerViewController::ZVMoviePlayerViewController() = default;

ZVMoviePlayerViewController::~ZVMoviePlayerViewController()
{
    if (m_retryTask)
        platform::Scheduler::shared().cancel(m_retryTask);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    dropPlayer();
}

bool ZVMoviePlayerViewController::isLocal() const
{
    // The app's own data folder stands where the phone's per-app container would be.
    return m_url.contains(QDir::cleanPath(platform::Sandbox::home()));
}

platform::MoviePlayer* ZVMoviePlayerViewController::moviePlayer()
{
    if (!m_moviePlayer && !m_closing) {
        m_moviePlayer = platform::MoviePlayer::create(m_url, this);
        m_moviePlayer->setFullscreen(true);
        view()->addSubview(m_moviePlayer->view());
        placePicture();
        observe();
    }
    return m_moviePlayer;
}

void ZVMoviePlayerViewController::placePicture()
{
    const ui::Rect b = view()->bounds();
    m_moviePlayer->view()->setFrame({0, 64, b.width(), std::max(0.0, b.height() - 64)});
}

// The picture follows the screen's size, under the bar.
void ZVMoviePlayerViewController::viewDidLayoutSubviews()
{
    if (m_moviePlayer)
        placePicture();
}

void ZVMoviePlayerViewController::observe()
{
    platform::MoviePlayer* player = m_moviePlayer;
    connect(player, &platform::MoviePlayer::playbackStateDidChange, this, [this](platform::MoviePlayer::PlaybackState state) {
        if (m_navBar && (state == platform::MoviePlayer::Stopped || state == platform::MoviePlayer::Playing ||
                         state == platform::MoviePlayer::Paused))
            m_navBar->setHidden(false);
    });
    connect(player, &platform::MoviePlayer::playbackDidFinish, this, [this] { m_isPlayed = true; });
    connect(player, &platform::MoviePlayer::hasAudioDidChange, this, [this](bool sound) {
        if (sound)
            tellIfSilent();
    });
    if (player->hasAudio())
        tellIfSilent();
    // Without a device the player may never say that the video has sound (its sound track is
    // not even opened): the file itself says so, read aside, remote ones as they arrive.
    if (!m_toldSilent && !m_askedFile && !platform::AudioSession::sharedInstance().canPlaySound()) {
        m_askedFile = true;
        const QUrl url(m_url);
        const QString source = url.isLocalFile() ? url.toLocalFile() : m_url;
        QPointer<ZVMoviePlayerViewController> self(this);
        platform::dispatch::global([self, source] {
            if (!platform::MediaDecoder::hasSound(source))
                return;
            platform::dispatch::main([self] {
                if (self && !self->m_closing)
                    self->tellIfSilent();
            });
        });
    }
}

// The video has sound and the picture plays without a sound device; that its sound cannot be
// heard is said once, however often a player is made again.
// On the window, over the page and its video surface. Known before the page is on screen, it
// waits until it is: a toast laid on the window then would lie under the page as it comes.
void ZVMoviePlayerViewController::tellIfSilent()
{
    if (m_toldSilent || platform::AudioSession::sharedInstance().canPlaySound())
        return;
    if (!isAppeared()) {
        m_silentUntold = true;
        return;
    }
    m_toldSilent = true;
    m_silentUntold = false;
    ZVHUD::showError(ZVSoundDevice::noVideoSoundText(), view());
}

void ZVMoviePlayerViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    if (m_silentUntold)
        tellIfSilent();
}

void ZVMoviePlayerViewController::viewDidLoad()
{
    ui::View* v = view();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    v->setBackgroundColor(ui::colors::black());

    m_navBar = new ZVAlphaNavigationBar({0, 0, v->bounds().width(), 64});
    m_navBar->setText(QStringLiteral("视频播放"));
    m_navBar->setDelegate(this);
    v->addSubview(m_navBar);

    if (isLocal()) {
        moviePlayer()->play();
    } else {
        platform::MoviePlayer* player = moviePlayer();
        player->prepareToPlay();
        player->play();
        m_retryTask = platform::Scheduler::shared().after(kRetryDelay, [this] {
            m_retryTask = 0;
            retryIfNotShowing();
        });
    }
    v->bringSubviewToFront(m_navBar);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::MoviePlayer::DidExitFullscreenNotification,
        [this](const platform::Notification&) { dismissViewControllerAnimated(true); });
}

void ZVMoviePlayerViewController::retryIfNotShowing()
{
    if (!m_moviePlayer || m_moviePlayer->readyForDisplay() || m_isPlayed)
        return;
    dropPlayer();
    moviePlayer()->play();
}

void ZVMoviePlayerViewController::dropPlayer()
{
    if (!m_moviePlayer)
        return;
    platform::MoviePlayer* player = m_moviePlayer;
    m_moviePlayer = nullptr;
    disconnect(player, nullptr, this, nullptr);
    player->stop();
    if (ui::View* picture = player->view())
        picture->removeFromSuperview();
    player->deleteLater();
}

void ZVMoviePlayerViewController::viewWillDisappear(bool)
{
    // Leaving stops the sound at once and lets nothing make a player again.
    m_closing = true;
    if (m_retryTask)
        platform::Scheduler::shared().cancel(m_retryTask);
    m_retryTask = 0;
    dropPlayer();
}

void ZVMoviePlayerViewController::navigationBarBack(ZVAlphaNavigationBar*) { dismissViewControllerAnimated(true); }
