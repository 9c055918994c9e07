#include "QtMoviePlayer.h"

#include "AudioSession.h"
#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "View.h"

#include <QAudioOutput>
#include <QKeyEvent>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

namespace platform {

QtMoviePlayer::QtMoviePlayer(const QString& contentURL, QObject* parent) : MoviePlayer(contentURL, parent)
{
    AudioSession::chooseMediaBackend();
    m_player = std::make_unique<QMediaPlayer>();
    if (AudioSession::sharedInstance().hasAudioOutput()) {
        m_audio = new QAudioOutput(m_player.get());
        m_player->setAudioOutput(m_audio);
    }
    connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this, &QtMoviePlayer::mediaStatusChanged);
    connect(m_player.get(), &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState s) {
        // Qt may still say "playing" after a source it could not open: that player is stopped.
        if (m_player->error() != QMediaPlayer::NoError || m_player->mediaStatus() == QMediaPlayer::InvalidMedia)
            s = QMediaPlayer::StoppedState;
        changePlaybackState(s == QMediaPlayer::PlayingState ? Playing : s == QMediaPlayer::PausedState ? Paused : Stopped);
    });
    connect(m_player.get(), &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
        if (error != QMediaPlayer::NoError)
            finishOnce(PlaybackError);
    });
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
    m_video = new QVideoWidget(m_view);
    m_video->setAspectRatioMode(Qt::KeepAspectRatio);
    m_player->setVideoOutput(m_video);
    connect(m_video->videoSink(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (frame.isValid())
            changeReadyForDisplay(true);
    });
    m_done = new ui::Button;
    m_done->setTitle(QStringLiteral("完成"));
    m_done->setTitleColor(ui::colors::white());
    m_done->setFrame({8, 8, 56, 32});
    m_done->addTarget([this] { exitFullscreen(); }, ui::ControlEvent::TouchUpInside, this);
    m_view->addSubview(m_done);
    m_view->setFocusPolicy(Qt::StrongFocus);
    m_view->installEventFilter(this);
    layoutView();
    return m_view;
}

bool QtMoviePlayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view) {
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
    m_video->setGeometry(QRect(QPoint(), m_view->QWidget::size()));
    m_done->setHidden(!isFullscreen());
    m_done->raise();
}

void QtMoviePlayer::prepareToPlay()
{
    if (m_prepared)
        return;
    m_prepared = true;
    const QUrl url(contentURL());
    m_player->setSource(url.scheme().isEmpty() ? QUrl::fromLocalFile(contentURL()) : url);
}

void QtMoviePlayer::play()
{
    prepareToPlay();
    // A source that failed to open has already reported its error.
    if (m_player->error() != QMediaPlayer::NoError || m_player->mediaStatus() == QMediaPlayer::InvalidMedia)
        return;
    m_finished = false;
    m_player->play();
}

void QtMoviePlayer::pause() { m_player->pause(); }

void QtMoviePlayer::stop() { m_player->stop(); }

double QtMoviePlayer::duration() const { return m_player->duration() / 1000.0; }

double QtMoviePlayer::currentPlaybackTime() const { return m_player->position() / 1000.0; }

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
    switch (m_player->mediaStatus()) {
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
