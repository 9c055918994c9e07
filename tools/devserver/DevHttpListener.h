#pragma once
#include "DevWorkerPool.h"

#include <httplib.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace dev {

// Listens for the local server and hands each request to the server that answers it (the one
// with the routes) once the request is wholly in. One thread of its own accepts the connections
// and takes in every request, head and body, as its bytes come, however slowly and for however
// many connections; a worker takes a connection only to answer a request that is wholly in (and
// the requests that follow at once), so that slow clients hold no worker and keep no other client
// waiting. Each connection has a
// deadline, counted from its opening or from its last answer: one whose next request is not
// wholly in by then (sent too slowly, stalled half-way, or never sent, as on an idle kept-alive
// connection) is cut, without an answer. Answering is not timed: a handler may take long.
class DevHttpListener {
public:
    static constexpr size_t kMaxWorkers = 64;
    // Out of descriptors, the listener stops taking connections (they wait in the listen queue)
    // until one of its connections ends, or this long at most, when a descriptor freed elsewhere
    // may let it take one again; asking sooner would only keep a processor busy.
    static constexpr std::chrono::milliseconds kDoorBackOff{100};

    // `refusedUnread`: whether the answering server refuses a request by its head alone (a body
    // over its limit, a length that is no count of bytes): such a request is handed over as soon
    // as its head is in, and its body is never read. `bodyLimit`: the most of a body that gives
    // no length (chunked, or up to the end of the connection) read before it is handed over, so
    // that the answering server refuses it.
    DevHttpListener(httplib::Server& answering, std::chrono::milliseconds requestDeadline,
                    std::function<bool(const httplib::Request&)> refusedUnread, size_t bodyLimit);
    ~DevHttpListener();
    DevHttpListener(const DevHttpListener&) = delete;
    DevHttpListener& operator=(const DevHttpListener&) = delete;

    // Listens on the host's address and port (0: a free one), with the system's room for
    // connections not yet taken (SOMAXCONN, itself capped by net.core.somaxconn) rather than the
    // library's five, which a class signing in at once overflows; then starts taking them. The
    // port, or -1 when it cannot listen.
    int listen(const std::string& host, int port);

    // Stops listening, closes every connection whose request is still coming or that is idle,
    // and returns once every thread has ended; a request wholly in is answered first.
    void shutdown();

    // Called on a connection's thread to end the connection before a byte of its answer is out.
    static void cutConnection();

private:
    class Stream;
    struct Connection;
    using Clock = std::chrono::steady_clock;

    void run();
    void accept();
    bool take(Connection& c, char* chunk, size_t size);
    void receive(Connection& c);
    bool settle(Connection& c);
    void serve(Connection& c);
    void arm(Connection& c);
    bool poll(Connection& c, bool on);
    void end(Connection& c);
    void shutDoor();
    void openDoor();
    void cutLate(Clock::time_point now);
    void wake();

    httplib::Server& m_answering;
    const std::chrono::milliseconds m_deadline;
    const std::function<bool(const httplib::Request&)> m_refusedUnread;
    const size_t m_bodyLimit;
    std::mutex m_mutex;
    std::map<uint64_t, std::unique_ptr<Connection>> m_connections;  // by the poller's key for them
    uint64_t m_lastKey;
    DevWorkerPool m_workers;
    bool m_stopping = false;
    int m_listening = -1;
    const int m_poller;  // epoll: the listening socket, the connections whose request is coming, m_wakeUp
    const int m_wakeUp;  // eventfd: a deadline earlier than the thread's next look, or the end
    std::optional<Clock::time_point> m_nextLook;  // the earliest deadline, when the thread looks again
    std::optional<Clock::time_point> m_doorShutUntil;  // out of descriptors: when to try again
    std::array<char, 65536> m_chunk;  // what the thread reads at a time
    std::thread m_thread;
};

} // namespace dev
