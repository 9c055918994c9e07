#pragma once
#include <QString>

namespace platform {

// A library the program loads when it first needs it rather than at start, for the large ones
// no first screen uses. They are loaded by full path from the module folder (moduleFolder()),
// never by bare name: a bare name would depend on the library search path of whoever calls
// dlopen, which a wrapper (a sanitizer's interceptor, a launcher) changes.
class Module {
public:
    // What the platform looks up: the program says which library and entry point serve each,
    // before first use; the platform knows none of them.
    enum class Entry { MediaBackend, SpeechRecogniser, SpeechUnpack, WebContent, PdfContent, Count };
    static void install(Entry what, const char* library, const char* name);

    // The installed entry point, its library loaded on first use; nullptr (with a warning) when
    // none was installed or it cannot be found.
    static void* entry(Entry what);
    // The same for one the program cannot do without: ends the program with the reason.
    static void* required(Entry what);

    // The named entry point of the library (a file name in the module folder), loaded on first
    // use; nullptr (with a warning that names the file looked for) when the library or the entry
    // point cannot be found.
    static void* entry(const char* library, const char* name);

    // The folder modules are loaded from: the setting ZARVO_MODULE_DIR when set (tests, a
    // package that keeps its modules elsewhere); otherwise the nearest folder named "modules" in
    // the program's own folder or at most two levels above it (an installed program keeps them
    // beside itself; in the build, every program sits at most two levels under the build folder,
    // which holds them). When there is none, "modules" beside the program.
    static QString moduleFolder();
    // The file the library is loaded from.
    static QString pathOf(const char* library);
};

} // namespace platform
