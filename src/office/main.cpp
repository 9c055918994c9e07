// The office converter: starts LibreOffice once in this process, through LibreOfficeKit, and then
// turns one document after another into PDF, loaded hidden through the suite's UNO API (Suite.h),
// as the app asks over the pipe of its standard input and output.
//
//   zarvo-office <LibreOffice program folder> <profile folder URL>
//
// It says "ready" once the suite is loaded. Each request is a line "convert<TAB>input<TAB>output"
// (paths of the app's own work folder, the PDF beside the document: that folder is the only one
// of the app's the suite may open while it works on the document, Gate.h), answered by one line:
// "done" ("done<TAB>fonts" when the suite unpacked fonts the document carries, which it keeps: the
// app then replaces this converter), "unreadable<TAB>why" (no filter could read the input),
// "ioerror<TAB>why" (a file around the document could not be read or written: the input, the
// output's folder, the temporary folder) or "failed<TAB>why". While it
// works on a document it may also say "memory<TAB>why", once: the suite asked for memory that its
// cap had no room for, and whatever follows (an answer, or its end) came of that. It ends
// when the app closes the pipe or ends, whatever it is doing then, and always with _exit: tearing
// the suite down can itself crash, and there is nothing to save.
#include "Gate.h"
#include "Suite.h"

#include <LibreOfficeKit/LibreOfficeKitInit.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

namespace {

// The protocol's own descriptor: standard output itself is handed to standard error, so that
// nothing the suite prints can be taken for an answer.
int g_answers = -1;

void say(std::string line)
{
    line += '\n';
    const char* at = line.data();
    size_t left = line.size();
    while (left > 0) {
        const ssize_t written = ::write(g_answers, at, left);
        if (written <= 0)
            _exit(0); // the app is gone
        at += written;
        left -= size_t(written);
    }
}

// Whether the suite has run into the memory cap in the document under way, and what it handled
// failed allocations with before.
std::atomic<bool> g_outOfMemory{false};
std::new_handler g_suiteHandler = nullptr;

// Runs, on any thread, when the suite asks for memory that the cap has no room for. The app is
// told at once: the suite may end the process next (what it does not handle aborts it), or go on
// answering that it cannot read anything while it keeps what it took. Nothing here may allocate.
void outOfMemory()
{
    if (!g_outOfMemory.exchange(true)) {
        static const char line[] = "memory\tthe suite ran into the memory cap\n";
        [[maybe_unused]] const ssize_t written = ::write(g_answers, line, sizeof line - 1);
    }
    if (g_suiteHandler)
        g_suiteHandler();
    else
        throw std::bad_alloc();
}

// An error text on one line of the answer.
std::string oneLine(const char* text)
{
    std::string out = text && *text ? text : "no reason given";
    for (char& c : out)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    return out;
}

std::string failure(const std::string& what, const std::string& path) { return what + " " + path + ": " + std::strerror(errno); }

// Why a file could not be made and written in the folder, or nothing when it can, with room left
// for `room` bytes more.
std::string unwritable(const std::string& folder, off_t room)
{
    std::string probe = folder + "/.probe-XXXXXX";
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0)
        return failure("cannot make a file in", folder);
    std::string why;
    static const char block[65536] = {};
    if (::write(fd, block, sizeof block) != ssize_t(sizeof block))
        why = failure("cannot write in", folder);
    ::close(fd);
    ::unlink(probe.c_str());
    struct statvfs disk = {};
    if (why.empty() && ::statvfs(folder.c_str(), &disk) == 0 && off_t(disk.f_bavail) * off_t(disk.f_frsize) < room)
        why = "no room left in " + folder;
    return why;
}

// The suite's errors do not tell a document that it cannot read or write from a file around it
// that could not be read or written (a full disk, a folder taken away), and the app asks for
// another try only for the second: when the suite fails, the files are tried here. Why one failed,
// or nothing when they all work.
std::string fileTrouble(const std::string& input, const std::string& output)
{
    struct stat about = {};
    const int fd = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failure("cannot open", input);
    char first = 0;
    std::string why;
    if (::fstat(fd, &about) != 0 || (about.st_size > 0 && ::read(fd, &first, 1) != 1))
        why = failure("cannot read", input);
    else if (!S_ISREG(about.st_mode))
        why = input + " is not a file";
    ::close(fd);
    // A PDF may well be larger than its document, and the suite's temporary copies are as large.
    const off_t room = about.st_size + (off_t(1) << 20);
    const size_t slash = output.rfind('/');
    if (why.empty())
        why = unwritable(slash == std::string::npos ? std::string(".") : output.substr(0, std::max<size_t>(slash, 1)), room);
    const char* temporary = std::getenv("TMPDIR");
    if (why.empty() && temporary && *temporary)
        why = unwritable(temporary, room);
    return why;
}

// The app ending, by any road, ends the converter even in the middle of a document: the pipe's
// far end closes (a quit, a crash, a kill), or the process is handed to another parent.
void watchTheApp(pid_t app)
{
    std::thread([app] {
        for (;;) {
            pollfd input{STDIN_FILENO, 0, 0};
            ::poll(&input, 1, 500);
            if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) || ::getppid() != app)
                _exit(0);
        }
    }).detach();
}

