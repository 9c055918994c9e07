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

} // namespace platform
