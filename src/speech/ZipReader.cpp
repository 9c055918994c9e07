#include "ZipReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <minizip/unzip.h>

namespace platform {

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

    int status = unzGoToFirstFile(zip);
    if (status != UNZ_OK)
        return fail(QStringLiteral("the archive is empty or damaged"));
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    while (status == UNZ_OK) {
        unz_file_info64 info;
        char name[1024];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return fail(QStringLiteral("the archive is damaged"));
        const QString entry = QString::fromUtf8(name);
        const QString target = QDir::cleanPath(rootPath + entry);
        if (entry.startsWith(u'/') || !(target + u'/').startsWith(rootPath))
            return fail(QStringLiteral("entry %1 leaves the folder").arg(entry));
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
