/*
 * Holds the state every movie player shares, and turns each change an implementation reports into
 * a Qt signal plus a NotificationCenter post that names the player as sender. create uses the
 * installed factory when one is set, and otherwise builds the Qt Multimedia player.
 */
#include "MoviePlayer.h"

#include "NotificationCenter.h"
#include "QtMoviePlayer.h"

namespace platform {

namespace {
// A function-local static, so the factory exists on first call whatever the order of static
// initialisation.
MoviePlayer::Factory& movieFactory()
{
    static MoviePlayer::Factory factory;
    return factory;
}
} // namespace

MoviePlayer* MoviePlayer::create(const QString& contentURL, QObject* parent)
{
    // A factory may return null; the parent is then skipped and null returned.
    MoviePlayer* player = movieFactory() ? movieFactory()(contentURL) : new QtMoviePlayer(contentURL);
    if (player && parent)
        player->setParent(parent);
    return player;
}

void MoviePlayer::setFactory(Factory factory) { movieFactory() = std::move(factory); }

MoviePlayer::MoviePlayer(const QString& contentURL, QObject* parent) : QObject(parent), m_contentURL(contentURL) {}

void MoviePlayer::changePlaybackState(PlaybackState state)
{
    // Repeated reports of an unchanged value are dropped here and in the other change methods, so
    // listeners see only real changes.
    if (m_playbackState == state)
        return;
    m_playbackState = state;
    emit playbackStateDidChange(state);
    NotificationCenter::defaultCenter().post(PlaybackStateDidChangeNotification, this);
}

void MoviePlayer::changeLoadState(int state)
{
    if (m_loadState == state)
        return;
    m_loadState = state;
    emit loadStateDidChange(state);
    NotificationCenter::defaultCenter().post(LoadStateDidChangeNotification, this);
}

void MoviePlayer::changeReadyForDisplay(bool ready)
{
    if (m_readyForDisplay == ready)
        return;
    m_readyForDisplay = ready;
    emit readyForDisplayDidChange(ready);
    NotificationCenter::defaultCenter().post(ReadyForDisplayDidChangeNotification, this);
}

// Not deduplicated: every call reaches listeners, with the reason stored as an int under the
// reason key.
void MoviePlayer::finish(FinishReason reason)
{
    emit playbackDidFinish(reason);
    NotificationCenter::defaultCenter().post(PlaybackDidFinishNotification, this, {{PlaybackDidFinishReasonUserInfoKey, int(reason)}});
}

// Sends only the signal; no notification is posted for a change of sound.
void MoviePlayer::changeHasAudio(bool hasAudio)
{
    if (m_hasAudio == hasAudio)
        return;
    m_hasAudio = hasAudio;
    emit hasAudioDidChange(hasAudio);
}

// Always signals and posts, even when the player was not in full screen.
void MoviePlayer::exitFullscreen()
{
    m_fullscreen = false;
    emit didExitFullscreen();
    NotificationCenter::defaultCenter().post(DidExitFullscreenNotification, this);
}

} // namespace platform
