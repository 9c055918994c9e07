/*
 * Main-thread queue of timed tasks, ordered by due time and then id, with an index from id to key
 * for direct lookup. In real mode, one single-shot timer is re-armed for the earliest task after
 * each change. In virtual mode, that timer stops and advance moves the clock and runs due tasks in
 * order. Timer keeps at most one task id at a time on top of after and cancel.
 */
#include "Scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <cmath>

namespace platform {

namespace {
QElapsedTimer& realClock()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock;
}
} // namespace

Scheduler& Scheduler::shared()
{
    static Scheduler* instance = new Scheduler();
    return *instance;
}

Scheduler::Scheduler()
{
    // Starts the real clock no later than the scheduler itself.
    realClock();
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] {
        const double t = now();
        while (!m_tasks.empty() && m_tasks.begin()->first.first <= t + 1e-9)
            runTask(m_tasks.begin()->second.id);
        armRealTimer();
    });
}

double Scheduler::now() const
{
    return m_virtual ? m_virtualNow : realClock().nsecsElapsed() / 1e9;
}

Scheduler::TaskId Scheduler::after(double seconds, std::function<void()> fn)
{
    const TaskId id = m_nextId++;
    if (QThread::currentThread() != thread()) {
        // Scheduling from a worker: the task joins the queue on the main thread; the id is
        // valid at once, and cancelling it before it arrives still stops it.
        {
            QMutexLocker lock(&m_inFlightMutex);
            // m_inFlight lets cancel tell an id still travelling to the main thread apart from one
            // already run.
            m_inFlight.insert(id);
        }
        QMetaObject::invokeMethod(this, [this, id, seconds, fn = std::move(fn)]() mutable { insert(id, seconds, std::move(fn)); },
                                  Qt::QueuedConnection);
        return id;
    }
    insert(id, seconds, std::move(fn));
    return id;
}

void Scheduler::insert(TaskId id, double seconds, std::function<void()> fn)
{
    {
        QMutexLocker lock(&m_inFlightMutex);
        const bool wasInFlight = m_inFlight.remove(id);
        if (m_cancelledEarly.remove(id) && wasInFlight)
            return;
    }
    // A negative delay runs as soon as possible; a non-finite one is put 1e12 seconds ahead.
    const double due = now() + std::max(0.0, std::isfinite(seconds) ? seconds : 1e12);
    m_tasks.emplace(std::make_pair(due, id), Task{id, due, std::move(fn)});
    m_index.insert(id, {due, id});
    armRealTimer();
}

void Scheduler::cancel(TaskId id)
{
    auto it = m_index.find(id);
    if (it == m_index.end()) {
        QMutexLocker lock(&m_inFlightMutex);
        if (m_inFlight.contains(id))
            m_cancelledEarly.insert(id);  // scheduled from a worker and still on its way
        return;
    }
    m_tasks.erase(*it);
    m_index.erase(it);
    armRealTimer();
}

bool Scheduler::isPending(TaskId id) const { return m_index.contains(id); }

void Scheduler::runTask(TaskId id)
{
    auto it = m_index.find(id);
    if (it == m_index.end())
        return;
    auto node = m_tasks.find(*it);
    // The function is moved out and its entry erased before the call. The task can therefore
    // schedule or cancel others, and isPending is false inside it.
    std::function<void()> fn = std::move(node->second.fn);
    m_tasks.erase(node);
    m_index.erase(it);
    if (fn)
        fn();
}

void Scheduler::armRealTimer()
{
    if (m_virtual || m_tasks.empty()) {
        m_timer->stop();
        return;
    }
    const double wait = m_tasks.begin()->first.first - now();
    // Rounded up to whole milliseconds so the wait is not set short; for example, 2.3 ms waits 3
    // ms.
    m_timer->start(std::max(0, int(std::ceil(wait * 1000.0))));
}

void Scheduler::setVirtual(bool on)
{
    if (m_virtual == on)
        return;
    // The virtual clock starts at the current time, so now() stays continuous across the switch.
    const double current = now();
    m_virtual = on;
    m_virtualNow = current;
    armRealTimer();
}

void Scheduler::advance(double seconds)
{
    Q_ASSERT(m_virtual);
    const double target = m_virtualNow + std::max(0.0, seconds);
    // Delivers posted events first, such as tasks scheduled from workers, so they join the queue
    // before the clock moves.
    QCoreApplication::sendPostedEvents();
    while (!m_tasks.empty() && m_tasks.begin()->first.first <= target + 1e-9) {
        // Example: at time 10 with tasks due at 10.5 and 12, advance(3) runs them with now at 10.5
        // and then 12, and finally sets now to 13.
        m_virtualNow = std::max(m_virtualNow, m_tasks.begin()->first.first);
        runTask(m_tasks.begin()->second.id);
        QCoreApplication::sendPostedEvents();
    }
    m_virtualNow = target;
}

Timer::Timer(double interval, bool repeats, std::function<void()> fn, QObject* parent)
    : QObject(parent), m_interval(interval), m_repeats(repeats), m_fn(std::move(fn))
{
    schedule(m_interval);
}

Timer::~Timer() { invalidate(); }

void Timer::invalidate()
{
    m_valid = false;
    if (m_task)
        Scheduler::shared().cancel(m_task);
    m_task = 0;
}

void Timer::schedule(double delay)
{
    if (!m_valid)
        return;
    if (m_task)
        Scheduler::shared().cancel(m_task);
    // The task captures this; the destructor's invalidate cancels it.
    m_task = Scheduler::shared().after(delay, [this] {
        m_task = 0;
        fire();
    });
}

void Timer::pause()
{
    if (!m_valid)
        return;
    if (m_task)
        Scheduler::shared().cancel(m_task);
    m_task = 0;
}

void Timer::resume()
{
    if (!m_valid)
        return;
    // Fires at once rather than after the rest of the interval.
    schedule(0);
}

void Timer::fire()
{
    if (!m_valid)
        return;
    // A repeating timer schedules its next run before calling fn, so fn can pause or invalidate
    // it.
    if (m_repeats)
        schedule(m_interval);
    else
        m_valid = false;
    if (m_fn)
        m_fn();
}

} // namespace platform
