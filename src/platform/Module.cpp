#include "Module.h"

#include <QtGlobal>
#include <dlfcn.h>

namespace platform {

void* Module::entry(const char* library, const char* name)
{
    // Loading twice returns the same handle; the library stays for the life of the process.
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        qWarning("cannot load %s: %s", library, dlerror());
        return nullptr;
    }
    void* symbol = dlsym(handle, name);
    if (!symbol)
        qWarning("%s has no %s", library, name);
    return symbol;
}

namespace {
struct InstalledEntry {
    const char* library = nullptr;
    const char* name = nullptr;
};
InstalledEntry g_installedEntries[4];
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
    if (!symbol)
        qFatal("the module of entry point %d cannot be used", int(what));
    return symbol;
}

} // namespace platform
