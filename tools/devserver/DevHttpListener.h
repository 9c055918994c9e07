#pragma once
#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace dev {

class DevWorkerPool;

// Listens for the local server and hands each request to the server that answers it (the one
// with the routes). A connection holds a worker only while a request of it is coming in or being
// answered: before its first request and between two (an idle kept-alive connection) it waits in
// a poller, however many wait, and a worker takes it once its next request starts to come.
// Every request has a deadline for its head and body, counted from the connection's opening or
// its last answer: a client that sends its request slower than that (a header line now and then,
// never the end) has its connection cut, and the worker goes back to the others; a connection
// idle as long is closed. Answering is not timed: a handler may take long. Workers come from a
// DevWorkerPool.
class DevHttpListener : public httplib::Server {
public:
    static constexpr size_t kMaxWorkers = 64;

    DevHttpListener(httplib::Server& answering, std::chrono::milliseconds requestDeadline);
    ~DevHttpListener() override;

    // Called on a connection's thread once its request is wholly in (from the handler).
    static void requestReceived();
    // Called on a connection's thread to end the connection before a byte of its answer is out.
    static void cutConnection();

    // Once bound: the library listens with a queue of five connections not yet taken, which a
    // class signing in at once overflows, and the kernel then turns the rest away at the door.
    // The queue gets the system's room (SOMAXCONN, itself capped by net.core.somaxconn).
    bool widenListenQueue();

    // Stops listening, closes each idle connection and cuts each one receiving a request; one
    // being answered ends after its answer.
    void shutdown();

private:
    class Stream;
    class Workers;
    struct Connection;
    using Clock = std::chrono::steady_clock;

    bool process_and_close_socket(socket_t sock) override;
    void serve(Connection& c);
    bool park(Connection& c);
    void end(Connection& c);
    bool arm(Connection& c);
    void disarm(Connection& c);
    void endConnections();
    void close(Connection& c);
    void wake();
    void watch();

    httplib::Server& m_answering;
    const std::chrono::milliseconds m_deadline;
    std::mutex m_mutex;
    std::map<uint64_t, std::unique_ptr<Connection>> m_connections;  // by the poller's key for them
    uint64_t m_lastKey = 0;
    DevWorkerPool* m_workers = nullptr;  // while listening
    bool m_stopping = false;
    const int m_poller;  // epoll: the parked connections, and m_wakeUp
    const int m_wakeUp;  // eventfd: a deadline earlier than the watcher's next look, or the end
    std::optional<Clock::time_point> m_nextLook;  // when the watcher looks at the deadlines again
    std::thread m_watcher;
};

} // namespace dev
