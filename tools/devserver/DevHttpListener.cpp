#include "DevHttpListener.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace dev {

namespace {

// The HTTP library serves a connection in a private member that holds its thread from the
// connection's first byte to its end, idle time between requests included. An explicit
// instantiation may name private members, so these reach the two this listener needs instead:
// the routine that reads and answers one request, and the listening socket whose validity the
// library checks before it streams an answer.
template <typename Tag, typename Tag::type Member>
struct Reach {
    friend typename Tag::type reached(Tag) { return Member; }
};
struct ServeRequest {
    using type = bool (httplib::Server::*)(httplib::Stream&, bool, bool&, const std::function<void(httplib::Request&)>&);
    friend type reached(ServeRequest);
};
struct ListeningSocket {
    using type = std::atomic<socket_t> httplib::Server::*;
    friend type reached(ListeningSocket);
};
template struct Reach<ServeRequest, &httplib::Server::process_request>;
template struct Reach<ListeningSocket, &httplib::Server::svr_sock_>;

// The connection whose request this thread answers.
thread_local int t_answering = -1;

constexpr uint64_t kWakeUpKey = 0;
constexpr uint64_t kDoorKey = 1;
// A head that has not ended by then is no head the library reads (it takes lines of 8 KB at most).
constexpr size_t kHeadLimit = 64 * 1024;
// What is read of one connection, and how many connections are taken, before the others have
// their turn.
constexpr int kReadsPerTurn = 16;
constexpr int kAcceptsPerTurn = 64;
// How long a worker waits for a connection's next request after an answer before the listener's
// thread takes the connection back.
constexpr int kLingerMs = 2;
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
constexpr int kWriteWaitMs = CPPHTTPLIB_WRITE_TIMEOUT_SECOND * 1000 + CPPHTTPLIB_WRITE_TIMEOUT_USECOND / 1000;

// Whether `events` come on the socket within `ms`.
bool ready(int socket, short events, int ms)
{
    pollfd p{socket, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, ms);
        if (n >= 0 || errno != EINTR)
            return n > 0;
    }
}

