#pragma once
#include <QObject>
#include <QString>
#include <functional>

namespace ui {
class View;
}

namespace platform {

// The platform's movie player: one video (or sound) from a file or a remote address, with a
// view that shows its picture. Screens make one with create(), which gives the Qt Multimedia
// player (QtMoviePlayer) unless a test installed a factory of its own.
//
// Every change is a signal of the player and also a notification (names below) posted from it
// through the NotificationCenter, for screens that listen to any movie player.
//
// Its view carries the controls of a phone's full-screen player (ui::MoviePlayerControls): play
// and pause, the position, done, and replay at the end.
class MoviePlayer : public QObject {
    Q_OBJECT
public:
    enum PlaybackState { Stopped, Playing, Paused, Interrupted };
    // Flags, as on the phone: Playable once the player can start, PlaythroughOK once it is
    // likely to play to the end without stalling.
    enum LoadState { LoadStateUnknown = 0, Playable = 1, PlaythroughOK = 2, Stalled = 4 };
    enum FinishReason { PlaybackEnded, PlaybackError, UserExited };

    static inline const QString PlaybackStateDidChangeNotification = QStringLiteral("MPMoviePlayerPlaybackStateDidChangeNotification");
    static inline const QString LoadStateDidChangeNotification = QStringLiteral("MPMoviePlayerLoadStateDidChangeNotification");
    static inline const QString PlaybackDidFinishNotification = QStringLiteral("MPMoviePlayerPlaybackDidFinishNotification");
    static inline const QString ReadyForDisplayDidChangeNotification = QStringLiteral("MPMoviePlayerReadyForDisplayDidChangeNotification");
    static inline const QString DidExitFullscreenNotification = QStringLiteral("MPMoviePlayerDidExitFullscreenNotification");
    // The user-info key of the finish notification: a FinishReason.
    static inline const QString PlaybackDidFinishReasonUserInfoKey = QStringLiteral("MPMoviePlayerPlaybackDidFinishReasonUserInfoKey");

    using Factory = std::function<MoviePlayer*(const QString& contentURL)>;
    // contentURL: a file path, a file: URL, or an http(s) address. The caller owns the player
    // (give it a parent or hold it).
    static MoviePlayer* create(const QString& contentURL, QObject* parent = nullptr);
    // Tests put a fake behind create(); an empty factory restores the Qt player.
    static void setFactory(Factory factory);

    explicit MoviePlayer(const QString& contentURL, QObject* parent = nullptr);
    QString contentURL() const { return m_contentURL; }

    // The picture, black until the first frame; the caller places it (it is not parented).
    virtual ui::View* view() = 0;
    virtual void prepareToPlay() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;

    PlaybackState playbackState() const { return m_playbackState; }
    int loadState() const { return m_loadState; }
    bool readyForDisplay() const { return m_readyForDisplay; }
    virtual double duration() const = 0;
    virtual double currentPlaybackTime() const = 0;
    // Moves the position (seconds, within the duration); a stopped player plays from there.
    virtual void setCurrentPlaybackTime(double seconds) = 0;
    // True once the source is known to carry sound.
    bool hasAudio() const { return m_hasAudio; }
    bool isFullscreen() const { return m_fullscreen; }
    void setFullscreen(bool on) { m_fullscreen = on; }
    // The user leaves full screen (the controls' done button, Escape).
    void exitFullscreen();
    bool shouldAutoplay() const { return m_autoplay; }
    void setShouldAutoplay(bool on) { m_autoplay = on; }

signals:
    void playbackStateDidChange(platform::MoviePlayer::PlaybackState state);
    void loadStateDidChange(int loadState);
    void readyForDisplayDidChange(bool ready);
    void playbackDidFinish(platform::MoviePlayer::FinishReason reason);
    void didExitFullscreen();
    void hasAudioDidChange(bool hasAudio);

protected:
    // What implementations (and fakes) report through; each sends the signal and the
    // notification, and only on a real change.
    void changePlaybackState(PlaybackState state);
    void changeLoadState(int state);
    void changeReadyForDisplay(bool ready);
    void finish(FinishReason reason);
    void changeHasAudio(bool hasAudio);

private:
    QString m_contentURL;
    PlaybackState m_playbackState = Stopped;
    int m_loadState = LoadStateUnknown;
    bool m_readyForDisplay = false;
    bool m_hasAudio = false;
    bool m_fullscreen = false;
    bool m_autoplay = true;
};

} // namespace platform
