#pragma once
#include "MediaDecoder.h"

namespace platform {

// The media module's decoding on libav*: what MediaDecoder does (see there).
class LibavDecoder {
public:
    static double durationOf(const QString& source);
    static bool hasSound(const QString& source, double* duration);
    static QImage stillImageOf(const QString& path);
    static bool decodeAudio(const QString& source, const AudioFormat& format, const MediaDecoder::OpenedHandler& opened,
                            const MediaDecoder::ChunkHandler& chunk, QString* error, const std::atomic<bool>* cancel);
};

} // namespace platform
