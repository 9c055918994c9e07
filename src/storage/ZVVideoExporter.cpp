#include "ZVVideoExporter.h"

#include "Module.h"

namespace {
constexpr const char* kLibrary = "libzarvo_video.so";
} // namespace

bool ZVVideoExporter::exportToMP4(const QString& inputPath, const QString& outputPath, QString* error, QImage* stillImage)
{
    using Export = bool (*)(const QString&, const QString&, QString*, QImage*);
    static const auto entry = reinterpret_cast<Export>(platform::Module::entry(kLibrary, "zarvoExportToMP4"));
    if (!entry) {
        if (error)
            *error = QStringLiteral("video export unavailable");
        return false;
    }
    return entry(inputPath, outputPath, error, stillImage);
}

double ZVVideoExporter::durationOf(const QString& path)
{
    using Duration = double (*)(const QString&);
    static const auto entry = reinterpret_cast<Duration>(platform::Module::entry(kLibrary, "zarvoVideoDuration"));
    return entry ? entry(path) : 0;
}
