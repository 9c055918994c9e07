#include "DevHttpListener.h"
#include "DevWorkerPool.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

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

struct Current {
    DevHttpListener* listener = nullptr;
    void* connection = nullptr;
};
thread_local Current t_current;

// Whether `events` come on the socket within `ms` (0: now).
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

int milliseconds(time_t seconds, time_t microseconds) { return int(seconds * 1000 + microseconds / 1000); }

constexpr uint64_t kWakeUpKey = 0;
// How long a worker waits for a connection's next request before it parks the connection: a
// client that sends one request after another (a page fetching its files, a screen its lists)
// is served on, without the poller's hand-over to another worker in between, while an idle
// connection holds a worker no longer than this.
constexpr int kLingerMs = 2;

} // namespace

// A connection's bytes as the library reads and writes them, with the library's waits for each
// read and write. What it has read past one request (the start of a pipelined next one) stays
// for the next, whichever worker serves it.
class DevHttpListener::Stream final : public httplib::Stream {
public:
    Stream(int socket, int readWaitMs, int writeWaitMs)
        : m_socket(socket)
        , m_readWaitMs(readWaitMs)
        , m_writeWaitMs(writeWaitMs)
    {
    }

    bool holdsUnread() const { return m_begin < m_end; }

    bool is_readable() const override { return holdsUnread() || ready(m_socket, POLLIN, m_readWaitMs); }
    bool is_writable() const override { return ready(m_socket, POLLOUT, m_writeWaitMs); }

    ssize_t read(char* ptr, size_t size) override
    {
        if (!holdsUnread()) {
            if (!is_readable())
                return -1;
            if (size >= m_buffer.size())
                return receive(ptr, size);
            const ssize_t n = receive(m_buffer.data(), m_buffer.size());
            if (n <= 0)
                return n;
            m_begin = 0;
            m_end = size_t(n);
        }
        const size_t n = std::min(size, m_end - m_begin);
        std::memcpy(ptr, m_buffer.data() + m_begin, n);
        m_begin += n;
        return ssize_t(n);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        for (;;) {
            const ssize_t n = ::send(m_socket, ptr, size, MSG_NOSIGNAL);
            if (n >= 0 || errno != EINTR)
                return n;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(m_socket, true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(m_socket, false, ip, port); }
    socket_t socket() const override { return m_socket; }

private:
    ssize_t receive(char* ptr, size_t size)
    {
        for (;;) {
            const ssize_t n = ::recv(m_socket, ptr, size, 0);
            if (n >= 0 || errno != EINTR)
                return n;
        }
    }

    const int m_socket;
    const int m_readWaitMs;
    const int m_writeWaitMs;
    std::array<char, 4096> m_buffer;
    size_t m_begin = 0;
    size_t m_end = 0;
};

struct DevHttpListener::Connection {
    Connection(uint64_t key, int socket, int readWaitMs, int writeWaitMs, size_t requests)
        : key(key)
        , socket(socket)
        , stream(socket, readWaitMs, writeWaitMs)
        , requestsLeft(requests)
    {
    }
    const uint64_t key;
    const int socket;
    Stream stream;
    size_t requestsLeft;
    // Set while it waits for a request or receives one: past it, the connection ends.
    std::optional<Clock::time_point> deadline;
    bool parked = false;  // in the poller, no worker on it
};

// The library makes its workers when it starts listening and ends them when it stops, whether
// told to or because it could accept no more: they are this listener's too, and when they end,
// so does every connection.
class DevHttpListener::Workers final : public DevWorkerPool {
public:
    explicit Workers(DevHttpListener& listener)
        : DevWorkerPool(kMaxWorkers)
        , m_listener(listener)
    {
        std::lock_guard lock(m_listener.m_mutex);
        if (!m_listener.m_stopping)
            m_listener.m_workers = this;
    }
    void shutdown() override
    {
        m_listener.endConnections();
        DevWorkerPool::shutdown();
    }

private:
    DevHttpListener& m_listener;
};

DevHttpListener::DevHttpListener(httplib::Server& answering, std::chrono::milliseconds requestDeadline)
    : m_answering(answering)
    , m_deadline(requestDeadline)
    , m_poller(::epoll_create1(EPOLL_CLOEXEC))
    , m_wakeUp(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    new_task_queue = [this] { return new Workers(*this); };
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.u64 = kWakeUpKey;
    if (m_poller < 0 || m_wakeUp < 0 || ::epoll_ctl(m_poller, EPOLL_CTL_ADD, m_wakeUp, &e) != 0)
        throw std::system_error(errno, std::generic_category(), "the local server's poller");
    m_watcher = std::thread([this] { watch(); });
}

DevHttpListener::~DevHttpListener()
{
    shutdown();
    if (m_watcher.joinable())
        m_watcher.join();
    // The workers have ended (the library joins them before it returns from listening), and
    // with them every connection they held; what the poller held was closed on shutdown.
    for (auto& [key, c] : m_connections)
        close(*c);
    m_connections.clear();
    ::close(m_poller);
    ::close(m_wakeUp);
}

bool DevHttpListener::process_and_close_socket(socket_t sock)
{
    // An answer goes out as its head and then its body, two writes. Held back until the head is
    // acknowledged, the body would wait out the phone's delayed acknowledgement, 40 ms on every
    // request of a kept connection; a new connection is spared only while it starts in quick mode.
    const int noDelay = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    Connection* c;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) {
            ::shutdown(sock, SHUT_RDWR);
            ::close(sock);
            return false;
        }
        // The answering server streams an answer while its listening socket is valid; it has
        // none of its own, so it is given this one's (it only looks at it, and forgets it on
        // shutdown).
        m_answering.*reached(ListeningSocket{}) = (this->*reached(ListeningSocket{})).load();
        auto made = std::make_unique<Connection>(++m_lastKey, sock, milliseconds(read_timeout_sec_, read_timeout_usec_),
                                                 milliseconds(write_timeout_sec_, write_timeout_usec_), keep_alive_max_count_);
        c = made.get();
        m_connections.emplace(c->key, std::move(made));
    }
    if (!arm(*c)) {
        end(*c);
        return false;
    }
    serve(*c);
    return true;
}

