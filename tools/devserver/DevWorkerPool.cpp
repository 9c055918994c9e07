/*
 * Runs queued jobs on threads started only as needed. enqueue pushes a job and starts a thread
 * when queued jobs outnumber waiting workers and the cap allows. work takes jobs under the shared
 * mutex. shutdown lets the queue drain before joining.
 */
#include "DevWorkerPool.h"

namespace dev {

DevWorkerPool::DevWorkerPool(size_t maxWorkers)
    : m_max(std::max<size_t>(1, maxWorkers))
{
}

DevWorkerPool::~DevWorkerPool() { shutdown(); }

void DevWorkerPool::enqueue(std::function<void()> fn)
{
    std::unique_lock lock(m_mutex);
    if (m_shutdown) {
        // Nobody is left to run it (the listener queues nothing after the shutdown): run it here.
        lock.unlock();
        fn();
        return;
    }
    m_jobs.push_back(std::move(fn));
    // Example: with 1 worker waiting and 2 jobs queued, a thread starts unless m_max threads
    // already exist.
    if (m_jobs.size() > m_idle && m_threads.size() < m_max)
        m_threads.emplace_back([this] { work(); });
    m_wake.notify_one();
}

void DevWorkerPool::shutdown()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        m_shutdown = true;
        threads.swap(m_threads);
    }
    m_wake.notify_all();
    // The threads are joined outside the lock, because each worker needs that lock to empty the
    // queue and return.
    for (std::thread& t : threads)
        t.join();
}

size_t DevWorkerPool::workers() const
{
    std::lock_guard lock(m_mutex);
    return m_threads.size();
}

void DevWorkerPool::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_wake.wait(lock, [this] { return !m_jobs.empty() || m_shutdown; });
        --m_idle;
        if (m_jobs.empty())
            return;  // shut down, nothing left to run
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

} // namespace dev
