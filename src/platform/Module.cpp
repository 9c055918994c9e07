/*
 * Finds the folder that modules live in, loads a library from it by full path with dlopen, and
 * looks up a symbol in it. A table indexed by Entry records the library and symbol the program
 * installed for each entry. entry(Entry) reads that table and warns on failure, while
 * required(Entry) ends the program instead. install must run for an entry before its first lookup.
 */
#include "Module.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <dlfcn.h>

namespace platform {

QString Module::moduleFolder()
{
    // A non-empty setting wins over any search; a relative value is made absolute against the
    // current folder.
    const QString set = qEnvironmentVariable("ZARVO_MODULE_DIR");
    if (!set.isEmpty())
        return QDir(set).absolutePath();
    // The program's own file, whoever started it and from whichever folder.
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    QDir dir = QFileInfo(program).absoluteDir();
    const QString beside = dir.filePath(QStringLiteral("modules"));
    // Checks the program's folder and at most two parents, nearest first; cdUp fails at the root
    // and stops early.
    for (int up = 0; up <= 2; ++up) {
        if (QFileInfo(dir.filePath(QStringLiteral("modules"))).isDir())
            return dir.filePath(QStringLiteral("modules"));
        if (!dir.cdUp())
            break;
    }
    return beside;
}

QString Module::pathOf(const char* library)
{
    return moduleFolder() + u'/' + QString::fromUtf8(library);
}

void* Module::entry(const char* library, const char* name)
{
    const QByteArray path = QFile::encodeName(pathOf(library));
    // Loading twice returns the same handle; the library stays for the life of the process.
    void* handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        qWarning("cannot load %s: %s", path.constData(), dlerror());
        return nullptr;
    }
    void* symbol = dlsym(handle, name);
    if (!symbol)
        qWarning("%s has no %s", path.constData(), name);
    return symbol;
}

namespace {
struct InstalledEntry {
    const char* library = nullptr;
    const char* name = nullptr;
};
// One slot per Entry, zero-initialised, so an entry never installed has a null library and name.
InstalledEntry g_installedEntries[int(Module::Entry::Count)];
} // namespace

void Module::install(Entry what, const char* library, const char* name)
{
    g_installedEntries[int(what)] = {library, name};
}

void* Module::entry(Entry what)
{
    const InstalledEntry& e = g_installedEntries[int(what)];
    if (!e.library || !e.name) {
        qWarning("no library was installed for entry point %d", int(what));
        return nullptr;
    }
    return entry(e.library, e.name);
}

void* Module::required(Entry what)
{
    void* symbol = entry(what);
    if (!symbol) {
        const InstalledEntry& e = g_installedEntries[int(what)];
        if (!e.library)
            qFatal("no library was installed for entry point %d", int(what));
        qFatal("cannot use %s (entry point %s)", QFile::encodeName(pathOf(e.library)).constData(), e.name);
    }
    return symbol;
}

} // namespace platform
