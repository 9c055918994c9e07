/*
 * Declares the media backend's overrides: probing a source's length and sound, taking a still
 * image, decoding audio chunk by chunk, and driving Qt audio sinks, sources and media players.
 * Callers keep the Qt objects it returns and pass them back to the matching set, suspend, resume,
 * stop and query methods. The class declares no state of its own.
 */
#pragma once
#include "MediaBackend.h"

namespace platform {

// The media module: the platform's MediaBackend on libav* (LibavDecoder) and Qt Multimedia.
class QtMediaBackend : public MediaBackend {
public:
    double durationOf(const QString& source) override;
    bool hasSound(const QString& source, double* duration) override;
    QImage stillImageOf(const QString& path) override;
    // cancel points to a read-only atomic flag, so another thread can set it while decoding runs;
    // opened and chunk use the decoder's own handler types.
    bool decodeAudio(const QString& source, const AudioFormat& format, const MediaDecoder::OpenedHandler& opened,
                     const MediaDecoder::ChunkHandler& chunk, QString* error, const std::atomic<bool>* cancel) override;

    bool hasAudioOutput() override;
    bool hasAudioInput() override;

    // device is an out-parameter, filled beside the returned sink.
    QAudioSink* openSink(const AudioFormat& format, float volume, QIODevice** device) override;
    void setSinkVolume(QAudioSink* sink, float volume) override;
    void suspendSink(QAudioSink* sink) override;
    void resumeSink(QAudioSink* sink) override;
    void stopSink(QAudioSink* sink) override;
    qint64 sinkBytesFree(QAudioSink* sink) override;

    QAudioSource* openSource(const AudioFormat& format, QString* error) override;
    QIODevice* startSource(QAudioSource* source) override;
    bool isSourceSuspended(QAudioSource* source) override;
    void suspendSource(QAudioSource* source) override;
    void resumeSource(QAudioSource* source) override;
    void stopSource(QAudioSource* source) override;

    // output is likewise an out-parameter, filled beside the returned player.
    QMediaPlayer* createPlayer(bool withSound, QObject* context, PlayerHandlers handlers, QAudioOutput** output) override;
    QVideoWidget* showVideo(QMediaPlayer* player, QWidget* parent, QObject* context, std::function<void()> frameShown) override;
    void setSource(QMediaPlayer* player, const QUrl& url) override;
    void play(QMediaPlayer* player) override;
    void pause(QMediaPlayer* player) override;
    void stop(QMediaPlayer* player) override;
    QMediaPlayer::MediaStatus mediaStatus(QMediaPlayer* player) override;
    QMediaPlayer::Error error(QMediaPlayer* player) override;
    qint64 duration(QMediaPlayer* player) override;
    qint64 position(QMediaPlayer* player) override;
    void setPosition(QMediaPlayer* player, qint64 milliseconds) override;
};

} // namespace platform

// The module's entry point (MediaBackend::kGet).
extern "C" Q_DECL_EXPORT platform::MediaBackend* zarvoMediaBackend();