void addressOf(int socket, bool peer, std::string& ip, int& port)
{
    sockaddr_storage at{};
    socklen_t size = sizeof at;
    auto* a = reinterpret_cast<sockaddr*>(&at);
    if ((peer ? ::getpeername(socket, a, &size) : ::getsockname(socket, a, &size)) != 0)
        return;
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    if (::getnameinfo(a, size, host, sizeof host, service, sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host;
        port = std::atoi(service);
    }
}

bool sameText(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

std::string_view trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Where the request at the start of a connection's bytes ends, as the library will read it.
struct Framing {
    enum Kind {
        Coming,    // not wholly in yet
        Whole,     // its bytes are the first `end`
        Unframed,  // the library is handed the first `end` bytes and refuses the request; the connection then ends
    };
    Kind kind = Coming;
    size_t end = 0;
    bool waitsForContinue = false;  // coming: its head asks leave to send the body
};

Framing frame(std::string_view b, bool ended, size_t bodyLimit, const std::function<bool(const httplib::Request&)>& refusedUnread)
{
    const auto unframed = [](size_t end) { return Framing{Framing::Unframed, end, false}; };
    // The head: the request line, then header lines up to an empty one. The library reads a line
    // up to a line feed and takes it as a header only when a carriage return stands before it.
    size_t at = b.find('\n');
    if (at == std::string_view::npos)
        return b.size() > kHeadLimit ? unframed(b.size()) : Framing{};
    httplib::Request head;
    {
        std::string_view line = b.substr(0, at);
        const size_t space = line.find(' ');
        head.method = std::string(line.substr(0, space));
        line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        line = line.substr(0, line.find(' '));
        head.path = httplib::detail::decode_url(std::string(line.substr(0, line.find('?'))), false);
    }
    for (++at;;) {
        const size_t eol = b.find('\n', at);
        if (eol == std::string_view::npos)
            return b.size() > kHeadLimit ? unframed(b.size()) : Framing{};
        const std::string_view line = b.substr(at, eol - at);
        at = eol + 1;
        if (line == "\r")
            break;
        const size_t colon = line.find(':');
        if (line.empty() || line.back() != '\r' || colon == std::string_view::npos)
            continue;
        head.headers.emplace(std::string(trimmed(line.substr(0, colon))), std::string(trimmed(line.substr(colon + 1, line.size() - colon - 2))));
    }
    const size_t headEnd = at;
    if (refusedUnread(head))
        return unframed(headEnd);
    Framing coming{Framing::Coming, 0, sameText(head.get_header_value("Expect"), "100-continue")};
    if (sameText(head.get_header_value("Transfer-Encoding"), "chunked")) {
        // Chunks, each its length in hexadecimal on a line of its own, up to one of length 0 and
        // the line after it.
        for (;;) {
            const size_t eol = b.find('\n', at);
            if (eol == std::string_view::npos)
                break;
            size_t length = 0;
            if (std::from_chars(b.data() + at, b.data() + eol, length, 16).ec != std::errc())
                return unframed(b.size());
            at = eol + 1;
            if (length == 0) {
                const size_t last = b.find('\n', at);
                if (last == std::string_view::npos)
                    break;
                return {Framing::Whole, last + 1, false};
            }
            if (length > bodyLimit || b.size() - at < length + 2)
                break;
            at += length + 2;
        }
    } else if (head.has_header("Content-Length")) {
        const std::string length = head.get_header_value("Content-Length");
        size_t bytes = 0;
        const auto read = std::from_chars(length.data(), length.data() + length.size(), bytes);
        if (read.ec != std::errc() || read.ptr != length.data() + length.size() || bytes > bodyLimit)
            return unframed(headEnd);
        if (b.size() - headEnd >= bytes)
            return {Framing::Whole, headEnd + bytes, false};
    } else if (head.method == "POST" || head.method == "PUT" || head.method == "PATCH" || head.method == "DELETE" || head.method == "PRI") {
        // The library reads such a body up to the end of the connection.
        if (ended)
            return {Framing::Whole, b.size(), false};
    } else {
        return {Framing::Whole, headEnd, false};
    }
    return b.size() - headEnd > bodyLimit ? unframed(b.size()) : coming;
}

} // namespace

// A connection's bytes: the listener's thread takes in what comes, and a worker hands the
// library the request that is wholly in (never more, so that it never waits for the client), and
// writes its answer with the library's wait for each write. What came after the request stays for
// the next.
class DevHttpListener::Stream final : public httplib::Stream {
public:
    explicit Stream(int socket)
        : m_socket(socket)
    {
    }

    const std::string& received() const { return m_bytes; }
    void take(const char* data, size_t size) { m_bytes.append(data, size); }
    // The worker reads the first `end` bytes.
    void open(size_t end)
    {
        m_read = 0;
        m_end = end;
    }
    // The request is answered: what came after it is kept, and nothing more (an upload's many
    // megabytes are not held by an idle connection).
    void drop()
    {
        m_bytes = m_bytes.substr(m_end);
        m_read = m_end = 0;
        m_continued = false;
    }
    bool continued() const { return m_continued; }
    void setContinued() { m_continued = true; }

    bool is_readable() const override { return m_read < m_end; }
    bool is_writable() const override { return ready(m_socket, POLLOUT, kWriteWaitMs); }

    ssize_t read(char* ptr, size_t size) override
    {
        const size_t n = std::min(size, m_end - m_read);
        std::memcpy(ptr, m_bytes.data() + m_read, n);
        m_read += n;
        return ssize_t(n);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        // The listener gave the client leave to send its body as the head came; the library, which
        // sees the head only now that the body is in, would give it again.
        if (m_continued && std::string_view(ptr, size) == kContinue) {
            m_continued = false;
            return ssize_t(size);
        }
        for (;;) {
            if (!is_writable())
                return -1;
            const ssize_t n = ::send(m_socket, ptr, size, MSG_NOSIGNAL);
            if (n >= 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
                return n;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(m_socket, true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(m_socket, false, ip, port); }
    socket_t socket() const override { return m_socket; }

private:
    const int m_socket;
    std::string m_bytes;
    size_t m_read = 0;
    size_t m_end = 0;
    bool m_continued = false;
};

struct DevHttpListener::Connection {
    Connection(uint64_t key, int socket)
        : key(key)
        , socket(socket)
        , stream(socket)
    {
    }
    const uint64_t key;
    const int socket;
    Stream stream;
    size_t requestsLeft = CPPHTTPLIB_KEEPALIVE_MAX_COUNT;
    // Set while its next request is coming: past it, the connection ends.
    std::optional<Clock::time_point> deadline;
    bool polled = false;      // in the poller: the listener's thread takes in its bytes
    bool ended = false;       // the client has sent all it will (it shut its side)
    bool closeAfter = false;  // the request handed over is answered, then the connection ends
};

DevHttpListener::DevHttpListener(httplib::Server& answering, std::chrono::milliseconds requestDeadline,
                                 std::function<bool(const httplib::Request&)> refusedUnread, size_t bodyLimit)
    : m_answering(answering)
    , m_deadline(requestDeadline)
    , m_refusedUnread(std::move(refusedUnread))
    , m_bodyLimit(bodyLimit)
    , m_lastKey(kDoorKey)
    , m_workers(kMaxWorkers)
    , m_poller(::epoll_create1(EPOLL_CLOEXEC))
    , m_wakeUp(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.u64 = kWakeUpKey;
    if (m_poller < 0 || m_wakeUp < 0 || ::epoll_ctl(m_poller, EPOLL_CTL_ADD, m_wakeUp, &e) != 0)
        throw std::system_error(errno, std::generic_category(), "the local server's poller");
}

DevHttpListener::~DevHttpListener()
{
    shutdown();
    ::close(m_poller);
    ::close(m_wakeUp);
}

int DevHttpListener::listen(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return -1;
    int s = -1;
    for (const addrinfo* a = found; a && s < 0; a = a->ai_next) {
        s = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        const int reuse = 1;
        if (s >= 0
            && (::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0 || ::bind(s, a->ai_addr, a->ai_addrlen) != 0
                || ::listen(s, SOMAXCONN) != 0)) {
            ::close(s);
            s = -1;
        }
    }
    ::freeaddrinfo(found);
    if (s < 0)
        return -1;
    std::string ip;
    int bound = -1;
    addressOf(s, false, ip, bound);
    std::lock_guard lock(m_mutex);
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.u64 = kDoorKey;
    if (bound <= 0 || m_stopping || m_listening >= 0 || ::epoll_ctl(m_poller, EPOLL_CTL_ADD, s, &e) != 0) {
        ::close(s);
        return -1;
    }
    m_listening = s;
    // The answering server streams an answer while its listening socket is valid; it has none of
    // its own, so it is given this one's (it only looks at it, and forgets it on shutdown).
    m_answering.*reached(ListeningSocket{}) = s;
    m_thread = std::thread([this] { run(); });
    return bound;
}

void DevHttpListener::run()
{
    std::array<epoll_event, 64> events;
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        const auto now = Clock::now();
        if (m_doorShutUntil && *m_doorShutUntil <= now)
            openDoor();
        if (m_nextLook && *m_nextLook <= now)
            cutLate(now);
        std::optional<Clock::time_point> next = m_nextLook;
        if (m_doorShutUntil && (!next || *m_doorShutUntil < *next))
            next = m_doorShutUntil;
        const int waitMs = next ? int(std::chrono::ceil<std::chrono::milliseconds>(*next - now).count()) : -1;
        lock.unlock();
        const int n = ::epoll_wait(m_poller, events.data(), int(events.size()), waitMs);
        lock.lock();
        for (int i = 0; i < n && !m_stopping; ++i) {
            const uint64_t key = events[size_t(i)].data.u64;
            if (key == kWakeUpKey) {
                uint64_t count;
                [[maybe_unused]] const ssize_t read = ::read(m_wakeUp, &count, sizeof count);
            } else if (key == kDoorKey) {
                accept();
            } else if (const auto found = m_connections.find(key); found != m_connections.end() && found->second->polled) {
                // (One ended, or handed to a worker, since the wait began is passed over.)
                receive(*found->second);
            }
        }
    }
}

void DevHttpListener::accept()
{
    // A few at a time, so that the bytes of the connections already in are taken in between.
    for (int i = 0; i < kAcceptsPerTurn; ++i) {
        const int s = ::accept4(m_listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (s < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                shutDoor();
            return;
        }
        // An answer goes out as its head and then its body, two writes. Held back until the head
        // is acknowledged, the body would wait out the phone's delayed acknowledgement, 40 ms on
        // every request of a kept connection; a new connection is spared only while it starts in
        // quick mode.
        const int noDelay = 1;
        ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
        auto made = std::make_unique<Connection>(++m_lastKey, s);
        Connection& c = *made;
        m_connections.emplace(c.key, std::move(made));
        arm(c);
        if (!poll(c, true))
            end(c);
    }
}

bool DevHttpListener::take(Connection& c, char* chunk, size_t size)
{
    for (int turn = 0; turn < kReadsPerTurn; ++turn) {
        const ssize_t n = ::recv(c.socket, chunk, size, 0);
        if (n > 0) {
            c.stream.take(chunk, size_t(n));
            continue;
        }
        if (n == 0)
            c.ended = true;
        else if (errno == EINTR)
            continue;
        else if (errno != EAGAIN && errno != EWOULDBLOCK)
            return false;  // reset by the client
        break;
    }
    return true;
}

void DevHttpListener::receive(Connection& c)
{
    if (!take(c, m_chunk.data(), m_chunk.size()))
        end(c);
    else if (settle(c))
        m_workers.enqueue([this, &c] { serve(c); });
}

// With what a connection has received: whether its request is wholly in, ready for a worker to
// answer. One still coming waits in the poller; a connection whose client sends nothing more ends.
bool DevHttpListener::settle(Connection& c)
{
    const Framing f = frame(c.stream.received(), c.ended, m_bodyLimit, m_refusedUnread);
    if (m_stopping || (f.kind == Framing::Coming && c.ended)) {
        end(c);
        return false;
    }
    if (f.kind == Framing::Coming) {
        if (f.waitsForContinue && !c.stream.continued()) {
            // A client that asks before it sends a body (curl does for a large one) would wait a
            // second for leave that the library gives only once the body is in. A socket that has
            // had no answer yet has room for these few bytes.
            [[maybe_unused]] const ssize_t sent = ::send(c.socket, kContinue.data(), kContinue.size(), MSG_NOSIGNAL);
            c.stream.setContinued();
        }
        if (!poll(c, true))
            end(c);
        return false;
    }
    poll(c, false);
    c.deadline.reset();
    c.closeAfter = f.kind == Framing::Unframed;
    c.stream.open(f.end);
    return true;
}

// On a worker: answers the connection's requests as long as each is wholly in. Answering is not
// timed.
void DevHttpListener::serve(Connection& c)
{
    std::array<char, 16384> chunk;
    for (;;) {
        const bool last = c.closeAfter || c.ended || --c.requestsLeft == 0;
        bool closed = false;
        t_answering = c.socket;
        const bool served = (m_answering.*reached(ServeRequest{}))(c.stream, last, closed, nullptr);
        t_answering = -1;
        c.stream.drop();
        // A client that sends one request after another (a page fetching its files, a screen its
        // lists) is served on by this worker, without the hand-over to the listener's thread and
        // back, while a connection that sends nothing holds it no longer than this.
        const bool taken = served && !closed && !last
            && (!ready(c.socket, POLLIN, c.stream.received().empty() ? kLingerMs : 0) || take(c, chunk.data(), chunk.size()));
        std::lock_guard lock(m_mutex);
        if (!taken)
            return end(c);
        // The next request has a deadline of its own, from this answer on.
        arm(c);
        if (!settle(c))
            return;
    }
}

void DevHttpListener::arm(Connection& c)
{
    c.deadline = Clock::now() + m_deadline;
    if (!m_nextLook || *c.deadline < *m_nextLook) {
        m_nextLook = c.deadline;
        wake();
    }
}

bool DevHttpListener::poll(Connection& c, bool on)
{
    if (c.polled == on)
        return true;
    epoll_event e{};
    e.events = EPOLLIN | EPOLLRDHUP;
    e.data.u64 = c.key;
    if (::epoll_ctl(m_poller, on ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, c.socket, &e) != 0)
        return false;
    c.polled = on;
    return true;
}

void DevHttpListener::end(Connection& c)
{
    poll(c, false);
    ::shutdown(c.socket, SHUT_RDWR);
    ::close(c.socket);
    // A descriptor is free again: a connection waiting at the door can be taken.
    openDoor();
    m_connections.erase(c.key);
}

void DevHttpListener::shutDoor()
{
    // Out of descriptors: the connection waiting cannot be taken, and the listening socket, ready
    // as long as it waits, would wake this thread again at once.
    ::epoll_ctl(m_poller, EPOLL_CTL_DEL, m_listening, nullptr);
    m_doorShutUntil = Clock::now() + kDoorBackOff;
}

void DevHttpListener::openDoor()
{
    if (!m_doorShutUntil || m_listening < 0)
        return;
    m_doorShutUntil.reset();
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.u64 = kDoorKey;
    ::epoll_ctl(m_poller, EPOLL_CTL_ADD, m_listening, &e);
}

void DevHttpListener::cutLate(Clock::time_point now)
{
    m_nextLook.reset();
    std::vector<Connection*> late;
    for (const auto& [key, c] : m_connections) {
        if (!c->deadline)
            continue;
        if (*c->deadline <= now)
            late.push_back(c.get());
        else if (!m_nextLook || *c->deadline < *m_nextLook)
            m_nextLook = c->deadline;
    }
    // Its request not wholly in by its deadline, or, idle, none sent as long after its last
    // answer. Not sooner when idle: a client that sends on a connection just as it closes sends
    // its request again on a new one, and the web engine refuses a page's request that went out
    // twice so ("target IP address space of `unknown`"); a page's script seldom waits this long
    // before its next request, while it often waits about a second.
    for (Connection* c : late)
        end(*c);
}

void DevHttpListener::wake()
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeUp, &one, sizeof one);
}

void DevHttpListener::cutConnection()
{
    // The answer's write then fails, and the connection ends as after any failed write.
    if (t_answering >= 0)
        ::shutdown(t_answering, SHUT_RDWR);
}

void DevHttpListener::shutdown()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_answering.*reached(ListeningSocket{}) = INVALID_SOCKET;
        if (m_listening >= 0) {
            ::close(m_listening);
            m_listening = -1;
        }
        // Its request coming, or idle: nothing is lost by ending it now. One handed to a worker
        // ends after its answer.
        std::vector<Connection*> polled;
        for (const auto& [key, c] : m_connections)
            if (c->polled)
                polled.push_back(c.get());
        for (Connection* c : polled)
            end(*c);
    }
    wake();
    if (m_thread.joinable())
        m_thread.join();
    m_workers.shutdown();
}

} // namespace dev
