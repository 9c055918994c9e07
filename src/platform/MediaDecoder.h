#pragma once
#include "AudioFormat.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <atomic>
#include <functional>

namespace platform {

// What the platform reads out of media files and remote media addresses (http and https are
// read as they arrive): durations, a video's first picture, and sound decoded to linear PCM.
// Synchronous; the players call it on a background queue.
class MediaDecoder {
public:
    // Seconds, with a fraction; 0 when the source cannot be read.
    static double durationOf(const QString& source);
    // Whether the source opens and has a sound stream; its duration as the header gives it.
    static bool hasSound(const QString& source, double* duration = nullptr);
    // The first picture of a video at full size; null when there is none.
    static QImage stillImageOf(const QString& path);

    // Called once the source is open, with its duration as its header gives it (0 when unknown).
    using OpenedHandler = std::function<void(double duration)>;
    // Called for each run of decoded frames; returning false stops the decoding.
    using ChunkHandler = std::function<bool(const QByteArray& pcm)>;
    // Decodes the first sound stream of a file or remote address into the format, resampled and
    // remixed as needed. False with a reason when the source cannot be opened or has no sound;
    // a cancel (the flag set, or a handler returning false) gives false with an empty reason.
    static bool decodeAudio(const QString& source, const AudioFormat& format, const OpenedHandler& opened,
                            const ChunkHandler& chunk, QString* error, const std::atomic<bool>* cancel = nullptr);
    // The whole sound of a local file at once (short files: recorder inputs, test samples).
    static QByteArray decodeAudioFile(const QString& path, const AudioFormat& format, QString* error = nullptr);
};

} // namespace platform
