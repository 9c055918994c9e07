// The office converter's gate (src/office/Gate.cpp) in a program of its own, without the suite:
//
//   zarvo-gate-probe <folder> <name>...
//
// Before the gate shuts it holds open what only a descriptor can name: the file
// <folder>/outside/deleted and the folder <folder>/outside/gone (both then removed, while held),
// a pipe and a local socket. It then shuts the gate with
// <folder>/allowed as the suite's temporary folder (read and written) and nothing else of
// <folder>, and opens each name for reading, one line each: the name, a tab, and "opened" or the
// error's name. In a name, "{deleted}", "{gone}", "{pipe}" and "{socket}" stand for the
// descriptor's number.
// Plain C++, never sanitized, as the converter is not.
#include "Gate.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void replace(std::string& text, const std::string& what, int fd)
{
    for (size_t at; (at = text.find(what)) != std::string::npos;)
        text.replace(at, what.size(), std::to_string(fd));
}

const char* errorName(int error)
{
    switch (error) {
    case EACCES:
        return "EACCES";
    case ENOENT:
        return "ENOENT";
    case ENOTDIR:
        return "ENOTDIR";
    default:
        return std::strerror(error);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> <name>...\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::string deletedPath = folder + "/outside/deleted";
    const std::string gonePath = folder + "/outside/gone";
    const int deleted = ::open(deletedPath.c_str(), O_RDONLY | O_CLOEXEC);
    const int gone = ::open(gonePath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int pipeEnds[2] = {-1, -1};
    int socketEnds[2] = {-1, -1};
    if (deleted < 0 || gone < 0 || ::unlink(deletedPath.c_str()) != 0 || ::rmdir(gonePath.c_str()) != 0 || ::pipe(pipeEnds) != 0
        || ::socketpair(AF_UNIX, SOCK_STREAM, 0, socketEnds) != 0) {
        std::perror("cannot hold what the gate is asked of");
        return 2;
    }
    gate::shut((folder + "/allowed").c_str(), (folder + "/profile").c_str(), "");
    for (int i = 2; i < argc; ++i) {
        std::string name = argv[i];
        replace(name, "{deleted}", deleted);
        replace(name, "{gone}", gone);
        replace(name, "{pipe}", pipeEnds[0]);
        replace(name, "{socket}", socketEnds[0]);
        const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        const int error = errno;
        std::printf("%s\t%s\n", argv[i], fd >= 0 ? "opened" : errorName(error));
        if (fd >= 0)
            ::close(fd);
    }
    return 0;
}
