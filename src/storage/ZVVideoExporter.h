#pragma once
#include <QImage>
#include <QString>

// Exports a video to MPEG-4 at medium quality: H.264 (libx264, or MPEG-4 part 2 when the
// system's libavcodec lacks it) scaled to fit 640 × 640 points, with the sound as AAC.
// Synchronous; callers run it off the main thread where that matters.
class ZVVideoExporter {
public:
    // False with a reason when the input cannot be read or the output not written; a failed
    // export leaves no output file behind. stillImage, when given, receives the first frame.
    static bool exportToMP4(const QString& inputPath, const QString& outputPath, QString* error, QImage* stillImage = nullptr);
    // The duration in seconds, or 0 when the file cannot be read.
    static double durationOf(const QString& path);

    static constexpr int kMaxSide = 640;
};
