/*
 * Implements the media backend with Qt Multimedia for devices and players, while file probing and
 * sound decoding pass straight to LibavDecoder. Most functions are single calls on the object the
 * caller passes in and keep no state of their own. The objects they create go back to the caller.
 * zarvoMediaBackend hands out one shared instance.
 */
#include "QtMediaBackend.h"

#include "LibavDecoder.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSink>
#include <QAudioSource>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

namespace platform {

namespace {
QAudioFormat::SampleFormat qtSampleFormat(int bits)
{
    switch (bits) {
    case 8: return QAudioFormat::UInt8;
    case 16: return QAudioFormat::Int16;
    case 32: return QAudioFormat::Int32;
    // Qt has no 24-bit sample format, so 24 and any other width become Unknown.
    default: return QAudioFormat::Unknown;
    }
}

QAudioFormat qtFormat(const AudioFormat& format)
{
    QAudioFormat qf;
    qf.setSampleRate(format.sampleRate);
    qf.setChannelCount(format.channels);
    qf.setSampleFormat(qtSampleFormat(format.bitsPerSample));
    return qf;
}
} // namespace

double QtMediaBackend::durationOf(const QString& source) { return LibavDecoder::durationOf(source); }

bool QtMediaBackend::hasSound(const QString& source, double* duration) { return LibavDecoder::hasSound(source, duration); }

QImage QtMediaBackend::stillImageOf(const QString& path) { return LibavDecoder::stillImageOf(path); }

bool QtMediaBackend::decodeAudio(const QString& source, const AudioFormat& format, const MediaDecoder::OpenedHandler& opened,
                                 const MediaDecoder::ChunkHandler& chunk, QString* error, const std::atomic<bool>* cancel)
{
    return LibavDecoder::decodeAudio(source, format, opened, chunk, error, cancel);
}

// A null default device means the system has no output.
bool QtMediaBackend::hasAudioOutput() { return !QMediaDevices::defaultAudioOutput().isNull(); }

bool QtMediaBackend::hasAudioInput() { return !QMediaDevices::defaultAudioInput().isNull(); }

QAudioSink* QtMediaBackend::openSink(const AudioFormat& format, float volume, QIODevice** device)
{
    // The sink has no parent, so the caller deletes it. start() with no argument gives the device
    // the caller writes sound into, returned through *device.
    auto* sink = new QAudioSink(QMediaDevices::defaultAudioOutput(), qtFormat(format));
    sink->setVolume(volume);
    *device = sink->start();
    return sink;
}

void QtMediaBackend::setSinkVolume(QAudioSink* sink, float volume) { sink->setVolume(volume); }

void QtMediaBackend::suspendSink(QAudioSink* sink) { sink->suspend(); }

void QtMediaBackend::resumeSink(QAudioSink* sink) { sink->resume(); }

void QtMediaBackend::stopSink(QAudioSink* sink) { sink->stop(); }

qint64 QtMediaBackend::sinkBytesFree(QAudioSink* sink) { return sink->bytesFree(); }

QAudioSource* QtMediaBackend::openSource(const AudioFormat& format, QString* error)
{
    const QAudioFormat qf = qtFormat(format);
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    // A 24-bit request ends here with an Unknown format, as does any format the default microphone
    // does not support.
    if (qf.sampleFormat() == QAudioFormat::Unknown || !device.isFormatSupported(qf)) {
        if (error)
            *error = QStringLiteral("the microphone cannot record this format");
        return nullptr;
    }
    return new QAudioSource(device, qf);
}

// The returned device delivers the recorded bytes to be read.
QIODevice* QtMediaBackend::startSource(QAudioSource* source) { return source->start(); }

// Only the suspended state counts; stopped or idle sources report false.
bool QtMediaBackend::isSourceSuspended(QAudioSource* source) { return source->state() == QAudio::SuspendedState; }

void QtMediaBackend::suspendSource(QAudioSource* source) { source->suspend(); }

void QtMediaBackend::resumeSource(QAudioSource* source) { source->resume(); }

void QtMediaBackend::stopSource(QAudioSource* source) { source->stop(); }

QMediaPlayer* QtMediaBackend::createPlayer(bool withSound, QObject* context, PlayerHandlers handlers, QAudioOutput** output)
{
    auto* player = new QMediaPlayer;
    *output = nullptr;
    if (withSound) {
        *output = new QAudioOutput(player);
        player->setAudioOutput(*output);
    }
    // Each connection is tied to context, so it ends when context is destroyed.
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, context, std::move(handlers.statusChanged));
    QObject::connect(player, &QMediaPlayer::playbackStateChanged, context, std::move(handlers.stateChanged));
    // The lambda accepts only the error code, leaving out the error text the signal also carries.
    QObject::connect(player, &QMediaPlayer::errorOccurred, context, [failed = std::move(handlers.failed)](QMediaPlayer::Error e) {
        failed(e);
    });
    // The audio handler is connected only when one is given.
    if (handlers.audioChanged)
        QObject::connect(player, &QMediaPlayer::hasAudioChanged, context, [player, changed = std::move(handlers.audioChanged)] {
            changed(player->hasAudio());
        });
    return player;
}

QVideoWidget* QtMediaBackend::showVideo(QMediaPlayer* player, QWidget* parent, QObject* context, std::function<void()> frameShown)
{
    auto* video = new QVideoWidget(parent);
    video->setAspectRatioMode(Qt::KeepAspectRatio);
    player->setVideoOutput(video);
    // Only valid frames count as shown, so invalid frames from the sink do not call frameShown.
    QObject::connect(video->videoSink(), &QVideoSink::videoFrameChanged, context, [frameShown = std::move(frameShown)](const QVideoFrame& frame) {
        if (frame.isValid())
            frameShown();
    });
    return video;
}

void QtMediaBackend::setSource(QMediaPlayer* player, const QUrl& url) { player->setSource(url); }

void QtMediaBackend::play(QMediaPlayer* player) { player->play(); }

void QtMediaBackend::pause(QMediaPlayer* player) { player->pause(); }

void QtMediaBackend::stop(QMediaPlayer* player) { player->stop(); }

QMediaPlayer::MediaStatus QtMediaBackend::mediaStatus(QMediaPlayer* player) { return player->mediaStatus(); }

QMediaPlayer::Error QtMediaBackend::error(QMediaPlayer* player) { return player->error(); }

qint64 QtMediaBackend::duration(QMediaPlayer* player) { return player->duration(); }

qint64 QtMediaBackend::position(QMediaPlayer* player) { return player->position(); }

void QtMediaBackend::setPosition(QMediaPlayer* player, qint64 milliseconds) { player->setPosition(milliseconds); }

} // namespace platform

platform::MediaBackend* zarvoMediaBackend()
{
    // The function-local static is built on the first call and shared by every later caller.
    static platform::QtMediaBackend backend;
    return &backend;
}
