/*
 * Drives the shared Scheduler by hand: time moves only through advance, so task order, nested
 * scheduling and a repeating timer are checked without waiting. Each test that schedules notes
 * pendingCount first and compares it at the end, since the shared scheduler can hold other
 * services' tasks. The dispatch tests cross threads and wait for the main thread to run the
 * result.
 */
#include "Dispatch.h"
#include "Scheduler.h"
#include "TestSupport.h"

#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using platform::Scheduler;

TEST(Scheduler, RunsDueTasksInTimeOrderOnTheVirtualClock)
{
    auto& s = Scheduler::shared();
    // Tasks of services that live on across tests of this program (a converter's idle end, minutes
    // away) are not this test's.
    const int before = s.pendingCount();
    QStringList ran;
    s.after(0.5, [&] { ran << QStringLiteral("b"); });
    s.after(0.2, [&] { ran << QStringLiteral("a"); });
    s.after(0.5, [&] { ran << QStringLiteral("c"); });  // same time: order of scheduling
    const auto cancelled = s.after(0.3, [&] { ran << QStringLiteral("x"); });
    s.cancel(cancelled);
    // At 0.19 the 0.2 task is not yet due; the next 0.01 step lands exactly on 0.2 and runs it, so
    // a task runs at its due time, not after it.
    s.advance(0.19);
    EXPECT_TRUE(ran.isEmpty());
    s.advance(0.01);
    EXPECT_EQ(ran, QStringList{QStringLiteral("a")});
    s.advance(1);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(s.pendingCount(), before);
}

TEST(Scheduler, TasksScheduledByTasksRunWhenTheirTimeComes)
{
    auto& s = Scheduler::shared();
    double firedAt = -1;
    const double start = s.now();
    // The inner task is scheduled at time 1 for time 2. At 1.5 it has not run; 0.5 more brings the
    // clock to exactly 2 and it runs.
    s.after(1, [&] { s.after(1, [&] { firedAt = s.now() - start; }); });
    s.advance(1.5);
    EXPECT_LT(firedAt, 0);
    s.advance(0.5);
    EXPECT_DOUBLE_EQ(firedAt, 2.0);
}

TEST(Scheduler, RepeatingTimerPausesAndFiresAtOnceOnResume)
{
    int fired = 0;
    platform::Timer timer(1.0, true, [&] { ++fired; });
    zvtest::advance(3.0);
    EXPECT_EQ(fired, 3);
    timer.pause();
    zvtest::advance(10);
    EXPECT_EQ(fired, 3);
    timer.resume();
    // Resuming fires once at once, on a zero step, and the period then counts from there: one more
    // fire after 1 more.
    zvtest::advance(0);
    EXPECT_EQ(fired, 4);
    zvtest::advance(1);
    EXPECT_EQ(fired, 5);
    timer.invalidate();
    zvtest::advance(5);
    EXPECT_EQ(fired, 5);
}

TEST(Dispatch, BackgroundWorkComesBackToTheMainThread)
{
    bool onMain = false, done = false;
    platform::dispatch::global([&] {
        platform::dispatch::main([&] {
            onMain = platform::dispatch::isMainThread();
            done = true;
        });
    });
    EXPECT_FALSE(done);  // never inside the call
    ASSERT_TRUE(zvtest::waitUntil([&] { return done; }));
    EXPECT_TRUE(onMain);
}

TEST(Scheduler, ATaskScheduledFromAWorkerCanBeCancelledBeforeItArrives)
{
    auto& s = Scheduler::shared();
    const int before = s.pendingCount();
    // Atomic because the worker writes these and the main thread reads them.
    std::atomic<Scheduler::TaskId> id{0};
    std::atomic<bool> scheduled{false};
    bool ran = false;
    QThread* worker = QThread::create([&] {
        id = s.after(0.1, [&] { ran = true; });
        scheduled = true;
    });
    worker->start();
    worker->wait();
    delete worker;
    ASSERT_TRUE(scheduled);
    // The test expects the cancel to hold although processEvents only delivers the worker's task
    // afterwards: ran stays false and no task is left pending.
    s.cancel(id);  // the task has not reached the main thread yet
    zvtest::processEvents();
    s.advance(1);
    EXPECT_FALSE(ran);
    EXPECT_EQ(s.pendingCount(), before);
}
