/*
 * Resolves the app's data folder once, under a mutex, and creates it on disk. setHome replaces the
 * folder, and documentsPath builds and creates a subfolder beneath it.
 */
#include "Sandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QStandardPaths>

namespace platform {

namespace {
QMutex g_mutex;
QString g_home;
}

QString Sandbox::home()
{
    QMutexLocker lock(&g_mutex);
    if (g_home.isEmpty()) {
        const QString env = qEnvironmentVariable("ZARVO_HOME");
        g_home = env.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : env;
        // Used when the platform reports no writable app-data location.
        if (g_home.isEmpty())
            g_home = QDir::homePath() + QStringLiteral("/.") + QCoreApplication::applicationName().toLower();
        QDir().mkpath(g_home);
    }
    return g_home;
}

QString Sandbox::documentsPath()
{
    const QString path = home() + QStringLiteral("/Documents");
    QDir().mkpath(path);
    return path;
}

void Sandbox::setHome(const QString& path)
{
    QMutexLocker lock(&g_mutex);
    g_home = path;
    QDir().mkpath(g_home);
}

} // namespace platform
