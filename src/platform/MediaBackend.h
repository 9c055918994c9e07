#pragma once
// libav* and Qt Multimedia (with PulseAudio and the sound-file libraries it brings) cost a start
// more than the rest of the platform, and no first screen plays or records anything. So they
// live in a module of their own (src/media), loaded on first use; the platform's decoder,
// players, recorder and audio session reach them through this interface. The platform holds
// Qt Multimedia's objects by pointer and knows their headers, but never calls into the library
// itself: every call goes through here.
#include "AudioFormat.h"
#include "MediaDecoder.h"

#include <QMediaPlayer>
#include <functional>

class QAudioOutput;
class QAudioSink;
class QAudioSource;
class QIODevice;
class QVideoWidget;
class QWidget;

namespace platform {

class MediaBackend {
public:
    virtual ~MediaBackend() = default;

    // MediaDecoder's work, on libav.
    virtual double durationOf(const QString& source) = 0;
    virtual bool hasSound(const QString& source, double* duration) = 0;
    virtual QImage stillImageOf(const QString& path) = 0;
    virtual bool decodeAudio(const QString& source, const AudioFormat& format, const MediaDecoder::OpenedHandler& opened,
                             const MediaDecoder::ChunkHandler& chunk, QString* error, const std::atomic<bool>* cancel) = 0;

    // Whether the machine has a default sound output and input.
    virtual bool hasAudioOutput() = 0;
    virtual bool hasAudioInput() = 0;

    // A started sink for the default output, and the device to write its samples to.
    virtual QAudioSink* openSink(const AudioFormat& format, float volume, QIODevice** device) = 0;
    virtual void setSinkVolume(QAudioSink* sink, float volume) = 0;
    virtual void suspendSink(QAudioSink* sink) = 0;
    virtual void resumeSink(QAudioSink* sink) = 0;
    virtual void stopSink(QAudioSink* sink) = 0;
    virtual qint64 sinkBytesFree(QAudioSink* sink) = 0;

    // The default microphone in the format; null, with a reason, when it cannot record it.
    virtual QAudioSource* openSource(const AudioFormat& format, QString* error) = 0;
    // Starts the source; the device its samples are read from (null when it cannot start).
    virtual QIODevice* startSource(QAudioSource* source) = 0;
    virtual bool isSourceSuspended(QAudioSource* source) = 0;
    virtual void suspendSource(QAudioSource* source) = 0;
    virtual void resumeSource(QAudioSource* source) = 0;
    virtual void stopSource(QAudioSource* source) = 0;

    // A media player, with a sound output when `withSound`; the handlers run on the context's
    // thread while the context lives.
    struct PlayerHandlers {
        std::function<void(QMediaPlayer::MediaStatus status)> statusChanged;
        std::function<void(QMediaPlayer::PlaybackState state)> stateChanged;
        std::function<void(QMediaPlayer::Error error)> failed;
        // The source turned out to have (or not to have) a sound track.
        std::function<void(bool hasAudio)> audioChanged;
    };
    virtual QMediaPlayer* createPlayer(bool withSound, QObject* context, PlayerHandlers handlers, QAudioOutput** output) = 0;
    // A video widget under the parent that shows the player's picture; `firstFrame` runs for each
    // valid frame shown.
    virtual QVideoWidget* showVideo(QMediaPlayer* player, QWidget* parent, QObject* context, std::function<void()> frameShown) = 0;
    virtual void setSource(QMediaPlayer* player, const QUrl& url) = 0;
    virtual void play(QMediaPlayer* player) = 0;
    virtual void pause(QMediaPlayer* player) = 0;
    virtual void stop(QMediaPlayer* player) = 0;
    virtual QMediaPlayer::MediaStatus mediaStatus(QMediaPlayer* player) = 0;
    virtual QMediaPlayer::Error error(QMediaPlayer* player) = 0;
    // Milliseconds.
    virtual qint64 duration(QMediaPlayer* player) = 0;
    virtual qint64 position(QMediaPlayer* player) = 0;
    virtual void setPosition(QMediaPlayer* player, qint64 milliseconds) = 0;

    // The module's entry point (Module::Entry::MediaBackend, installed by the program).
    using Get = MediaBackend* (*)();

    // Loads the module on first use (any thread); a module that cannot be loaded ends the
    // program with the reason (it is built and installed with the program).
    static MediaBackend& shared();
};

} // namespace platform
