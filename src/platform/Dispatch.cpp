#include "Dispatch.h"
#include "Scheduler.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

namespace platform::dispatch {

void main(std::function<void()> fn)
{
    // A background block that finishes while the app ends (the application object waits for
    // the global queue after it has let go of itself) finds no main queue: what it posts is
    // dropped, as the app's end would have dropped it.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

void global(std::function<void()> fn)
{
    QThreadPool::globalInstance()->start(std::move(fn));
}

void after(double seconds, std::function<void()> fn)
{
    Scheduler::shared().after(seconds, std::move(fn));
}

bool isMainThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void waitForGlobal()
{
    QThreadPool::globalInstance()->waitForDone();
}

} // namespace platform::dispatch
