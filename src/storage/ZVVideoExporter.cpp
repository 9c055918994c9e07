/*
 * Finds the MP4 export entry point in libzarvo_video.so at run time and forwards to it; durations
 * come from MediaDecoder.
 */
#include "ZVVideoExporter.h"

#include "MediaDecoder.h"
#include "Module.h"

bool ZVVideoExporter::exportToMP4(const QString& inputPath, const QString& outputPath, QString* error, QImage* stillImage)
{
    using Export = bool (*)(const QString&, const QString&, QString*, QImage*);
    // Looked up once. If the entry is missing, it stays null for the rest of the run.
    static const auto entry = reinterpret_cast<Export>(platform::Module::entry("libzarvo_video.so", "zarvoExportToMP4"));
    if (!entry) {
        if (error)
            *error = QStringLiteral("video export unavailable");
        return false;
    }
    return entry(inputPath, outputPath, error, stillImage);
}

double ZVVideoExporter::durationOf(const QString& path) { return platform::MediaDecoder::durationOf(path); }
