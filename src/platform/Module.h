#pragma once

namespace platform {

// A library the program loads when it first needs it rather than at start, for the large ones
// no first screen uses. The build puts such libraries in one folder that is in the library path
// of every program it builds; since this code is part of the program, dlopen searches there.
class Module {
public:
    // The named entry point of the library, which is loaded on first use; nullptr (with a
    // warning) when the library or the entry point cannot be found.
    static void* entry(const char* library, const char* name);
};

} // namespace platform
