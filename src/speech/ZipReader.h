#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// The speech module's zip reader on minizip: what ZipArchive::unpack does (see there).
class ZipReader {
public:
    static bool unpack(const QString& archivePath, const QString& folder, QString* error, QStringList* written);
};

} // namespace platform

// The module's entry point (SpeechModule::kUnpack).
extern "C" Q_DECL_EXPORT bool zarvoUnpackZip(const QString& archivePath, const QString& folder, QString* error, QStringList* written);
