#pragma once

namespace platform {

// A library the program loads when it first needs it rather than at start, for the large ones
// no first screen uses. The build puts such libraries in one folder that is in the library path
// of every program it builds; since this code is part of the program, dlopen searches there.
class Module {
public:
    // What the platform looks up: the program says which library and entry point serve each,
    // before first use; the platform knows none of them.
    enum class Entry { MediaBackend, SpeechRecogniser, SpeechUnpack, WebContent };
    static void install(Entry what, const char* library, const char* name);

    // The installed entry point, its library loaded on first use; nullptr (with a warning) when
    // none was installed or it cannot be found.
    static void* entry(Entry what);
    // The same for one the program cannot do without: ends the program with the reason.
    static void* required(Entry what);

    // The named entry point of the library, loaded on first use; nullptr (with a warning) when
    // the library or the entry point cannot be found.
    static void* entry(const char* library, const char* name);
};

} // namespace platform