// On a worker: answers the connection's requests as long as they come one after another, and
// parks it once none has come for a moment.
void DevHttpListener::serve(Connection& c)
{
    for (;;) {
        if (!c.stream.holdsUnread() && !ready(c.socket, POLLIN, kLingerMs)) {
            if (park(c))
                return;
            break;
        }
        const bool last = --c.requestsLeft == 0;
        bool closed = false;
        t_current = {this, &c};
        const bool served = (m_answering.*reached(ServeRequest{}))(c.stream, last, closed, nullptr);
        t_current = {};
        if (!served || closed || last)
            break;
        // The next request on the connection has a deadline of its own, from this answer on.
        if (!arm(c))
            break;
    }
    end(c);
}

// Nothing of the connection's next request has come: it waits in the poller, without a worker,
// until it comes or its deadline passes. False when the listener is stopping.
bool DevHttpListener::park(Connection& c)
{
    std::lock_guard lock(m_mutex);
    if (m_stopping || !m_workers)
        return false;
    epoll_event e{};
    e.events = EPOLLIN | EPOLLRDHUP;
    e.data.u64 = c.key;
    c.parked = ::epoll_ctl(m_poller, EPOLL_CTL_ADD, c.socket, &e) == 0;
    return c.parked;
}

void DevHttpListener::end(Connection& c)
{
    std::lock_guard lock(m_mutex);
    close(c);
    m_connections.erase(c.key);
}

void DevHttpListener::close(Connection& c)
{
    if (c.parked)
        ::epoll_ctl(m_poller, EPOLL_CTL_DEL, c.socket, nullptr);
    ::shutdown(c.socket, SHUT_RDWR);
    ::close(c.socket);
}

