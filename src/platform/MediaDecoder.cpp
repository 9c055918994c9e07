/*
 * Forwards each decoding call to the shared media backend, which loads the media module on first
 * use; decodeAudioFile is built on decodeAudio.
 */
#include "MediaDecoder.h"

#include "MediaBackend.h"

// The decoding itself is the media module's (libav*), loaded with the first call.
namespace platform {

double MediaDecoder::durationOf(const QString& source) { return MediaBackend::shared().durationOf(source); }

bool MediaDecoder::hasSound(const QString& source, double* duration) { return MediaBackend::shared().hasSound(source, duration); }

QImage MediaDecoder::stillImageOf(const QString& path) { return MediaBackend::shared().stillImageOf(path); }

bool MediaDecoder::decodeAudio(const QString& source, const AudioFormat& format, const OpenedHandler& opened,
                               const ChunkHandler& chunk, QString* error, const std::atomic<bool>* cancel)
{
    return MediaBackend::shared().decodeAudio(source, format, opened, chunk, error, cancel);
}

// Gathers every chunk into one buffer with no opened handler and no cancel flag, so the whole
// source is decoded; on failure the partial buffer is dropped and an empty one returned.
QByteArray MediaDecoder::decodeAudioFile(const QString& path, const AudioFormat& format, QString* error)
{
    QByteArray all;
    const bool ok = decodeAudio(path, format, {}, [&](const QByteArray& pcm) {
        all += pcm;
        return true;
    }, error);
    return ok ? all : QByteArray();
}

} // namespace platform
