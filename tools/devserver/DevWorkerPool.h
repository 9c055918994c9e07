#pragma once
#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace dev {

// The HTTP server's workers, one per request being answered: a new one is started whenever a
// request is wholly in while every worker is busy, up to a cap. A fixed handful (the library's own
// pool) would leave a few long answers nobody to answer the others.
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
