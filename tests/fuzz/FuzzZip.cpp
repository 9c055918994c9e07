// A zip archive as an attacker would craft it, unpacked by the speech module's reader into a
// folder of its own. Whatever the archive holds, nothing may be written outside that folder,
// and no more files or bytes than the reader's caps.
#include "FuzzTarget.h"
#include "ZipReader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    static QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("in.zip"));
    const QString folder = dir.filePath(QStringLiteral("out"));
    {
        QFile f(archive);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QStringList written;
    platform::ZipReader::unpack(archive, folder, nullptr, &written);
    const QString inside = QDir(folder).absolutePath() + u'/';
    for (const QString& path : written)
        if (!QDir::cleanPath(path).startsWith(inside))
            __builtin_trap();  // an entry was written outside the folder
    // Only the archive and the folder may be in the process's own folder.
    if (QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size() > 2)
        __builtin_trap();
    quint64 files = 0, bytes = 0;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        it.next();
        ++files;
        bytes += quint64(it.fileInfo().size());
    }
    if (files > platform::ZipReader::kMaxEntries || bytes > platform::ZipReader::kMaxUnpackedBytes)
        __builtin_trap();
    QDir(folder).removeRecursively();
    return 0;
}
