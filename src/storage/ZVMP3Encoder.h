#pragma once
#include <QString>

// Converts a 16-bit linear PCM recording (a RIFF/WAVE or Core Audio file) to MP3 with LAME:
// variable bit rate in LAME's default mode, everything else at LAME's defaults. The sample
// rate and channel count come from the recording's own header; fallbackRate is used only
// when a header does not give one. Streams the input: one read buffer and one output buffer.
class ZVMP3Encoder {
public:
    struct PCMFormat {
        int sampleRate = 0;
        int channels = 0;
        int bitsPerSample = 0;
        bool bigEndian = false;
        qint64 dataOffset = 0;   // first byte of the samples
        qint64 dataLength = -1;  // bytes of samples; -1 up to the end of the file
    };

    // Reads the header of a WAVE or Core Audio file. False (with a reason) for anything else.
    static bool readFormat(const QString& path, PCMFormat* format, QString* error);
    // Encodes inputPath into outputPath (created or truncated). False with a reason on failure;
    // a failed conversion leaves no output file behind.
    static bool encode(const QString& inputPath, const QString& outputPath, int fallbackRate, QString* error);

    static constexpr int kFramesPerRead = 8192;
};