bool DevHttpListener::arm(Connection& c)
{
    std::lock_guard lock(m_mutex);
    c.deadline = Clock::now() + m_deadline;
    if (!m_nextLook || *c.deadline < *m_nextLook)
        wake();
    return !m_stopping;
}

void DevHttpListener::disarm(Connection& c)
{
    std::lock_guard lock(m_mutex);
    c.deadline.reset();
}

void DevHttpListener::wake()
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeUp, &one, sizeof one);
}

void DevHttpListener::requestReceived()
{
    if (t_current.listener)
        t_current.listener->disarm(*static_cast<Connection*>(t_current.connection));
}

void DevHttpListener::cutConnection()
{
    if (!t_current.listener)
        return;
    std::lock_guard lock(t_current.listener->m_mutex);
    // The answer's write then fails, and the connection ends as after any failed write.
    ::shutdown(static_cast<Connection*>(t_current.connection)->socket, SHUT_RDWR);
}

bool DevHttpListener::widenListenQueue()
{
    // Listening again on a listening socket only sets its queue's length.
    return ::listen((this->*reached(ListeningSocket{})).load(), SOMAXCONN) == 0;
}

void DevHttpListener::shutdown()
{
    endConnections();
    stop();
}

void DevHttpListener::endConnections()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_workers = nullptr;
        m_answering.*reached(ListeningSocket{}) = INVALID_SOCKET;
        for (auto it = m_connections.begin(); it != m_connections.end();) {
            Connection& c = *it->second;
            if (c.parked) {
                close(c);
                it = m_connections.erase(it);
                continue;
            }
            // Waiting for a request or receiving one: nothing is lost by cutting it now. Its
            // worker's read fails, and the worker ends it.
            if (c.deadline)
                ::shutdown(c.socket, SHUT_RDWR);
            ++it;
        }
    }
    wake();
}

void DevHttpListener::watch()
{
    std::array<epoll_event, 64> events;
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        const auto now = Clock::now();
        m_nextLook.reset();
        for (auto it = m_connections.begin(); it != m_connections.end();) {
            Connection& c = *it->second;
            if (c.deadline && *c.deadline <= now) {
                if (c.parked) {
                    // Idle as long as a request is given to come in. Not sooner: a client that
                    // sends on a connection just as it closes sends its request again on a new
                    // one, and the web engine refuses a page's request that went out twice so
                    // ("target IP address space of `unknown`"); a page's script seldom waits
                    // this long before its next request, while it often waits about a second.
                    close(c);
                    it = m_connections.erase(it);
                    continue;
                }
                // Too slow: the worker's read ends, and with it the connection.
                ::shutdown(c.socket, SHUT_RDWR);
                c.deadline.reset();
            } else if (c.deadline && (!m_nextLook || *c.deadline < *m_nextLook)) {
                m_nextLook = c.deadline;
            }
            ++it;
        }
        const int waitMs = m_nextLook ? int(std::chrono::ceil<std::chrono::milliseconds>(*m_nextLook - now).count()) : -1;
        lock.unlock();
        const int n = ::epoll_wait(m_poller, events.data(), int(events.size()), waitMs);
        lock.lock();
        for (int i = 0; i < n; ++i) {
            if (events[size_t(i)].data.u64 == kWakeUpKey) {
                uint64_t count;
                [[maybe_unused]] const ssize_t read = ::read(m_wakeUp, &count, sizeof count);
                continue;
            }
            // A connection closed on shutdown since the wait began is no longer there.
            const auto found = m_connections.find(events[size_t(i)].data.u64);
            if (found == m_connections.end() || !found->second->parked || !m_workers)
                continue;
            // Its next request has begun to come (or the client has gone): a worker takes it.
            Connection& c = *found->second;
            ::epoll_ctl(m_poller, EPOLL_CTL_DEL, c.socket, nullptr);
            c.parked = false;
            m_workers->enqueue([this, &c] { serve(c); });
        }
    }
}

} // namespace dev
