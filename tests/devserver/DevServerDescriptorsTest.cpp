// A school out of file descriptors (many phones connected under a low limit): it says it cannot
// answer now, never that a file it has is missing, and a new client waits at the door until a
// descriptor is free. Everything talks to 127.0.0.1 only; every wait is bounded.
#include "TestSupport.h"

#include "DevRawConnection.h"

#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace devserverdescriptors {

using devwire::RawConnection;

// Every descriptor the process may open is taken while it lives (the limit lowered first, so
// that there are not a million of them to take).
class NoDescriptorsLeft {
public:
    NoDescriptorsLeft()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_limit);
        rlimit lower = m_limit;
        lower.rlim_cur = std::min<rlim_t>(lower.rlim_cur, 4096);
        ::setrlimit(RLIMIT_NOFILE, &lower);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            m_taken.push_back(fd);
    }
    ~NoDescriptorsLeft()
    {
        for (const int fd : m_taken)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &m_limit);
    }
    NoDescriptorsLeft(const NoDescriptorsLeft&) = delete;
    NoDescriptorsLeft& operator=(const NoDescriptorsLeft&) = delete;

private:
    rlimit m_limit{};
    std::vector<int> m_taken;
};

std::string get(const char* path) { return std::string("GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; }

// The status of the latest answer a connection received.
std::string lastStatus(const std::string& received)
{
    const size_t at = received.rfind("HTTP/1.1 ");
    return at == std::string::npos ? std::string() : received.substr(at + 9, 3);
}

TEST(DevServerDescriptors, AFileThatIsThereIsNeverAnsweredMissingAndANewClientWaitsAtTheDoor)
{
    dev::DevServer server;
    ASSERT_TRUE(server.start(0));
    const struct {
        const char* path;
        const char* status;
    } cases[] = {{"/appcard.html", "503"}, {"/no-such-page.html", "404"}};
    // Connections the school took while it had descriptors, each answered once.
    std::vector<std::unique_ptr<RawConnection>> taken;
    for (size_t i = 0; i < std::size(cases); ++i) {
        taken.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(taken.back()->connected());
        ASSERT_TRUE(taken.back()->send(get("/download.html")));
        ASSERT_TRUE(zvtest::waitUntil([&] { return taken.back()->answers() == 1; }));
    }
    RawConnection door(server.port(), false);
    {
        const NoDescriptorsLeft out;
        for (size_t i = 0; i < std::size(cases); ++i) {
            ASSERT_TRUE(taken[i]->send(get(cases[i].path))) << cases[i].path;
            ASSERT_TRUE(zvtest::waitUntil([&] { return taken[i]->answers("HTTP/1.1 ") == 2; })) << cases[i].path;
            EXPECT_EQ(lastStatus(taken[i]->received()), cases[i].status) << cases[i].path;
        }
        ASSERT_TRUE(door.connect());
        ASSERT_TRUE(door.send(get("/appcard.html")));
    }
    // A descriptor is free again: the client at the door is taken, and the file is there.
    ASSERT_TRUE(door.closedWithin(zvtest::kAnswerWaitMs, true));
    EXPECT_EQ(lastStatus(door.received()), "200") << door.received().substr(0, 40);
    server.stop();
}

} // namespace devserverdescriptors
