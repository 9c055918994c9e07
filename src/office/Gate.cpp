// The gate (Gate.h): this program's own definitions of the C library's functions that open a file
// by its name. The program is the first place the dynamic linker looks for a symbol (its exported
// ones are listed in gate.symbols), so that every library of the process that calls one of these
// (the suite's system layer, through which its content broker, its streams and its XML reader
// open files; the libraries it uses, which open theirs themselves) calls this one instead, and the
// C library's only behind it. What is left outside: the C library's calls among its own functions
// (it reads its own files by their fixed names: the user database, the processors online) and the
// dynamic loader's (the libraries the suite loads, by the names its component registry gives);
// neither ever takes a name from a document. The kernel's confinement (the app's BoxedProcess)
// stays around it all.
//
// Nothing here allocates of its own (the C library's path resolution may, for a path longer than
// a kilobyte): a file is opened from everywhere, memory-starved code too.
// The C library's declarations as they are, not redirected to other names or wrapped.
#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS
#include "Gate.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <dirent.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

enum Access : unsigned { Read = 1, Write = 2, Create = 4 };

// Where in its profile the suite unpacks a document's own fonts (its EmbeddedFontsHelper).
constexpr char kDocumentFonts[] = "user/temp/embeddedfonts/fromdocs";

struct Root {
    char path[PATH_MAX];
    size_t length;
    unsigned access;
};

constexpr int kRoots = 40;
Root g_roots[kRoots];
int g_rootCount = 0;
// The document's folder, swapped between two slots so that a reader on another thread never sees
// one half written.
Root g_documents[2];
std::atomic<int> g_document{-1};
std::atomic<bool> g_shut{false};
bool g_log = false;

void say(const char* a, const char* b = "", const char* c = "")
{
    for (const char* part : {a, b, c})
        if (const size_t length = std::strlen(part))
            [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, part, length);
}

// For whoever looks into what is refused (ZARVO_OFFICE_GATE_LOG set): the path, and the library
// that asked for it.
void tell(const char* path)
{
    void* frames[8];
    const int count = ::backtrace(frames, 8);
    Dl_info own = {};
    ::dladdr(reinterpret_cast<void*>(&tell), &own);
    const char* by = "?";
    for (int i = 0; i < count; ++i) {
        Dl_info caller = {};
        if (::dladdr(frames[i], &caller) && caller.dli_fbase != own.dli_fbase && caller.dli_fname) {
            by = caller.dli_fname;
            break;
        }
    }
    say("gate: refused ", path ? path : "(null)", " for ");
    say(by, "\n");
}

// The path as the kernel resolves it: `real` when the file is there; for one that is not, its
// folder's resolved path and its name (the file it would make). False when neither can be told.
bool resolve(const char* path, char* real, bool* exists)
{
    if (::realpath(path, real)) {
        *exists = true;
        return true;
    }
    if (errno != ENOENT)
        return false;
    // A name that is a link leading nowhere would make the file it leads to.
    struct stat link = {};
    if (::lstat(path, &link) == 0)
        return false;
    const char* slash = std::strrchr(path, '/');
    if (!slash || slash[1] == '\0' || std::strcmp(slash + 1, ".") == 0 || std::strcmp(slash + 1, "..") == 0)
        return false;
    char folder[PATH_MAX];
    const size_t folderLength = size_t(slash - path);
    if (folderLength >= sizeof folder)
        return false;
    std::memcpy(folder, path, folderLength);
    folder[folderLength] = '\0';
    if (!::realpath(folderLength ? folder : "/", real))
        return false;
    const size_t used = std::strlen(real);
    const size_t name = std::strlen(slash + 1);
    if (used + 1 + name >= PATH_MAX)
        return false;
    real[used] = '/';
    std::memcpy(real + used + 1, slash + 1, name + 1);
    *exists = false;
    return true;
}

// The path named relative to the folder (a descriptor, or the working folder), made absolute.
bool absolute(int folder, const char* path, char* out)
{
    if (path[0] == '/') {
        if (std::strlen(path) >= PATH_MAX)
            return false;
        std::strcpy(out, path);
        return true;
    }
    size_t length = 0;
    if (folder == AT_FDCWD) {
        if (!::getcwd(out, PATH_MAX))
            return false;
        length = std::strlen(out);
    } else {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", folder);
        const ssize_t got = ::readlink(link, out, PATH_MAX - 1);
        if (got <= 0)
            return false;
        length = size_t(got);
    }
    const size_t name = std::strlen(path);
    if (length + 1 + name >= PATH_MAX)
        return false;
    out[length] = '/';
    std::memcpy(out + length + 1, path, name + 1);
    return true;
}

