#pragma once
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <optional>
#include <thread>

namespace dev {

// Listens for the local server and hands each connection to the server that answers it (the one
// with the routes), giving every request a deadline for its head and body: a client that sends
// its request slower than that (a header line now and then, never the end) has its connection
// cut, and the worker goes back to the others. Answering is not timed: a handler may take long.
// Workers come from a DevWorkerPool.
class DevHttpListener : public httplib::Server {
public:
    static constexpr size_t kMaxWorkers = 64;

    DevHttpListener(httplib::Server& answering, std::chrono::milliseconds requestDeadline);
    ~DevHttpListener() override;

    // Called on a connection's thread once its request is wholly in (from the handler).
    static void requestReceived();
    // Called on a connection's thread once the answer is out: the next request on the
    // connection has a deadline of its own.
    static void answerSent();
    // Called on a connection's thread to end the connection before a byte of its answer is out.
    static void cutConnection();

    // Once bound: the library listens with a queue of five connections not yet taken, which a
    // class signing in at once overflows, and the kernel then turns the rest away at the door.
    // The queue gets the system's room (SOMAXCONN, itself capped by net.core.somaxconn).
    bool widenListenQueue();

    // Stops listening and cuts each connection that is waiting for a request or receiving one.
    void shutdown();

private:
    struct Connection {
        int socket = -1;  // a duplicate, so that it cannot be closed and its number reused under us
        std::optional<std::chrono::steady_clock::time_point> deadline;
    };

    bool process_and_close_socket(socket_t sock) override;
    void arm(Connection& c);
    void disarm(Connection& c);
    void watch();

    httplib::Server& m_answering;
    const std::chrono::milliseconds m_deadline;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::list<Connection*> m_connections;
    bool m_stopping = false;
    std::thread m_watcher;
};

} // namespace dev
