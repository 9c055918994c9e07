#pragma once
#include <QtGlobal>

namespace platform {

// Interleaved linear PCM: little-endian signed samples (unsigned at 8 bits, as RIFF/WAVE
// stores them). The recorder writes it and the players decode into it.
struct AudioFormat {
    int sampleRate = 44100;
    int channels = 2;
    int bitsPerSample = 16;  // 8, 16, 24 or 32

    int bytesPerFrame() const { return channels * bitsPerSample / 8; }
    qint64 bytesForSeconds(double seconds) const { return qint64(seconds * sampleRate + 0.5) * bytesPerFrame(); }
    double secondsForBytes(qint64 bytes) const
    {
        return bytesPerFrame() > 0 && sampleRate > 0 ? double(bytes / bytesPerFrame()) / sampleRate : 0;
    }
    bool isValid() const
    {
        return sampleRate > 0 && channels > 0 && (bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 24 || bitsPerSample == 32);
    }
    bool operator==(const AudioFormat&) const = default;
};

} // namespace platform
