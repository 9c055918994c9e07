#include "ZVAudioPlayer.h"

#include "AudioPlayer.h"
#include "AudioSession.h"
#include "Device.h"
#include "NotificationCenter.h"
#include "ZVAudioPlayerDelegate.h"
#include "ZVHUD.h"
#include "ZVSoundDevice.h"

#include <QCoreApplication>
#include <QThread>
#include <QUrl>

namespace {

QString localPathOf(const QString& fileURL)
{
    const QUrl url(fileURL);
    return url.isLocalFile() ? url.toLocalFile() : fileURL;
}

void setProximityMonitoring(bool on) { platform::Device::currentDevice().setProximityMonitoringEnabled(on); }

} // namespace

ZVAudioPlayer::ZVAudioPlayer()
{
    // Its players and the sensor report on the main thread, whichever thread made it.
    if (QCoreApplication* app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
}

ZVAudioPlayer* ZVAudioPlayer::audioPlayer()
{
    // A function-local static is made once even when two threads ask first.
    static ZVAudioPlayer* shared = new ZVAudioPlayer();
    return shared;
}

bool ZVAudioPlayer::startPlay(const QString& fileURL, const Block& start, const Block& over)
{
    if (start)
        start();
    m_playOver = over;
    return startPlay(fileURL);
}

bool ZVAudioPlayer::startPlay(const QString& fileURL)
{
    if (platform::AudioPlayer* old = m_player) {
        // The replaced playback ends without its end action: the caller has already handed a
        // new one, or none.
        m_player = nullptr;
        old->disconnect(this);
        old->stop();
        old->deleteLater();
    }
    auto* player = new platform::AudioPlayer(localPathOf(fileURL), this);
    QString why;
    if (!player->prepareToPlay(&why)) {
        player->deleteLater();
        // Without a sound device the user hears of it, and the caller's end action brings its
        // button back: the playback is over before it began. A missing file stays silent.
        if (why == QLatin1String(platform::AudioPlayer::kNoOutputError)) {
            ZVHUD::showError(ZVSoundDevice::noOutputText());
            runPlayOver();
        }
        return false;
    }
    m_player = player;
    if (m_delegate)
        m_delegate->audioPlayer(this, player->duration());
    connect(player, &platform::AudioPlayer::finished, this, [this, player] {
        if (player == m_player)
            didFinishPlaying();
    });
    connect(player, &platform::AudioPlayer::failed, this, [this, player] {
        if (player == m_player)
            decodeErrorDidOccur();
    });
    setProximityMonitoring(true);
    auto& center = platform::NotificationCenter::defaultCenter();
    center.removeObserver(this, platform::Device::ProximityStateDidChangeNotification);
    center.addObserver(this, platform::Device::ProximityStateDidChangeNotification, [this](const platform::Notification&) { sensorStateChange(); });
    LoudSpeaker(true);
    player->setVolume(1.0F);
    player->play();
    return true;
}

void ZVAudioPlayer::stopPlay()
{
    if (!m_player)
        return;
    m_player->stop();
    runPlayOver();
    setProximityMonitoring(false);
}

bool ZVAudioPlayer::isPlay() const { return m_player && m_player->isPlaying(); }

bool ZVAudioPlayer::LoudSpeaker(bool bOpen)
{
    auto& session = platform::AudioSession::sharedInstance();
    session.setCategory(platform::AudioSession::PlayAndRecord);
    session.overrideOutputAudioPort(bOpen);
    return true;
}

void ZVAudioPlayer::sensorStateChange()
{
    if (platform::Device::currentDevice().proximityState()) {
        LoudSpeaker(false);
        platform::AudioSession::sharedInstance().setCategory(platform::AudioSession::PlayAndRecord);
    } else {
        LoudSpeaker(true);
    }
}

void ZVAudioPlayer::didFinishPlaying()
{
    runPlayOver();
    setProximityMonitoring(false);
}

void ZVAudioPlayer::decodeErrorDidOccur() { setProximityMonitoring(false); }

void ZVAudioPlayer::runPlayOver()
{
    // Cleared before it runs: an end action may start the next playback.
    const Block over = std::exchange(m_playOver, nullptr);
    if (over)
        over();
}
