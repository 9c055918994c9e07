#include "MediaBackend.h"

#include "Module.h"

namespace platform {

MediaBackend& MediaBackend::shared()
{
    static MediaBackend* const backend = [] {
        const auto get = reinterpret_cast<Get>(Module::entry(kModule, kGet));
        if (!get)
            qFatal("the media module %s cannot be used", kModule);
        return get();
    }();
    return *backend;
}

} // namespace platform