bool within(const char* real, const Root& root)
{
    return root.length > 0 && std::strncmp(real, root.path, root.length) == 0
        && (real[root.length] == '\0' || real[root.length] == '/' || root.path[root.length - 1] == '/');
}

unsigned granted(const char* real)
{
    unsigned access = 0;
    for (int i = 0; i < g_rootCount; ++i)
        if (within(real, g_roots[i]))
            access |= g_roots[i].access;
    if (const int document = g_document.load(std::memory_order_acquire); document >= 0 && within(real, g_documents[document]))
        access |= Read | Write | Create;
    return access;
}

// Whether the kernel finds the name (itself, not what a link leads to); a name it cannot look
// at counts as found.
bool found(int folder, const char* path)
{
    struct stat about = {};
    return ::fstatat(folder, path, &about, AT_SYMLINK_NOFOLLOW) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

// Whether the file may be opened so: read (an existing file's content), written (an existing
// file), made (a file not there).
bool allowed(int folder, const char* path, bool reads, bool writes, bool creates)
{
    if (!g_shut.load(std::memory_order_acquire))
        return true;
    char whole[PATH_MAX];
    char real[PATH_MAX];
    bool exists = false;
    bool ok = path && absolute(folder, path, whole) && resolve(whole, real, &exists);
    // Not there, nor its folder: the kernel says so, unless it would be made. But only what the
    // kernel itself does not find: a name it finds that cannot be resolved (a link leading
    // nowhere, the link in /proc of a descriptor's file deleted while held open, of a pipe or of
    // a socket, or a path through one) opens whatever the kernel finds behind it, which no
    // folder here can be told of.
    if (!ok && path && !creates && (errno == ENOENT || errno == ENOTDIR) && !found(folder, path))
        return true;
    if (ok) {
        const unsigned access = granted(real);
        if (exists)
            ok = (!reads || (access & Read)) && (!writes || (access & Write));
        else
            ok = !creates || (access & (Create | Write));
    }
    if (!ok) {
        if (g_log)
            tell(path);
        errno = EACCES;
    }
    return ok;
}

bool allowedOpen(int folder, const char* path, int flags)
{
    const int mode = flags & O_ACCMODE;
    const bool creates = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    return allowed(folder, path, mode != O_WRONLY, mode != O_RDONLY || (flags & O_TRUNC) || creates, creates);
}

int openAt(int folder, const char* path, int flags, mode_t mode)
{
    if (!allowedOpen(folder, path, flags))
        return -1;
    return int(::syscall(SYS_openat, folder, path, flags, mode));
}

mode_t modeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int)) : 0;
}

// What a stream's mode asks of its file.
bool allowedStream(const char* path, const char* mode)
{
    const bool plus = mode && std::strchr(mode, '+');
    const bool reads = !mode || mode[0] == 'r' || plus;
    const bool writes = mode && (mode[0] == 'w' || mode[0] == 'a' || plus);
    const bool creates = mode && (mode[0] == 'w' || mode[0] == 'a');
    return allowed(AT_FDCWD, path, reads, writes, creates);
}

// A null path changes the mode of the stream's own file, which was let through before.
FILE* reopenAllowed(FILE* (*real)(const char*, const char*, FILE*), const char* path, const char* mode, FILE* stream)
{
    if (path && !allowedStream(path, mode)) {
        std::fclose(stream);
        return nullptr;
    }
    return real(path, mode, stream);
}

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// False when the path cannot be resolved (not there).
bool addRoot(const char* path, unsigned access)
{
    if (g_rootCount >= kRoots)
        return false;
    Root& root = g_roots[g_rootCount];
    if (!::realpath(path, root.path))
        return false;
    root.length = std::strlen(root.path);
    root.access = access;
    ++g_rootCount;
    return true;
}

void addRoot(const char* folder, const char* inside, unsigned access, bool make = false)
{
    char path[PATH_MAX];
    if (!folder || std::snprintf(path, sizeof path, "%s/%s", folder, inside) >= int(sizeof path))
        return;
    // Made now when the suite makes it later: a folder's place is resolved once.
    for (char* slash = make ? std::strchr(path + std::strlen(folder) + 1, '/') : nullptr; slash; slash = std::strchr(slash + 1, '/')) {
        *slash = '\0';
        ::mkdir(path, 0700);
        *slash = '/';
    }
    if (make)
        ::mkdir(path, 0700);
    addRoot(path, access);
}

} // namespace

