#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// The speech module's zip reader on minizip: what ZipArchive::unpack does (see there).
class ZipReader {
public:
    // An archive is refused, before anything is written, when it has more entries than this or
    // its entries unpack to more bytes in all: the speech engine's resources are a dozen files
    // and about 11 MB.
    static constexpr quint64 kMaxEntries = 256;
    static constexpr quint64 kMaxUnpackedBytes = 256ull * 1024 * 1024;
    static bool unpack(const QString& archivePath, const QString& folder, QString* error, QStringList* written);
};

} // namespace platform

// The module's entry point (SpeechModule::kUnpack).
extern "C" Q_DECL_EXPORT bool zarvoUnpackZip(const QString& archivePath, const QString& folder, QString* error, QStringList* written);
