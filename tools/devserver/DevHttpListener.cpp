#include "DevHttpListener.h"
#include "DevWorkerPool.h"

#include <algorithm>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace dev {

namespace {

// The HTTP library serves a connection in a private member, and learns no socket of a
// connection before its head is in. An explicit instantiation may name private members, so these
// reach the two this listener needs: the routine that serves one connection, and the listening
// socket whose validity that routine checks before each request on a connection.
template <typename Tag, typename Tag::type Member>
struct Reach {
    friend typename Tag::type reached(Tag) { return Member; }
};
struct ServeConnection {
    using type = bool (httplib::Server::*)(socket_t);
    friend type reached(ServeConnection);
};
struct ListeningSocket {
    using type = std::atomic<socket_t> httplib::Server::*;
    friend type reached(ListeningSocket);
};
template struct Reach<ServeConnection, &httplib::Server::process_and_close_socket>;
template struct Reach<ListeningSocket, &httplib::Server::svr_sock_>;

struct Current {
    DevHttpListener* listener = nullptr;
    void* connection = nullptr;
};
thread_local Current t_current;

} // namespace

DevHttpListener::DevHttpListener(httplib::Server& answering, std::chrono::milliseconds requestDeadline)
    : m_answering(answering)
    , m_deadline(requestDeadline)
{
    new_task_queue = [] { return new DevWorkerPool(kMaxWorkers); };
    m_watcher = std::thread([this] { watch(); });
}

DevHttpListener::~DevHttpListener()
{
    shutdown();
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_watcher.joinable())
        m_watcher.join();
    m_answering.*reached(ListeningSocket{}) = INVALID_SOCKET;
}

bool DevHttpListener::process_and_close_socket(socket_t sock)
{
    // The answering server serves a connection while its listening socket is valid; it has none
    // of its own, so it is given this one's (it only looks at it, and forgets it on shutdown).
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) {
            ::shutdown(sock, SHUT_RDWR);
            ::close(sock);
            return false;
        }
        m_answering.*reached(ListeningSocket{}) = (this->*reached(ListeningSocket{})).load();
    }
    // An answer goes out as its head and then its body, two writes. Held back until the head is
    // acknowledged, the body would wait out the phone's delayed acknowledgement, 40 ms on every
    // request of a kept connection; a new connection is spared only while it starts in quick mode.
    const int noDelay = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    Connection c;
    c.socket = ::dup(sock);
    arm(c);
    t_current = {this, &c};
    const bool served = (m_answering.*reached(ServeConnection{}))(sock);
    t_current = {};
    {
        std::lock_guard lock(m_mutex);
        m_connections.remove(&c);
    }
    if (c.socket >= 0)
        ::close(c.socket);
    return served;
}

bool DevHttpListener::widenListenQueue()
{
    // Listening again on a listening socket only sets its queue's length.
    return ::listen((this->*reached(ListeningSocket{})).load(), SOMAXCONN) == 0;
}

void DevHttpListener::arm(Connection& c)
{
    {
        std::lock_guard lock(m_mutex);
        c.deadline = std::chrono::steady_clock::now() + m_deadline;
        if (std::find(m_connections.begin(), m_connections.end(), &c) == m_connections.end())
            m_connections.push_back(&c);
    }
    m_changed.notify_all();
}

void DevHttpListener::disarm(Connection& c)
{
    std::lock_guard lock(m_mutex);
    c.deadline.reset();
}

void DevHttpListener::requestReceived()
{
    if (t_current.listener)
        t_current.listener->disarm(*static_cast<Connection*>(t_current.connection));
}

void DevHttpListener::answerSent()
{
    if (t_current.listener)
        t_current.listener->arm(*static_cast<Connection*>(t_current.connection));
}

void DevHttpListener::cutConnection()
{
    if (!t_current.listener)
        return;
    std::lock_guard lock(t_current.listener->m_mutex);
    auto* c = static_cast<Connection*>(t_current.connection);
    // The answer's write then fails, and the server closes the connection as after any failed write.
    if (c->socket >= 0)
        ::shutdown(c->socket, SHUT_RDWR);
}

void DevHttpListener::shutdown()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_answering.*reached(ListeningSocket{}) = INVALID_SOCKET;
        // Waiting for a request or receiving one: nothing is lost by cutting it now.
        for (Connection* c : m_connections)
            if (c->deadline && c->socket >= 0)
                ::shutdown(c->socket, SHUT_RDWR);
    }
    m_changed.notify_all();
    stop();
}

void DevHttpListener::watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        const auto now = std::chrono::steady_clock::now();
        std::optional<std::chrono::steady_clock::time_point> next;
        for (Connection* c : m_connections) {
            if (!c->deadline)
                continue;
            if (*c->deadline <= now) {
                // Too slow: the worker's read ends, and with it the connection.
                if (c->socket >= 0)
                    ::shutdown(c->socket, SHUT_RDWR);
                c->deadline.reset();
            } else if (!next || *c->deadline < *next) {
                next = c->deadline;
            }
        }
        if (next)
            m_changed.wait_until(lock, *next);
        else
            m_changed.wait(lock);
    }
}

} // namespace dev
