// A stand-in for the office converter that takes memory as the suite does with a heavy document.
// A stand-in converter's script hands its process over to it (exec) in the middle of a request,
// with the request's output:
//
//   zarvo-hungry-converter abort <output>              takes memory until its cap refuses more,
//                                                      says so as the converter does ("memory"),
//                                                      and aborts
//   zarvo-hungry-converter stuck <output>              takes memory until its cap refuses more and
//                                                      keeps it, answering every request, this one
//                                                      and the next, "unreadable", without a word
//                                                      of memory (as a failure in the suite's C
//                                                      libraries leaves it)
//   zarvo-hungry-converter keep<MB> <output> <pdf>     takes that much memory and keeps it, making
//                                                      every request's PDF a copy of <pdf>
//   zarvo-hungry-converter later<MB> <output> <pdf> <gate> <tries> [hang]
//                                                      makes this request's PDF a copy of <pdf>,
//                                                      then, once the file <gate> is there, takes
//                                                      that much memory and keeps it (a converter
//                                                      that grew after its document); every later
//                                                      request it notes in the file <tries> and
//                                                      answers as `stuck` does, or, with "hang",
//                                                      never answers (a document that runs it past
//                                                      its time limit)
//
// The memory is asked for and never touched: it counts against the cap as much as memory written,
// and costs the machine nothing. Plain C++, neither Qt nor anything of ours, never sanitized (the
// sanitizers' reserved memory does not fit under a small cap).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void say(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Takes memory in blocks, smaller and smaller, until not even 64 KB more is given.
std::vector<void*> takeAll()
{
    std::vector<void*> taken;
    taken.reserve(1 << 16);
    for (size_t block = size_t(16) << 20; block >= size_t(64) << 10;) {
        if (void* got = std::malloc(block))
            taken.push_back(got);
        else
            block /= 2;
    }
    return taken;
}

bool copy(const char* from, const std::string& to)
{
    FILE* in = std::fopen(from, "rb");
    FILE* out = std::fopen(to.c_str(), "wb");
    bool copied = in && out;
    char buffer[8192];
    for (size_t got; copied && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        copied = std::fwrite(buffer, 1, got, out) == got;
    if (in)
        std::fclose(in);
    if (out)
        copied = std::fclose(out) == 0 && copied;
    return copied;
}

// The output (and input) of the next request read from standard input, or nothing once it closes.
bool nextOutput(std::string* output, std::string* input = nullptr)
{
    char* line = nullptr;
    size_t capacity = 0;
    const bool got = ::getline(&line, &capacity, stdin) > 0;
    std::string request = got ? line : "";
    std::free(line);
    if (!request.empty() && request.back() == '\n')
        request.pop_back();
    *output = request.substr(request.rfind('\t') + 1);
    if (input) {
        const size_t from = request.find('\t') + 1;
        *input = request.substr(from, request.rfind('\t') - from);
    }
    return got;
}

} // namespace

// Held where the compiler cannot see that it is never used, or the memory would not be taken.
void* volatile heldLater = nullptr;

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::string mode = argv[1];
    std::string output = argv[2];
    if (mode == "abort") {
        const std::vector<void*> taken = takeAll();
        say("memory\tthe stand-in ran into the memory cap");
        std::abort();
    }
    if (mode == "stuck") {
        const std::vector<void*> taken = takeAll();
        do
            say("unreadable\tno filter read it");
        while (nextOutput(&output));
        return 0;
    }
    if (mode.rfind("later", 0) == 0 && (argc == 6 || (argc == 7 && std::strcmp(argv[6], "hang") == 0))) {
        const bool hangs = argc == 7;
        say(copy(argv[3], output) ? "done" : "failed\tno copy");
        while (::access(argv[4], F_OK) != 0)
            ::usleep(20000);
        heldLater = std::malloc(size_t(std::atol(mode.c_str() + 5)) << 20);
        std::vector<void*> taken;
        for (std::string input; nextOutput(&output, &input);) {
            if (FILE* tries = std::fopen(argv[5], "a")) {
                std::fprintf(tries, "%s\n", input.c_str());
                std::fclose(tries);
            }
            if (hangs)
                for (;;)
                    ::pause();
            if (taken.empty())
                taken = takeAll();
            say("unreadable\tno filter read it");
        }
        return 0;
    }
    if (mode.rfind("keep", 0) == 0 && argc == 4) {
        void* kept = std::malloc(size_t(std::atol(mode.c_str() + 4)) << 20);
        do
            say(kept && copy(argv[3], output) ? "done" : "failed\tno memory");
        while (nextOutput(&output));
        return 0;
    }
    return 2;
}
