#include "ZVAudioPlayController.h"

#include "Button.h"
#include "Label.h"
#include "MoviePlayer.h"
#include "ProgressView.h"
#include "Scheduler.h"
#include "ZVSoundDevice.h"

namespace {

QString audioPlayClock(qint64 seconds)
{
    return QString::asprintf("%d:%02d", int(seconds / 60), int(seconds % 60));
}

} // namespace

ZVAudioPlayController::ZVAudioPlayController(const QString& url, QObject* parent) : QObject(parent), m_url(url) {}

ZVAudioPlayController::~ZVAudioPlayController()
{
    stop();
    if (m_timerStart)
        platform::Scheduler::shared().cancel(m_timerStart);
    if (m_ownView && !m_ownView->parentWidget())
        delete m_ownView.data();
}

ZVAuidoPlayView* ZVAudioPlayController::view()
{
    if (!m_view) {
        if (!m_ownView) {
            m_ownView = new ZVAuidoPlayView();
            m_ownView->setDelegate(this);
        }
        m_view = m_ownView;
    }
    return m_view;
}

void ZVAudioPlayController::setView(ZVAuidoPlayView* view)
{
    m_view = view;
    // No play to attach to (none began, or the last could not start): the strip stays idle.
    if (!view || !m_player)
        return;
    view->playButton()->setSelected(true);
    if (isPlaying())
        showTimes();
}

bool ZVAudioPlayController::isPlaying() const
{
    return m_player && m_player->playbackState() == platform::MoviePlayer::Playing;
}

bool ZVAudioPlayController::isPlayingWithIndex(qint64 index) const
{
    const auto it = m_userInfo.constFind(QStringLiteral("index"));
    return it != m_userInfo.constEnd() && it->toLongLong() == index;
}

void ZVAudioPlayController::handleEvent(ZVAuidoPlayView*, qint64) { play(); }

void ZVAudioPlayController::play()
{
    if (!isPlaying() && !view()->playButton()->isSelected())
        playWithURL(m_url, m_view);
    else
        stop();
}

void ZVAudioPlayController::playWithURL(const QString& url, ZVAuidoPlayView* playView)
{
    stop();
    m_url = url;
    m_view = playView;
    // Without a sound device the strip would sit at its first second: the play ends before it
    // starts, and the strip stays idle.
    if (!ZVSoundDevice::canPlay()) {
        if (m_player) {
            m_player->deleteLater();
            m_player = nullptr;
        }
        if (ZVAuidoPlayView* strip = m_view)
            strip->reset();
        return;
    }
    view()->playButton()->setSelected(true);
    if (m_player) {
        disconnect(m_player, nullptr, this, nullptr);
        m_player->deleteLater();
    }
    m_player = platform::MoviePlayer::create(url, this);
    // Only this controller's own player moves its strip: a video screen opened over the list
    // has players of its own.
    connect(m_player, &platform::MoviePlayer::playbackStateDidChange, this, [this] { playerStateChanged(true); });
    connect(m_player, &platform::MoviePlayer::loadStateDidChange, this, [this] { playerStateChanged(false); });
    connect(m_player, &platform::MoviePlayer::playbackDidFinish, this, [this] { stop(); });
    m_player->prepareToPlay();
    m_player->play();
}

void ZVAudioPlayController::playerStateChanged(bool playbackChanged)
{
    if (!m_player)
        return;
    if (m_player->playbackState() == platform::MoviePlayer::Playing)
        beginProgress();
    else if (playbackChanged && m_player->playbackState() == platform::MoviePlayer::Stopped)
        stop();
    // A load report while still stopped is the player getting ready, not an end.
}

void ZVAudioPlayController::beginProgress()
{
    showTimes();
    if (m_timer || m_timerStart)
        return;
    m_timerStart = platform::Scheduler::shared().after(kTick, [this] {
        m_timerStart = 0;
        startUpdate();
    });
}

void ZVAudioPlayController::startUpdate()
{
    const bool going = isPlaying() || (m_view && m_view->playButton()->isSelected());
    if (!going || m_timer)
        return;
    m_timer = new platform::Timer(kTick, true, [this] { tick(); }, this);
}

void ZVAudioPlayController::stopUpdate()
{
    if (m_timerStart)
        platform::Scheduler::shared().cancel(m_timerStart);
    m_timerStart = 0;
    delete m_timer;
    m_timer = nullptr;
}

void ZVAudioPlayController::tick()
{
    if (!m_player || !m_view)
        return;
    const double c = m_player->currentPlaybackTime();
    const double d = m_player->duration();
    if (c > d) {
        m_view->progress()->setProgress(0);
        return;
    }
    const qint64 whole = qint64(c);
    const qint64 total = qint64(d);
    // A clip shorter than a second has no whole second to divide by: its fraction is exact.
    m_view->progress()->setProgress(total > 0 ? double(whole) / double(total) : (d > 0 ? c / d : 0));
    writeTimes(c, d);
}

void ZVAudioPlayController::writeTimes(double c, double d)
{
    m_view->currentTime()->setText(audioPlayClock(qint64(c)));
    m_view->duration()->setText(audioPlayClock(qint64(d - c)));
}

// The times come into sight in the play's own format: a stopped strip's "00:00" never shows
// beside the ticks' "0:03".
void ZVAudioPlayController::showTimes()
{
    if (!m_view)
        return;
    const double c = m_player ? m_player->currentPlaybackTime() : 0;
    const double d = m_player ? m_player->duration() : 0;
    // A position past the length is not a time to show: the ticks leave such labels as they are.
    if (c > d)
        writeTimes(0, 0);
    else
        writeTimes(c, d);
    m_view->setProgressHidden(false);
}

void ZVAudioPlayController::stop()
{
    if (!m_player)
        return;
    disconnect(m_player, nullptr, this, nullptr);
    m_player->stop();
    m_userInfo.clear();
    stopUpdate();
    if (ZVAuidoPlayView* strip = m_view) {
        strip->progress()->setProgress(0);
        strip->currentTime()->setText(QStringLiteral("00:00"));
        strip->duration()->setText(QStringLiteral("00:00"));
        strip->setProgressHidden(true);
        strip->playButton()->setSelected(false);
    }
}

platform::MoviePlayer* ZVAudioPlayController::player() const { return m_player; }
