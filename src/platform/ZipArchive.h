#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// Reads zip archives (through minizip).
class ZipArchive {
public:
    // Unpacks every entry of the archive under the folder, keeping the entries' sub-folders.
    // Entries that would land outside the folder ("../", absolute names) are refused. False,
    // with a reason, when the archive is missing, damaged or cannot be written out; what was
    // unpacked before the fault stays.
    static bool unpack(const QString& archivePath, const QString& folder, QString* error = nullptr,
                       QStringList* written = nullptr);
};

} // namespace platform
