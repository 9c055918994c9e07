#pragma once
#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace dev {

// The HTTP server's workers, one per connection whose request is coming in or being answered: a
// new one is started whenever a connection comes, or an idle one's next request, while every
// worker is busy, up to a cap. A fixed handful (the library's own pool) lets a few slow clients
// leave nobody to answer the others.
class DevWorkerPool : public httplib::TaskQueue {
public:
    explicit DevWorkerPool(size_t maxWorkers);
    ~DevWorkerPool() override;

    void enqueue(std::function<void()> fn) override;
    // Runs what was queued, then ends the workers.
    void shutdown() override;

    size_t workers() const;

private:
    void work();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    size_t m_idle = 0;
    const size_t m_max;
    bool m_shutdown = false;
};

} // namespace dev
