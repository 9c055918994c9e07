#include "QtMoviePlayer.h"

#include "AudioSession.h"
#include "HUDView.h"
#include "MediaBackend.h"
#include "MoviePlayerControls.h"
#include "View.h"

#include <QKeyEvent>
#include <algorithm>
#include <QUrl>
#include <QVideoWidget>

namespace platform {

namespace {
// Qt reports a source it could not open as an error, as invalid media, or both.
bool failedToOpen(QMediaPlayer* player)
{
    return MediaBackend::shared().error(player) != QMediaPlayer::NoError
        || MediaBackend::shared().mediaStatus(player) == QMediaPlayer::InvalidMedia;
}
} // namespace

QtMoviePlayer::QtMoviePlayer(const QString& contentURL, QObject* parent) : MoviePlayer(contentURL, parent)
{
    AudioSession::chooseMediaBackend();
    MediaBackend::PlayerHandlers handlers;
    handlers.statusChanged = [this](QMediaPlayer::MediaStatus) { mediaStatusChanged(); };
    handlers.stateChanged = [this](QMediaPlayer::PlaybackState s) {
        // Qt may still say "playing" after a source it could not open: that player is stopped.
        if (failedToOpen(m_player.get()))
            s = QMediaPlayer::StoppedState;
        changePlaybackState(s == QMediaPlayer::PlayingState ? Playing : s == QMediaPlayer::PausedState ? Paused : Stopped);
    };
    handlers.failed = [this](QMediaPlayer::Error error) {
        if (error != QMediaPlayer::NoError)
            finishOnce(PlaybackError);
    };
    // Without a sound output the picture plays alone; the player still tells whether the
    // source has sound, for the screen to say it cannot be heard.
    handlers.audioChanged = [this](bool hasAudio) { changeHasAudio(hasAudio); };
    const bool sound = AudioSession::sharedInstance().hasAudioOutput();
    m_player.reset(MediaBackend::shared().createPlayer(sound, this, std::move(handlers), &m_audio));
}

QtMoviePlayer::~QtMoviePlayer()
{
    // The player goes first, so that no frame reaches a video widget that is being deleted.
    m_player.reset();
    if (m_view && !m_view->parentWidget())
        delete m_view.data();
}

ui::View* QtMoviePlayer::view()
{
    if (m_view)
        return m_view;
    m_view = new ui::View;
    m_view->setBackgroundColor(Qt::black);
    m_video = MediaBackend::shared().showVideo(m_player.get(), m_view, this, [this] {
        if (m_video && m_video->isHidden()) {
            m_video->show();
            ui::HUDView::riseOverNewSurface(m_video->window());
        }
        changeReadyForDisplay(true);
    });
    // The video surface is a window of its own, which shows whatever lay on the screen where it
    // is until it has a picture to draw: the page's first frames would show the screen it came
    // from. It joins the page with its first picture; the black view shows until then.
    m_video->hide();
    m_controls = new ui::MoviePlayerControls(this);
    m_view->addSubview(m_controls);
    m_view->setFocusPolicy(Qt::StrongFocus);
    m_view->installEventFilter(this);
    m_watchedView = m_view.data();
    layoutView();
    return m_view;
}

bool QtMoviePlayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedView && qobject_cast<ui::View*>(watched)) {
        if (event->type() == QEvent::Resize)
            layoutView();
        else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            exitFullscreen();
    }
    return MoviePlayer::eventFilter(watched, event);
}

void QtMoviePlayer::layoutView()
{
    if (!m_view)
        return;
    // The picture between the controls' bars: the video surface covers whatever lies over it.
    m_controls->setFrame(m_view->bounds());
    m_video->setGeometry(m_controls->pictureFrame().toQt().toRect());
}

void QtMoviePlayer::prepareToPlay()
{
    if (m_prepared)
        return;
    m_prepared = true;
    const QUrl url(contentURL());
    MediaBackend::shared().setSource(m_player.get(), url.scheme().isEmpty() ? QUrl::fromLocalFile(contentURL()) : url);
}

void QtMoviePlayer::play()
{
    prepareToPlay();
    // A source that failed to open has already reported its error.
    if (failedToOpen(m_player.get()))
        return;
    m_finished = false;
    MediaBackend::shared().play(m_player.get());
}

void QtMoviePlayer::pause() { MediaBackend::shared().pause(m_player.get()); }

void QtMoviePlayer::stop() { MediaBackend::shared().stop(m_player.get()); }

double QtMoviePlayer::duration() const { return MediaBackend::shared().duration(m_player.get()) / 1000.0; }

double QtMoviePlayer::currentPlaybackTime() const { return MediaBackend::shared().position(m_player.get()) / 1000.0; }

void QtMoviePlayer::setCurrentPlaybackTime(double seconds)
{
    prepareToPlay();
    MediaBackend::shared().setPosition(m_player.get(), qint64(std::max(0.0, seconds) * 1000.0));
}

// Qt reports a failed source both as an error and as invalid media: the screen hears it once.
void QtMoviePlayer::finishOnce(FinishReason reason)
{
    if (m_finished)
        return;
    m_finished = true;
    changePlaybackState(Stopped);
    finish(reason);
}

void QtMoviePlayer::mediaStatusChanged()
{
    switch (MediaBackend::shared().mediaStatus(m_player.get())) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
        changeLoadState(Playable | PlaythroughOK);
        break;
    case QMediaPlayer::BufferingMedia:
        changeLoadState(Playable);
        break;
    case QMediaPlayer::StalledMedia:
        changeLoadState(Playable | Stalled);
        break;
    case QMediaPlayer::EndOfMedia:
        finishOnce(PlaybackEnded);
        break;
    case QMediaPlayer::InvalidMedia:
        finishOnce(PlaybackError);
        break;
    default:
        break;
    }
}

} // namespace platform