namespace gate {

void shut(const char* temporary, const char* profile, const char* suite)
{
    g_log = std::getenv("ZARVO_OFFICE_GATE_LOG") != nullptr;
    g_rootCount = 0;
    addRoot(temporary, Read | Write | Create);
    addRoot(profile, Create);
    // The suite keeps its settings in its profile, made anew by name each time, its UI's
    // customisations, its icons' cache and the fonts' cache of its home; nothing else of it (its
    // settings among them) is read.
    addRoot(profile, "user/config/soffice.cfg", Read | Write | Create, true);
    addRoot(profile, "cache", Read | Write | Create, true);
    addRoot(profile, "home/.cache/fontconfig", Read | Write | Create, true);
    // The fonts a document carries, which the suite unpacks there to draw them: the program
    // empties the folder before and after each document (gate::documentFonts), so that what is
    // read there is the document's own.
    addRoot(profile, kDocumentFonts, Read | Write | Create, true);
    if (suite && *suite)
        for (const char* definitions :
             {"share/config/soffice.cfg", "share/palette", "share/calc/styles.xml", "share/filter/oox-drawingml-cs-presets",
              "share/filter/oox-drawingml-adj-names", "share/filter/vml-shape-types", "share/fonts", "program/resource"})
            addRoot(suite, definitions, Read);
    for (const char* fonts : {"/usr/share/fonts", "/usr/local/share/fonts", "/usr/share/fontconfig", "/etc/fonts",
                              "/var/cache/fontconfig"})
        addRoot(fonts, Read);
    addRoot("/dev/null", Read | Write);
    addRoot("/dev/urandom", Read);
    g_shut.store(true, std::memory_order_release);
}

std::string documentFonts(const char* profile) { return std::string(profile) + '/' + kDocumentFonts; }

void setDocumentFolder(const char* folder)
{
    if (!folder) {
        g_document.store(-1, std::memory_order_release);
        return;
    }
    const int slot = g_document.load(std::memory_order_acquire) == 0 ? 1 : 0;
    Root& root = g_documents[slot];
    if (!::realpath(folder, root.path)) {
        g_document.store(-1, std::memory_order_release);
        return;
    }
    root.length = std::strlen(root.path);
    root.access = Read | Write | Create;
    g_document.store(slot, std::memory_order_release);
}

} // namespace gate

// The C library's entry points, as it declares them.
extern "C" {

int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAt(AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAt(AT_FDCWD, path, flags, mode);
}

int __open_2(const char* path, int flags) { return openAt(AT_FDCWD, path, flags, 0); }
int __open64_2(const char* path, int flags) { return openAt(AT_FDCWD, path, flags, 0); }

int openat(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAt(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAt(folder, path, flags, mode);
}

int __openat_2(int folder, const char* path, int flags) { return openAt(folder, path, flags, 0); }
int __openat64_2(int folder, const char* path, int flags) { return openAt(folder, path, flags, 0); }

int creat(const char* path, mode_t mode) { return openAt(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode); }
int creat64(const char* path, mode_t mode) { return openAt(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode); }

FILE* fopen(const char* path, const char* mode)
{
    static const auto real = next<FILE* (*)(const char*, const char*)>("fopen");
    return allowedStream(path, mode) ? real(path, mode) : nullptr;
}

FILE* fopen64(const char* path, const char* mode)
{
    static const auto real = next<FILE* (*)(const char*, const char*)>("fopen64");
    return allowedStream(path, mode) ? real(path, mode) : nullptr;
}

FILE* freopen(const char* path, const char* mode, FILE* stream)
{
    static const auto real = next<FILE* (*)(const char*, const char*, FILE*)>("freopen");
    return reopenAllowed(real, path, mode, stream);
}

FILE* freopen64(const char* path, const char* mode, FILE* stream)
{
    static const auto real = next<FILE* (*)(const char*, const char*, FILE*)>("freopen64");
    return reopenAllowed(real, path, mode, stream);
}

DIR* opendir(const char* path)
{
    static const auto real = next<DIR* (*)(const char*)>("opendir");
    return allowed(AT_FDCWD, path, true, false, false) ? real(path) : nullptr;
}

using Filter = int (*)(const dirent*);
using Order = int (*)(const dirent**, const dirent**);

int scandir(const char* path, dirent*** list, Filter filter, Order order)
{
    static const auto real = next<int (*)(const char*, dirent***, Filter, Order)>("scandir");
    return allowed(AT_FDCWD, path, true, false, false) ? real(path, list, filter, order) : -1;
}

int scandirat(int folder, const char* path, dirent*** list, Filter filter, Order order)
{
    static const auto real = next<int (*)(int, const char*, dirent***, Filter, Order)>("scandirat");
    return allowed(folder, path, true, false, false) ? real(folder, path, list, filter, order) : -1;
}

} // extern "C"
