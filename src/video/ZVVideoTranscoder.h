#pragma once
#include <QImage>
#include <QString>

// The video export on libav*, in a library of its own that ZVVideoExporter loads on first use:
// libav* and the codecs it brings cost a start nearly as much as the web engine, and only a
// video hand-in needs them. What it does is ZVVideoExporter's.
class ZVVideoTranscoder {
public:
    static bool exportToMP4(const QString& inputPath, const QString& outputPath, QString* error, QImage* stillImage);
};

// The library's entry point, looked up by this name.
extern "C" Q_DECL_EXPORT bool zarvoExportToMP4(const QString& inputPath, const QString& outputPath, QString* error, QImage* stillImage);
