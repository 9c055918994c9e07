#include "ZipReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <minizip/unzip.h>
#include <cstring>

namespace platform {

namespace {

// Entry names longer than this are refused rather than cut to another name.
constexpr uLong kNameBytes = 1023;

// Reads the current entry's header; false, with the reason, when it is damaged, its name too
// long, or its name leaves the folder. The name's buffer holds one byte more than the longest
// name, so that minizip's copy always ends in a NUL.
bool readEntry(unzFile zip, unz_file_info64* info, QString* entry, QString* why)
{
    char name[kNameBytes + 1];
    if (unzGetCurrentFileInfo64(zip, info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        *why = QStringLiteral("the archive is damaged");
        return false;
    }
    if (info->size_filename > kNameBytes) {
        *why = QStringLiteral("an entry's name is longer than %1 bytes").arg(kNameBytes);
        return false;
    }
    if (unzGetCurrentFileInfo64(zip, info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
        *why = QStringLiteral("the archive is damaged");
        return false;
    }
    name[info->size_filename] = '\0';
    *entry = QString::fromUtf8(name, int(info->size_filename));
    // A NUL inside the name would make the file written another name than the one read.
    if (strlen(name) != info->size_filename) {
        *why = QStringLiteral("entry %1 has a NUL in its name").arg(*entry);
        return false;
    }
    return true;
}

} // namespace

bool ZipReader::unpack(const QString& archivePath, const QString& folder, QString* error, QStringList* written)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!QFileInfo(archivePath).isFile())
        return fail(QStringLiteral("no archive at %1").arg(archivePath));
    unzFile zip = unzOpen64(QFile::encodeName(archivePath).constData());
    if (!zip)
        return fail(QStringLiteral("not a zip archive"));
    struct Closer {
        unzFile z;
        ~Closer() { unzClose(z); }
    } closer{zip};

    const QDir root(folder);
    if (!root.mkpath(QStringLiteral(".")))
        return fail(QStringLiteral("cannot create %1").arg(folder));
    const QString rootPath = root.absolutePath() + u'/';

    // Every header is checked, and the sizes added up, before anything is written: minizip reads
    // no more of an entry than its header declares (and checks its CRC), so an archive whose
    // totals are within the caps cannot write more than them.
    int status = unzGoToFirstFile(zip);
    if (status != UNZ_OK)
        return fail(QStringLiteral("the archive is empty or damaged"));
    quint64 entries = 0;
    quint64 total = 0;
    while (status == UNZ_OK) {
        unz_file_info64 info;
        QString entry, why;
        if (!readEntry(zip, &info, &entry, &why))
            return fail(why);
        const QString target = QDir::cleanPath(rootPath + entry);
        if (entry.startsWith(u'/') || !(target + u'/').startsWith(rootPath))
            return fail(QStringLiteral("entry %1 leaves the folder").arg(entry));
        if (++entries > kMaxEntries)
            return fail(QStringLiteral("the archive has more than %1 entries").arg(kMaxEntries));
        if (info.uncompressed_size > kMaxUnpackedBytes - total)
            return fail(QStringLiteral("the archive unpacks to more than %1 bytes").arg(kMaxUnpackedBytes));
        total += info.uncompressed_size;
        status = unzGoToNextFile(zip);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE)
        return fail(QStringLiteral("the archive is damaged"));

    status = unzGoToFirstFile(zip);
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    while (status == UNZ_OK) {
        unz_file_info64 info;
        QString entry, why;
        if (!readEntry(zip, &info, &entry, &why))
            return fail(why);
        const QString target = QDir::cleanPath(rootPath + entry);
        if (entry.endsWith(u'/')) {
            root.mkpath(target);
        } else {
            QDir().mkpath(QFileInfo(target).absolutePath());
            if (unzOpenCurrentFile(zip) != UNZ_OK)
                return fail(QStringLiteral("cannot open entry %1").arg(entry));
            QFile out(target);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                unzCloseCurrentFile(zip);
                return fail(QStringLiteral("cannot write %1").arg(target));
            }
            int n = 0;
            while ((n = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()))) > 0)
                out.write(buffer.constData(), n);
            // Closing checks the entry's CRC: a damaged entry is caught here.
            const int closed = unzCloseCurrentFile(zip);
            if (n < 0 || closed != UNZ_OK || quint64(out.size()) != info.uncompressed_size)
                return fail(QStringLiteral("entry %1 is damaged").arg(entry));
            if (written)
                *written << target;
        }
        status = unzGoToNextFile(zip);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE)
        return fail(QStringLiteral("the archive is damaged"));
    return true;
}

} // namespace platform

bool zarvoUnpackZip(const QString& archivePath, const QString& folder, QString* error, QStringList* written)
{
    return platform::ZipReader::unpack(archivePath, folder, error, written);
}
