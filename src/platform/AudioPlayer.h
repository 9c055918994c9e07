#pragma once
#include "AudioFormat.h"
#include "Scheduler.h"

#include <QObject>
#include <QString>
#include <memory>

class QAudioSink;
class QIODevice;

namespace platform {

class Timer;

// Plays one sound, MP3 or WAV (anything libav decodes), from a local file or an http(s)
// address. A remote sound is decoded as it arrives and can play before it has all arrived.
// Its position runs on the Scheduler's clock, so under the virtual clock a test moves it by
// advancing time; the sound itself reaches a device only where there is one (never in tests).
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    enum PlaybackState { Stopped, Playing, Paused };
    enum LoadState { Unknown, Playable, Complete, Failed };  // Complete: every sample decoded

    // A file path, a file: URL, or an address beginning with "http".
    explicit AudioPlayer(const QString& source, QObject* parent = nullptr);
    ~AudioPlayer() override;
    static bool isRemote(const QString& source);
    QString source() const { return m_source; }

    // A local file: false (with a reason) when it cannot be opened or holds no sound; its
    // duration is known on return. A remote address: starts loading and returns true; the load
    // state becomes Playable (with the duration, when the stream tells it) or Failed later.
    // Either: false, with kNoOutputError, where no sound can be played (AudioSession).
    bool prepareToPlay(QString* error = nullptr);
    static constexpr const char* kNoOutputError = "no sound output device";
    // Prepares when needed; a remote sound that is not playable yet starts when it is.
    void play();
    void pause();
    // Stops and goes back to the start.
    void stop();

    PlaybackState playbackState() const { return m_state; }
    bool isPlaying() const { return m_state == Playing; }
    LoadState loadState() const { return m_load; }
    // Seconds, with a fraction; 0 while unknown.
    double duration() const { return m_duration; }
    double currentTime() const;
    void setCurrentTime(double seconds);
    float volume() const { return m_volume; }
    void setVolume(float volume);

    // The format the sound is decoded to for the device.
    static AudioFormat outputFormat() { return {44100, 2, 16}; }

signals:
    void playbackStateChanged(platform::AudioPlayer::PlaybackState state);
    void loadStateChanged(platform::AudioPlayer::LoadState state);
    void durationChanged(double seconds);
    // The sound played to its end (never after stop(), never for an error).
    void finished(bool successfully);
    // The sound could not be loaded or decoded; playback stops.
    void failed(const QString& reason);

private:
    struct Decoding;
    void startDecoding();
    void opened(double duration);
    void decoded(qint64 bytes, bool complete);
    void decodeFailed(const QString& reason);
    void setState(PlaybackState state);
    void setLoadState(LoadState state);
    void setDuration(double seconds);
    void startClock();
    void scheduleEnd();
    void reachedEnd();
    void feedDevice();
    void closeDevice();

    QString m_source;
    std::shared_ptr<Decoding> m_decoding;
    PlaybackState m_state = Stopped;
    LoadState m_load = Unknown;
    bool m_prepared = false;
    bool m_playWhenReady = false;
    double m_duration = 0;
    double m_decodedSeconds = 0;
    double m_position = 0;    // at m_clockStart while playing
    double m_clockStart = 0;
    Scheduler::TaskId m_endTask = 0;
    float m_volume = 1;

    std::unique_ptr<QAudioSink> m_sink;
    QIODevice* m_sinkDevice = nullptr;
    qint64 m_fed = 0;
    Timer* m_feeder = nullptr;
};

} // namespace platform
