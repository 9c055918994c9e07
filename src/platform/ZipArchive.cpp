#include "ZipArchive.h"

#include "SpeechModule.h"

namespace platform {

// minizip comes with the speech module, the only user of archives.
bool ZipArchive::unpack(const QString& archivePath, const QString& folder, QString* error, QStringList* written)
{
    return SpeechModule::unpack(archivePath, folder, error, written);
}

} // namespace platform
