/*
 * Builds the app's folder paths from the sandbox, making the caches folder and any sub folder on
 * disk, with their parents, when it is missing.
 */
#include "NSStringFile.h"

#include "Sandbox.h"

#include <QDir>
#include <QFileInfo>

QString NSStringFile::documentFolder() { return platform::Sandbox::documentsPath(); }

QString NSStringFile::cachesFolder() { return createSubFolder(platform::Sandbox::home(), QStringLiteral("Caches")); }

QString NSStringFile::createSubFolder(const QString& folder, const QString& name)
{
    const QString path = QStringLiteral("%1/%2").arg(folder, name);
    if (!QFileInfo(path).isDir())
        QDir().mkpath(path);
    return path;
}