// The local path of a file URL ("file:///…", its bytes percent-encoded), or nothing.
std::string pathOfUrl(const std::string& url)
{
    static const std::string scheme = "file://";
    if (url.compare(0, scheme.size(), scheme) != 0 || url.size() <= scheme.size() || url[scheme.size()] != '/')
        return {};
    std::string path;
    for (size_t i = scheme.size(); i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size() && std::isxdigit(static_cast<unsigned char>(url[i + 1]))
            && std::isxdigit(static_cast<unsigned char>(url[i + 2]))) {
            path += char(std::stoi(url.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += url[i];
        }
    }
    return path;
}

// The folder a path is in.
std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, std::max<size_t>(slash, 1));
}

// Removes the files of the folder (the fonts the suite unpacked from a document); whether there
// were any.
bool emptyFolder(const std::string& folder)
{
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return false;
    bool held = false;
    while (const dirent* entry = ::readdir(listing))
        if (entry->d_type != DT_DIR) {
            ::unlinkat(::dirfd(listing), entry->d_name, 0);
            held = true;
        }
    ::closedir(listing);
    return held;
}

// The folder this program is in, where its library is.
std::string ownFolder()
{
    char path[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    std::string self(path, length > 0 ? size_t(length) : 0);
    const size_t slash = self.rfind('/');
    return slash == std::string::npos ? std::string(".") : self.substr(0, slash);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <LibreOffice program folder> <profile folder URL>\n", argv[0]);
        return 2;
    }
    // Also set by the app before this program starts; said again in case it was started otherwise.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const pid_t app = ::getppid();
    if (app == 1)
        _exit(0);
    watchTheApp(app);
    g_answers = ::dup(STDOUT_FILENO);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);

    LibreOfficeKit* office = lok_init_2(argv[1], argv[2]);
    if (!office) {
        say("failed\tthe office suite could not be loaded from " + oneLine(argv[1]));
        _exit(1);
    }
    // Opened only now, so that its UNO runtime is the one the suite loaded from its own folder.
    const std::string library = ownFolder() + "/" ZARVO_SUITE_LIBRARY;
    void* suite = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto begin = suite ? reinterpret_cast<decltype(&zarvo_suite_begin)>(::dlsym(suite, "zarvo_suite_begin")) : nullptr;
    const auto convert = suite ? reinterpret_cast<decltype(&zarvo_suite_convert)>(::dlsym(suite, "zarvo_suite_convert")) : nullptr;
    if (!begin || !convert) {
        say("failed\tcannot load " + oneLine(library.c_str()) + ": " + oneLine(::dlerror()));
        _exit(1);
    }
    if (const char* why = begin(argv[1])) {
        say("failed\t" + oneLine(why));
        _exit(1);
    }
    g_suiteHandler = std::set_new_handler(outOfMemory);
    // The suite is up, and has read what it needs of its install to start. From now on the
    // process opens only what a conversion needs (Gate.h): whatever a document links to, and
    // wherever, is refused when the suite asks for it.
    const char* temporary = std::getenv("TMPDIR");
    const std::string profile = pathOfUrl(argv[2]);
    gate::shut(temporary ? temporary : "", profile.c_str(), folderOf(argv[1]).c_str());
    // A document's own fonts are unpacked here by their names (a docx's font by its name alone),
    // and one already there is taken as the document's: what another document left, in this
    // process or a converter before it, never is.
    const std::string documentFonts = gate::documentFonts(profile.c_str());
    emptyFolder(documentFonts);
    say("ready");

    char* line = nullptr;
    size_t capacity = 0;
    while (::getline(&line, &capacity, stdin) > 0) {
        std::string request(line);
        if (!request.empty() && request.back() == '\n')
            request.pop_back();
        const size_t first = request.find('\t');
        const size_t second = first == std::string::npos ? first : request.find('\t', first + 1);
        if (request.compare(0, first, "convert") != 0 || second == std::string::npos) {
            say("failed\tnot a request: " + oneLine(request.c_str()));
            continue;
        }
        const std::string input = request.substr(first + 1, second - first - 1);
        const std::string output = request.substr(second + 1);
        g_outOfMemory = false;
        // The document's own folder (its copy, and its PDF beside it) is open to the suite while
        // it works on it, and only then.
        gate::setDocumentFolder(folderOf(input).c_str());
        char why[1024] = {};
        const int outcome = convert(input.c_str(), output.c_str(), why, sizeof why);
        std::string answer = "done";
        if (outcome != ZarvoSuiteDone) {
            const std::string trouble = fileTrouble(input, output);
            if (!trouble.empty())
                answer = "ioerror\t" + oneLine(trouble.c_str());
            else
                answer = (outcome == ZarvoSuiteUnreadable ? "unreadable\t" : "failed\t") + oneLine(why);
        }
        gate::setDocumentFolder(nullptr);
        // The suite keeps a document's fonts for as long as it runs, their files gone: the app
        // replaces a converter that drew one.
        if (emptyFolder(documentFonts) && answer == "done")
            answer = "done\tfonts";
        say(answer);
    }
    _exit(0);
}
