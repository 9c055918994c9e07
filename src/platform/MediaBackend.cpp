/*
 * Loads the media module's entry point once, on first call, and hands out the backend it returns
 * for the life of the process.
 */
#include "MediaBackend.h"

#include "Module.h"

namespace platform {

MediaBackend& MediaBackend::shared()
{
    static MediaBackend* const backend = [] {
        const auto get = reinterpret_cast<Get>(Module::required(Module::Entry::MediaBackend));
        return get();
    }();
    return *backend;
}

} // namespace platform
