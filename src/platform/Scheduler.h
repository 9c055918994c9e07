#pragma once
#include <QObject>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <functional>
#include <atomic>
#include <map>

class QTimer;

namespace platform {

// Every delay of the app goes through here: delayed blocks, timers, animations, HUD hide
// delays. In the app it runs on Qt's clock; tests switch it to a virtual clock and move time
// forward with advance(), so nothing waits on real time.
class Scheduler : public QObject {
    Q_OBJECT
public:
    using TaskId = quint64;

    static Scheduler& shared();

    // Runs fn on the main thread after the delay (seconds). Returns an id for cancel().
    TaskId after(double seconds, std::function<void()> fn);
    // Main thread only.
    void cancel(TaskId id);
    bool isPending(TaskId id) const;

    // Seconds since the scheduler started (monotonic; virtual in tests).
    double now() const;

    void setVirtual(bool on);
    bool isVirtual() const { return m_virtual; }
    // Virtual clock only: runs every task due within the next `seconds`, in time order, and
    // the main queue's posted work between them.
    void advance(double seconds);
    // Virtual clock only: runs everything already due (delay 0 included).
    void runDue() { advance(0); }
    int pendingCount() const { return int(m_tasks.size()); }

private:
    Scheduler();
    struct Task {
        TaskId id;
        double due;
        std::function<void()> fn;
    };
    void insert(TaskId id, double seconds, std::function<void()> fn);
    void runTask(TaskId id);
    void armRealTimer();

    bool m_virtual = false;
    double m_virtualNow = 0;
    std::atomic<TaskId> m_nextId{1};
    // Ordered by (due, id) so that equal due times keep their order of scheduling.
    std::multimap<std::pair<double, TaskId>, Task> m_tasks;
    QHash<TaskId, std::pair<double, TaskId>> m_index;
    QMutex m_inFlightMutex;
    QSet<TaskId> m_inFlight;        // scheduled from a worker, not yet queued
    QSet<TaskId> m_cancelledEarly;  // cancelled while in flight
    QTimer* m_timer = nullptr;
};

// A repeating or single-shot timer on the Scheduler. The media widgets pause a repeating
// timer by moving its next fire date to the distant future and resume it by moving it to the
// distant past, which fires it at once.
class Timer : public QObject {
    Q_OBJECT
public:
    Timer(double interval, bool repeats, std::function<void()> fn, QObject* parent = nullptr);
    ~Timer() override;
    void invalidate();
    bool isValid() const { return m_valid; }
    void pause();   // next fire date in the distant future
    void resume();  // next fire date in the distant past: fires now
    void fire();

private:
    void schedule(double delay);
    double m_interval;
    bool m_repeats;
    bool m_valid = true;
    std::function<void()> m_fn;
    Scheduler::TaskId m_task = 0;
};

} // namespace platform
